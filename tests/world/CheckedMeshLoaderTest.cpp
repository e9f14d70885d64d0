// The gate every B3D mesh passes before the engine's B3D reader: its structure, and where
// the textures it names lead, followed as the engine's reader follows them.
#include "world/CheckedMeshLoader.h"
#include "core/EngineRef.h"
#include "scene/CheckedImageLoader.h"
#include "support/B3dBuilder.h"
#include "support/GameProcess.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using B = B3dBuilder;

// In a folder of its own with the game's media linked in, as the game runs.
class CheckedMeshes : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        dir = std::make_unique<TempDir>();
        linkMedia(dir->path());
        NullDeviceFixture::SetUp();
        CheckedImageLoader::installOn(driver);
        CheckedMeshLoader::installOn(smgr);
        CheckedMeshLoader::installOn(smgr);
    }
    void TearDown() override
    {
        NullDeviceFixture::TearDown();
        dir.reset();
    }

    // The scene's mesh of a map whose folder "m" holds the mesh and a texture "t.png".
    irr::scene::IAnimatedMesh* meshOfMap(const std::string& mesh, const std::string& name = "m/m.b3d")
    {
        writeWholeFile("x.map", ZipBuilder().add({name, mesh}).add({"m/t.png", pngBytes()}).bytes());
        smgr->getMeshCache()->clear();
        CheckedMeshLoader::installOn(smgr)->forgetReportedFiles();
        while (fileSystem->getFileArchiveCount() > 0)
            fileSystem->removeFileArchive(0u);
        EXPECT_TRUE(fileSystem->addFileArchive("x.map", true, false, irr::io::EFAT_ZIP));
        return smgr->getMesh(name.c_str());
    }

    std::string pngBytes()
    {
        EngineRef<irr::video::IImage> image =
            adoptRef(driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(2, 2)));
        std::vector<char> buffer(4096);
        EngineRef<irr::io::IWriteFile> file =
            adoptRef(fileSystem->createMemoryWriteFile(buffer.data(), irr::s32(buffer.size()), "t.png", false));
        driver->writeImageToFile(image.get(), file.get());
        return std::string(buffer.data(), std::size_t(file->getPos()));
    }

    static std::string namingTexture(const std::string& texture)
    {
        B3dBuilder mesh;
        mesh.textures = B::chunk("TEXS", B::textureRecord(texture));
        return mesh.bytes();
    }

    static irr::u32 buffersOf(irr::scene::IAnimatedMesh* mesh)
    {
        return mesh && mesh->getMesh(0) ? mesh->getMesh(0)->getMeshBufferCount() : 0;
    }

    std::unique_ptr<TempDir> dir;
};

TEST_F(CheckedMeshes, ASoundMeshLoadsWithTheTextureBesideIt)
{
    LogCapture log;
    irr::scene::IAnimatedMesh* mesh = meshOfMap(B::sound());
    ASSERT_EQ(buffersOf(mesh), 1u);
    irr::video::ITexture* texture = mesh->getMesh(0)->getMeshBuffer(0)->getMaterial().getTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(std::string(texture->getName().getPath().c_str()), "m/t.png");
    EXPECT_FALSE(log.contains("Refused")) << log.text();
}

// The structure check stands before the engine's reader: the repro's bone on vertex
// 50,000,000 of a 3-vertex mesh read out of bounds there.
TEST_F(CheckedMeshes, AMeshTheReaderWouldMisreadIsLeftOutWithOneLine)
{
    B3dBuilder mesh;
    mesh.nodeExtra = B::chunk("NODE", B::nodeHeader("b") + B::bone({{50000000, 1.f}}));
    LogCapture log;
    irr::scene::IAnimatedMesh* loaded = meshOfMap(mesh.bytes());
    ASSERT_NE(loaded, nullptr) << "an empty mesh stands in, so the engine's reader is never asked";
    EXPECT_EQ(buffersOf(loaded), 0u);
    EXPECT_TRUE(log.contains("Refused the mesh 'm/m.b3d': NODE chunk at byte")) << log.text();
    EXPECT_TRUE(log.contains("a weight on vertex 50000000 of 3; it is left out")) << log.text();
}

// The engine's reader looks for a texture by its name, then in the mesh's folder by its last
// part, then by its last part alone, and opens the first that exists: each name is held to
// the map name rule and where it leads to the archive and the media tree. A FIFO it would
// open blocks the load for ever; the load here finishes.
TEST_F(CheckedMeshes, ATextureLeadingOutsideTheArchiveAndTheMediaTreeLeavesTheMeshOut)
{
    std::filesystem::create_directories("m");
    ASSERT_EQ(mkfifo("m/pipe.png", 0600), 0);
    ASSERT_EQ(mkfifo("fifo.png", 0600), 0);
    writeWholeFile("mine.png", "the player's own");
    struct Case
    {
        const char* texture;
        const char* reason; // null: the mesh loads
    };
    const Case cases[] = {
        {"t.png", nullptr},
        {"T.PNG", nullptr},
        {"m/t.png", nullptr},
        {"missing.png", nullptr},
        {"./media/models/hangar_lamp.png", nullptr},
        {"deep/folder/t.png", nullptr},
        {"/var/tmp/brakmor-outside/outside.tga", "it names an image named by an absolute path"},
        {"/var/tmp/brakmor-outside/fifo.png", "it names an image named by an absolute path"},
        {"../t.png", "it names an image named through '..'"},
        {"evil.tga", "it names an image of a format the game's maps do not use, 'evil.tga'"},
        {"sub\\t.png", "it names an image named with a backslash"},
        {"pipe.png", "its texture 'pipe.png' names 'm/pipe.png', which is not a regular file"},
        {"fifo.png", "its texture 'fifo.png' names 'fifo.png', which is not a regular file"},
        {"mine.png", "its texture 'mine.png' names 'mine.png', a file outside the map's archive and the media tree"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.texture);
        LogCapture log;
        irr::scene::IAnimatedMesh* mesh = meshOfMap(namingTexture(c.texture));
        EXPECT_EQ(buffersOf(mesh), c.reason ? 0u : 1u);
        if (c.reason)
            EXPECT_TRUE(log.contains(std::string("Refused the mesh 'm/m.b3d': ") + c.reason)) << log.text();
        else
            EXPECT_FALSE(log.contains("Refused")) << log.text();
    }
}

// The game's own models pass the same gate, their textures found in their own folders.
TEST_F(CheckedMeshes, TheMediaModelsLoadWithTheirTextures)
{
    LogCapture log;
    for (const char* model : {"./media/models/tank_parts_0/tank_platform.b3d", "./media/models/hangar.b3d"})
    {
        irr::scene::IAnimatedMesh* mesh = smgr->getMesh(model);
        ASSERT_GT(buffersOf(mesh), 0u) << model;
        EXPECT_NE(mesh->getMesh(0)->getMeshBuffer(0)->getMaterial().getTexture(0), nullptr) << model;
    }
    EXPECT_FALSE(log.contains("Refused")) << log.text();
}

} // namespace
