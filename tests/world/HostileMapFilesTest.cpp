// Map files that passed every check of their day and still reached the engine's binary
// readers (images, B3D meshes), opened files outside their archive or stood in for the
// game's own files. A game server announces each with its right digest and the client
// loads it, as the map status does.
#include "MapWorldFixture.h"
#include "support/B3dBuilder.h"
#include "support/GameProcess.h"
#include "support/KeptMapFiles.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

class HostileMapFiles : public MapWorldFixture
{
protected:
    void SetUp() override
    {
        dir = std::make_unique<TempDir>();
        linkMedia(dir->path());
        MapWorldFixture::SetUp();
    }
    void TearDown() override
    {
        MapWorldFixture::TearDown();
        dir.reset();
    }

    irr::u32 buffersOfNode(const char* name) const
    {
        auto* node = static_cast<irr::scene::IMeshSceneNode*>(smgr->getSceneNodeFromName(name));
        return node && node->getMesh() ? node->getMesh()->getMeshBufferCount() : 0;
    }

    std::unique_ptr<TempDir> dir;
};

// Each lays its files at the archive's root, where the mounted archive would answer for the
// game's own files (a media model's bare texture name, the settings): refused whole, before
// anything is mounted, and the next map loads.
TEST_F(HostileMapFiles, EachArchiveAsItCameIsRefusedBeforeAnythingIsMounted)
{
    for (const std::string& name : kept_maps::names())
    {
        SCOPED_TRACE(name);
        writeWholeFile("x.map", kept_maps::archive(name));
        LogCapture log;
        EXPECT_FALSE(load("x.map"));
        EXPECT_TRUE(log.contains("Could not open map archive 'x.map': entry '")) << log.text();
        EXPECT_TRUE(log.contains("' lies outside a folder of the map's own")) << log.text();
        EXPECT_EQ(fileSystem->getFileArchiveCount(), 0u);
    }
    EXPECT_TRUE(load("media/maps/proving_ground.map"));
}

// The same hostile parts in a map laid out as the game's maps are: the map loads, and the
// part is left out with its line.
TEST_F(HostileMapFiles, InTheMapsOwnFolderEachLoadsWithItsHostilePartLeftOut)
{
    const char* const absoluteTexture = "Refused the mesh 'm/m.b3d': it names an image named by an absolute path";
    const char* const otherFormat =
        "Refused the mesh 'm/m.b3d': it names an image of a format the game's maps do not use";
    const char* const absoluteSound = "The map's ambient sound is refused: a sound named by an absolute path";
    struct Case
    {
        const char* map;
        const char* line;
    };
    const Case cases[] = {
        {"ambient-sound-absolute-path", absoluteSound},
        {"ambient-sound-fifo", absoluteSound},
        {"b3d-bone-vertex-out-of-range", "a weight on vertex 50000000 of 3; it is left out"},
        {"b3d-texture-absolute-path", absoluteTexture},
        {"b3d-texture-fifo", absoluteTexture},
        {"b3d-texture-pcx-rle", otherFormat},
        {"b3d-texture-psd-rle", otherFormat},
        {"b3d-texture-short-entry", otherFormat},
        {"b3d-texture-tga-huge", otherFormat},
        {"b3d-texture-tga-rle-raw", otherFormat},
        {"minimap-jpg-holds-tga", "Refused the image 'm/minimap.jpg': neither PNG nor JPEG bytes"},
        {"scene-texture-png-holds-bmp", "Refused the image 'm/evil.png': neither PNG nor JPEG bytes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.map);
        writeWholeFile("x.map", kept_maps::inOwnFolder(kept_maps::archive(c.map)));
        LogCapture log;
        EXPECT_TRUE(load("x.map")) << log.text();
        // The match reads the minimap from the map's folder once the map is loaded.
        driver->getTexture(world->getMap()->getScenePath() + "minimap.jpg");
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        EXPECT_TRUE(world->getMap()->getAmbientSound().empty());
        if (smgr->getSceneNodeFromName("evil") && std::string(c.map).rfind("b3d-", 0) == 0)
            EXPECT_EQ(buffersOfNode("evil"), 0u) << "the mesh is left out";
        smgr->clear();
        smgr->getMeshCache()->clear();
    }
}

// With a map mounted, a media model's bare texture name is answered by the media tree: the
// archive's entry of that name lies in the map's folder.
TEST_F(HostileMapFiles, AMediaModelsTextureComesFromTheMediaTreeWhileAMapIsMounted)
{
    writeWholeFile("x.map", kept_maps::inOwnFolder(kept_maps::archive("shadow-media-texture-tracks-png")));
    LogCapture log;
    ASSERT_TRUE(load("x.map"));
    irr::scene::IAnimatedMesh* platform = smgr->getMesh("./media/models/tank_parts_0/tank_platform.b3d");
    ASSERT_TRUE(platform && platform->getMesh(0)->getMeshBufferCount() > 0);
    bool tracks = false;
    for (irr::u32 i = 0; i < platform->getMesh(0)->getMeshBufferCount(); ++i)
        if (irr::video::ITexture* texture = platform->getMesh(0)->getMeshBuffer(i)->getMaterial().getTexture(0))
            if (texture->getName().getPath().find("tracks.png") >= 0)
            {
                tracks = true;
                EXPECT_NE(texture->getName().getPath().find("media/models/tank_parts_0"), -1)
                    << texture->getName().getPath().c_str();
            }
    EXPECT_TRUE(tracks);
    EXPECT_FALSE(log.contains("Refused")) << log.text();
}

// Names that lead to FIFOs in the working folder: the scene's texture, a mesh's texture and
// the ambient sound. Opening any of them would block the load for ever; it finishes, with
// each refused, and nothing outside the archive and the media tree is opened.
TEST_F(HostileMapFiles, NamesLeadingToAFifoNeverBlockTheLoad)
{
    std::filesystem::create_directories("m");
    ASSERT_EQ(mkfifo("m/pipe.png", 0600), 0);
    std::filesystem::remove("media");
    std::filesystem::create_directories("media/sounds/ambient");
    ASSERT_EQ(mkfifo("media/sounds/ambient/pipe.ogg", 0600), 0);
    const auto scene = [](const std::string& texture, const std::string& sound) {
        return "<?xml version=\"1.0\"?><irr_scene><attributes><string name=\"Name\" value=\"root\"/></attributes>"
               "<userData><attributes><string name=\"AmbientSound\" value=\"" +
               sound +
               "\"/></attributes></userData><node type=\"mesh\"><attributes><string name=\"Name\" value=\"rock\"/>"
               "<string name=\"Mesh\" value=\"m/rock.b3d\"/></attributes><materials><attributes>"
               "<texture name=\"Texture1\" value=\"" +
               texture + "\"/></attributes></materials></node></irr_scene>";
    };
    B3dBuilder rock;
    rock.textures = B3dBuilder::chunk("TEXS", B3dBuilder::textureRecord("pipe.png"));
    {
        writeWholeFile(
            "x.map", ZipBuilder().add({"m/x.irr", scene("m/pipe.png", "")}).add({"m/rock.b3d", rock.bytes()}).bytes());
        LogCapture log;
        EXPECT_FALSE(load("x.map"));
        EXPECT_TRUE(log.contains("an image that names 'm/pipe.png', which is not a regular file")) << log.text();
    }
    {
        writeWholeFile("x.map", ZipBuilder()
                                    .add({"m/x.irr", scene("", "media/sounds/ambient/pipe.ogg")})
                                    .add({"m/rock.b3d", rock.bytes()})
                                    .bytes());
        LogCapture log;
        EXPECT_TRUE(load("x.map"));
        EXPECT_TRUE(log.contains("Refused the mesh 'm/rock.b3d': its texture 'pipe.png' names 'm/pipe.png', which is "
                                 "not a regular file"))
            << log.text();
        EXPECT_TRUE(log.contains("The map's ambient sound is refused: 'media/sounds/ambient/pipe.ogg' is not a file"))
            << log.text();
        EXPECT_EQ(buffersOfNode("rock"), 0u);
    }
}

} // namespace
