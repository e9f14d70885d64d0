/*
 * These are the helpers behind the vegetation tests. SetUp makes the null device, then a fresh
 * directory holding a one-triangle tuft.obj, and TearDown takes them down in reverse order.
 * loaderFor and oneGroup write catalogues, while makeTerrain and makeImage build the placement
 * inputs. The count helpers read back what was planted from the scene and from the written cache.
 */
#include "VegetationFixture.h"

#include "scene/VegetationPatchSceneNode.h"

#include <sstream>

using namespace irr;

void VegetationFixture::SetUp()
{
    NullDeviceFixture::SetUp();
    dir = std::make_unique<TempDir>();
    // The model has three vertices and one face, which is what countPlants relies on when it
    // divides by 3.
    writeWholeFile(dir->file("tuft.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
}

void VegetationFixture::TearDown()
{
    // The images are released while the device that created them still exists; the directory is
    // removed last.
    images.clear();
    NullDeviceFixture::TearDown();
    dir.reset();
}

std::unique_ptr<VegetationLoader> VegetationFixture::loaderFor(const std::string& xml)
{
    writeWholeFile(dir->file("plants.xml"), xml);
    // The relative name resolves in the fixture's working directory, where the file was just
    // written.
    return std::make_unique<VegetationLoader>(device, "plants.xml");
}

std::string VegetationFixture::oneGroup(int density, bool groundColor)
{
    std::ostringstream xml;
    xml << "<vegetationGroup color=\"0 255 0\" density=\"" << density << "\" useGroundColor=\""
        << (groundColor ? "true" : "false") << "\"><vegetation model=\"tuft.obj\" /></vegetationGroup>";
    return xml.str();
}

scene::ITerrainSceneNode* VegetationFixture::makeTerrain(f32 extent)
{
    // 65 samples make 64 intervals, so a horizontal scale of extent/64 spans the whole extent; for
    // example, 512 gives 8 units per sample.
    EngineRef<video::IImage> heights = adoptRef(driver->createImage(video::ECF_A8R8G8B8, {65, 65}));
    heights->fill(video::SColor(255, 0, 0, 0));
    // A single white sample gives the terrain some height, scaled by 0.1 on Y.
    heights->setPixel(0, 0, video::SColor(255, 255, 255, 255));
    const std::string file = dir->file("heights.png");
    driver->writeImageToFile(heights.get(), file.c_str());
    scene::ITerrainSceneNode* terrain =
        smgr->addTerrainSceneNode(file.c_str(), nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
                                  core::vector3df(extent / 64.f, 0.1f, extent / 64.f));
    EngineRef<scene::ITriangleSelector> selector = adoptRef(smgr->createTerrainTriangleSelector(terrain, 0));
    terrain->setTriangleSelector(selector.get());
    return terrain;
}

video::IImage* VegetationFixture::makeImage(u32 width, u32 height)
{
    EngineRef<video::IImage> image = adoptRef(driver->createImage(video::ECF_A8R8G8B8, {width, height}));
    // Every pixel starts with alpha 0, so no pixel is a key until a test sets one opaque.
    image->fill(video::SColor(0, 0, 0, 0));
    images.push_back(image);
    return image.get();
}

u32 VegetationFixture::countPatchNodes() const
{
    core::array<scene::ISceneNode*> nodes;
    smgr->getSceneNodesFromType(scene::VegetationPatchSceneNode::Type, nodes);
    return nodes.size();
}

u32 VegetationFixture::countPlants() const
{
    core::array<scene::ISceneNode*> nodes;
    smgr->getSceneNodesFromType(scene::VegetationPatchSceneNode::Type, nodes);
    u32 vertices = 0;
    for (u32 i = 0; i < nodes.size(); ++i)
        for (const auto& mesh : static_cast<scene::VegetationPatchSceneNode*>(nodes[i])->getMeshes())
            for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
                vertices += mesh->getMeshBuffer(b)->getVertexCount();
    // Each plant is one triangle of tuft.obj, so three vertices count as one plant.
    return vertices / 3;
}

int VegetationFixture::countCacheLines(const std::string& start)
{
    std::istringstream text(readWholeFile("vegetation.xml"));
    int count = 0;
    for (std::string line; std::getline(text, line);)
        count += line.compare(0, start.size(), start) == 0;
    return count;
}
