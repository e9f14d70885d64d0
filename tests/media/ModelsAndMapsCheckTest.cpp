// Models and map archives of the generated media tree, read back through the engine the
// way the game reads them.
#include "MediaRegistry.h"
#include "core/MD5.h"
#include "support/NullDeviceFixture.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace irr;

namespace
{

// Unlike the cached registry in the other check, this builds a fresh registry on every call and
// filters it to a single kind.
std::vector<mediagen::MediaEntry> entriesOf(mediagen::MediaKind kind)
{
    std::vector<mediagen::MediaEntry> found;
    const mediagen::MediaRegistry registry = mediagen::buildRegistry();
    for (const mediagen::MediaEntry& entry : registry.entries())
        if (entry.kind == kind)
            found.push_back(entry);
    return found;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first so that the subtraction cannot wrap; an empty tail matches any
    // text.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Stand-in for the game's own map node types: keeps materials and attributes so the
// scene file's content can be checked without the real nodes.
class StubNode : public scene::ISceneNode
{
public:
    // The ISceneNode constructor attaches the node to the given parent; the factory always passes
    // a parent, falling back to the root.
    StubNode(scene::ISceneNode* parent, scene::ISceneManager* manager, scene::ESCENE_NODE_TYPE kind, u32 materials)
        : ISceneNode(parent, manager, -1), kind(kind), materials(materials)
    {
    }
    void render() override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return box; }
    u32 getMaterialCount() const override { return materials; }
    // Every index returns the same SMaterial, so when a node declares more than one material, all
    // of them share the values the loader writes last.
    video::SMaterial& getMaterial(u32) override { return material; }
    scene::ESCENE_NODE_TYPE getType() const override { return kind; }
    // After the base class reads the standard attributes, every attribute is copied as text under
    // its name, so the checks can read node-specific keys; a repeated name keeps the last value.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override
    {
        ISceneNode::deserializeAttributes(in, options);
        for (u32 i = 0; i < in->getAttributeCount(); ++i)
            values[in->getAttributeName(i)] = in->getAttributeAsString(i).c_str();
    }

    std::map<std::string, std::string> values;

private:
    scene::ESCENE_NODE_TYPE kind;
    u32 materials;
    video::SMaterial material;
    core::aabbox3d<f32> box{0, 0, 0, 0, 0, 0};
};

class StubFactory : public scene::ISceneNodeFactory
{
public:
    explicit StubFactory(scene::ISceneManager* manager) : manager(manager) {}
    // Only the four listed types are created; any other type returns null.
    scene::ISceneNode* addSceneNode(scene::ESCENE_NODE_TYPE type, scene::ISceneNode* parent) override
    {
        for (const Kind& kind : kinds)
            if (kind.type == type)
            {
                auto* node = new StubNode(parent ? parent : manager->getRootSceneNode(), manager, type, kind.materials);
                // The parent holds its own reference to the new node, so dropping the creation
                // reference leaves the node alive under its parent and unowned by the caller, as
                // the scene loader expects.
                node->drop();
                return node;
            }
        return nullptr;
    }
    // Resolves the type name to its id and reuses the id-based creation; a null or unknown name
    // gives null.
    scene::ISceneNode* addSceneNode(const c8* typeName, scene::ISceneNode* parent) override
    {
        for (const Kind& kind : kinds)
            if (typeName && std::string(typeName) == kind.name)
                return addSceneNode(kind.type, parent);
        return nullptr;
    }
    // Four is the size of the kinds array; the index lookups below guard against anything past it.
    u32 getCreatableSceneNodeTypeCount() const override { return 4; }
    scene::ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 index) const override
    {
        return index < 4 ? kinds[index].type : scene::ESNT_UNKNOWN;
    }
    const c8* getCreateableSceneNodeTypeName(u32 index) const override
    {
        return index < 4 ? kinds[index].name : nullptr;
    }
    const c8* getCreateableSceneNodeTypeName(scene::ESCENE_NODE_TYPE type) const override
    {
        for (const Kind& kind : kinds)
            if (kind.type == type)
                return kind.name;
        return nullptr;
    }

private:
    struct Kind
    {
        scene::ESCENE_NODE_TYPE type;
        const c8* name;
        u32 materials;
    };
    // Each type id is built from four characters with MAKE_IRR_ID; the material counts set how
    // many materials the loader fills for each node, and water gets none.
    const Kind kinds[4] = {
        {static_cast<scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('t', 'r', 'e', 'e')), "tree", 1},
        {static_cast<scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('r', 'w', 't', 'r')), "realistic_water", 0},
        {static_cast<scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('c', 'l', 'o', 'u')), "cloud", 1},
        {static_cast<scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('e', 'd', 'c', 'l')), "decal", 1}};
    scene::ISceneManager* manager;
};

// Collects the name of every user-data attribute the scene attaches to any node, across all nodes;
// creation and writing back are no-ops.
class UserDataRecorder : public scene::ISceneUserDataSerializer
{
public:
    void OnCreateNode(scene::ISceneNode*) override {}
    void OnReadUserData(scene::ISceneNode*, io::IAttributes* data) override
    {
        for (u32 i = 0; i < data->getAttributeCount(); ++i)
            keys.insert(data->getAttributeName(i));
    }
    io::IAttributes* createUserData(scene::ISceneNode*) override { return nullptr; }
    std::set<std::string> keys;
};

size_t triangleCount(scene::IMesh* mesh)
{
    size_t total = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        total += mesh->getMeshBuffer(b)->getIndexCount() / 3;
    return total;
}

// Closed = every edge (by vertex position) is shared by exactly two triangles that run
// along it in opposite directions, which is what shadow volumes and convex shapes need.
bool isClosed(scene::IMesh* mesh)
{
    // Directed edges, keyed by the rounded positions of their start and end, each with the number
    // of triangles that run along it in that direction.
    std::map<std::pair<std::string, std::string>, int> edges;
    // Rounds each coordinate to thousandths, half away from zero, so copies of a vertex at the
    // same place (seams, separate buffers) become one point, e.g. X = -1.2346 gives -1234.6 - 0.5
    // = -1235.1, truncated to -1235.
    auto key = [](const core::vector3df& p) {
        std::ostringstream out;
        out << static_cast<long>(p.X * 1000 + (p.X < 0 ? -0.5f : 0.5f)) << ' '
            << static_cast<long>(p.Y * 1000 + (p.Y < 0 ? -0.5f : 0.5f)) << ' '
            << static_cast<long>(p.Z * 1000 + (p.Z < 0 ? -0.5f : 0.5f));
        return out.str();
    };
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
    {
        scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        const u16* indices = buffer->getIndices();
        // The i + 2 bound stops at the last complete triangle, so a trailing partial triangle is
        // ignored.
        for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
            for (int k = 0; k < 3; ++k)
            {
                std::string a = key(buffer->getPosition(indices[i + k])),
                            c = key(buffer->getPosition(indices[i + (k + 1) % 3]));
                // Edges whose two ends round to the same point are skipped, so sliver triangles do
                // not count against closure.
                if (a == c)
                    continue;
                edges[{a, c}] += 1;
            }
    }
    for (const auto& [edge, count] : edges)
    {
        auto reverse = edges.find({edge.second, edge.first});
        // An edge fails if two triangles run along it the same way, or if no triangle runs along
        // it the other way.
        if (count != 1 || reverse == edges.end() || reverse->second != 1)
            return false;
    }
    // A mesh with no counted edges is not treated as closed.
    return !edges.empty();
}

class ModelsAndMapsCheckTest : public NullDeviceFixture
{
};

TEST_F(ModelsAndMapsCheckTest, EveryModelLoadsAsSkinnedMeshWithItsJoints)
{
    for (const mediagen::MediaEntry& entry : entriesOf(mediagen::MediaKind::Model))
    {
        SCOPED_TRACE(entry.path);
        // Returns the cached mesh on later calls, so the tests below reuse what this one has
        // loaded.
        scene::IAnimatedMesh* mesh = smgr->getMesh(entry.path.c_str());
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
        EXPECT_GT(triangleCount(mesh), 0u);
        scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(mesh);
        for (const std::string& joint : entry.requiredJoints)
            EXPECT_NE(node->getJointNode(joint.c_str()), nullptr) << joint;
        // Removing each node keeps the scene from filling up with one node per model.
        node->remove();
    }
}

TEST_F(ModelsAndMapsCheckTest, PlatformsGiveForwardAnchorsLeftWheelsOnTheLeftAndAFrontWheel)
{
    int platforms = 0;
    for (const mediagen::MediaEntry& entry : entriesOf(mediagen::MediaKind::Model))
    {
        // Only models the registry marks as platforms are checked here; the count at the end must
        // be exactly three.
        if (!entry.platformModel)
            continue;
        SCOPED_TRACE(entry.path);
        ++platforms;
        scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(smgr->getMesh(entry.path.c_str()));
        ASSERT_NE(node, nullptr);
        auto at = [node](const char* name) { return node->getJointNode(name)->getPosition(); };
        core::vector3df skeleton = at("Skeleton");
        // The sum of the vectors from Skeleton to the two anchors points midway between them; a
        // normalized Z above 0.9 keeps that direction within about 25.8 degrees of +Z.
        core::vector3df forward = (at("L_Anchor") - skeleton) + (at("R_Anchor") - skeleton);
        EXPECT_GT(forward.normalize().Z, 0.9f);
        int wheels = 0, frontWheels = 0;
        for (u32 j = 0; j < node->getJointCount(); ++j)
        {
            std::string name = node->getJointNode(j)->getName();
            // A wheel joint is any name with 'W' as its third character, e.g. "L_Wheel3"; a
            // leading 'L' must sit at negative X, and any other first letter at positive X.
            if (name.size() < 3 || name[2] != 'W')
                continue;
            ++wheels;
            float x = node->getJointNode(j)->getPosition().X;
            if (name[0] == 'L')
                EXPECT_LT(x, 0.0f) << name;
            else
                EXPECT_GT(x, 0.0f) << name;
            // Index 7 is the first character of the wheel number: "L_Wheel1" counts, "L_Wheel10"
            // does not, and longer numbers that start with 1 but not with "10" still count.
            if (name.size() > 7 && name[7] == '1' && (name.size() == 8 || name[8] != '0'))
                ++frontWheels;
        }
        EXPECT_GE(wheels, 8);
        EXPECT_GE(frontWheels, 1);
        EXPECT_NE(node->getJointNode("L_Wheel1"), nullptr);
        EXPECT_GT(at("L_Wheel1").Z, at("L_Wheel2").Z); // wheel 1 is the front one
        // Material 0 tracks, material 1 wheels.
        ASSERT_GE(node->getMaterialCount(), 2u);
        ASSERT_NE(node->getMaterial(0).getTexture(0), nullptr);
        // The first texture of material 0 must be a file whose path contains tracks.png.
        EXPECT_NE(std::string(node->getMaterial(0).getTexture(0)->getName().getPath().c_str()).find("tracks.png"),
                  std::string::npos);
        node->remove();
    }
    EXPECT_EQ(platforms, 3);
}

TEST_F(ModelsAndMapsCheckTest, TankPartsKeepTheirTriangleBudgetsAndHullsAreClosed)
{
    for (const mediagen::MediaEntry& entry : entriesOf(mediagen::MediaKind::Model))
    {
        // Only tank parts are budgeted, and secondary weapon models are exempt.
        if (entry.path.find("tank_parts_") == std::string::npos || endsWith(entry.path, "secondary_weapon.b3d"))
            continue;
        SCOPED_TRACE(entry.path);
        scene::IAnimatedMesh* mesh = smgr->getMesh(entry.path.c_str());
        ASSERT_NE(mesh, nullptr);
        size_t triangles = triangleCount(mesh);
        // Collision meshes must be small and closed, destroyed models small, and every other part
        // must fall between 500 and 2000 triangles.
        if (endsWith(entry.path, "_collision.b3d"))
        {
            EXPECT_LE(triangles, 100u);
            EXPECT_TRUE(isClosed(mesh));
        }
        else if (endsWith(entry.path, "_destroyed.b3d"))
        {
            EXPECT_LE(triangles, 300u);
        }
        else
        {
            EXPECT_GE(triangles, 500u);
            EXPECT_LE(triangles, 2000u);
        }
    }
}

struct MapFacts
{
    std::set<std::string> userKeys;
    int irrFiles = 0;
};

// Mounts one map archive and loads its single scene through the stub factory and recorder, then
// checks nodes, user keys and images; run() must be called once, and it clears the scene and
// unmounts the archive at the end.
class MapCheck
{
public:
    MapCheck(IrrlichtDevice* device, const std::string& path) : device(device), path(path) {}

    void run()
    {
        io::IFileSystem* fs = device->getFileSystem();
        // The arguments mean: case-insensitive names, folder paths kept inside the archive, zip
        // format; keeping paths is what makes the scene appear as "name/name.irr".
        ASSERT_TRUE(fs->addFileArchive(path.c_str(), true, false, io::EFAT_ZIP));
        // The archive just added is taken to be the last in the file system's list.
        io::IFileArchive* archive = fs->getFileArchive(fs->getFileArchiveCount() - 1);
        std::string scenePath = findScene(archive->getFileList());
        ASSERT_FALSE(scenePath.empty());
        scene::ISceneManager* smgr = device->getSceneManager();
        auto* factory = new StubFactory(smgr);
        // The scene manager grabs the factory, so dropping the creation reference leaves it owned
        // by the manager.
        smgr->registerSceneNodeFactory(factory);
        factory->drop();
        UserDataRecorder recorder;
        ASSERT_TRUE(smgr->loadScene(scenePath.c_str(), &recorder));
        checkNodes(smgr);
        checkSpawnKeys(recorder.keys);
        // The folder part of the scene path, trailing slash kept, e.g. "m/m.irr" gives "m/"; the
        // images sit next to the scene.
        checkImages(scenePath.substr(0, scenePath.rfind('/') + 1), smgr);
        // Clearing the scene and unmounting the archive let the next map load into an empty scene
        // without name clashes.
        smgr->clear();
        fs->removeFileArchive(archive);
    }

private:
    // Exactly one .irr file is expected, and it must be named after the archive inside a folder of
    // the same name; when several exist, the last one found is returned.
    std::string findScene(const io::IFileList* files)
    {
        std::string scene;
        int count = 0;
        for (u32 i = 0; i < files->getFileCount(); ++i)
        {
            std::string name = files->getFullFileName(i).c_str();
            if (endsWith(name, ".irr"))
            {
                ++count;
                scene = name;
            }
        }
        EXPECT_EQ(count, 1);
        std::string mapName = path.substr(path.rfind('/') + 1);
        // Drops the four characters of ".map", e.g. "media/maps/m.map" becomes "m", so the
        // expected scene is "m/m.irr".
        mapName = mapName.substr(0, mapName.size() - 4);
        EXPECT_EQ(scene, mapName + "/" + mapName + ".irr");
        return scene;
    }

    void checkNodes(scene::ISceneManager* smgr)
    {
        // The terrain must start at the origin in X and Z and be more than 500 units wide.
        scene::ISceneNode* terrain = smgr->getSceneNodeFromName("terrain");
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(terrain->getType(), scene::ESNT_TERRAIN);
        EXPECT_NEAR(terrain->getBoundingBox().MinEdge.X, 0.0f, 0.01f);
        EXPECT_NEAR(terrain->getBoundingBox().MinEdge.Z, 0.0f, 0.01f);
        EXPECT_GT(terrain->getBoundingBox().MaxEdge.X, 500.0f);
        // The leaves of the trees take their ambient light from it.
        EXPECT_EQ(terrain->getMaterial(0).AmbientColor, video::SColor(255, 220, 220, 220));
        scene::ISceneNode* light = smgr->getSceneNodeFromName("light1");
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->getType(), scene::ESNT_LIGHT);
        EXPECT_TRUE(light->isVisible());
        // ESNT_ANY collects every node, the root included, which is skipped below.
        core::array<scene::ISceneNode*> nodes;
        smgr->getSceneNodesFromType(scene::ESNT_ANY, nodes);
        for (u32 i = 0; i < nodes.size(); ++i)
        {
            scene::ISceneNode* node = nodes[i];
            if (node == smgr->getRootSceneNode())
                continue;
            EXPECT_TRUE(node->isVisible()) << node->getName();
            EXPECT_NE(node->getScale().X, 0.0f) << node->getName();
            for (u32 m = 0; m < node->getMaterialCount(); ++m)
            {
                EXPECT_NE(node->getMaterial(m).ZBuffer, 0u) << node->getName() << " material " << m;
                // Colours come back as written (the engine reads a colour as hex digits):
                // no map writes a diffuse colour, so each is the default opaque white.
                EXPECT_EQ(node->getMaterial(m).DiffuseColor, video::SColor(255, 255, 255, 255))
                    << node->getName() << " material " << m;
            }
            // Only nodes made by the stub factory carry recorded attribute values.
            if (auto* stub = dynamic_cast<StubNode*>(node))
                checkStub(*stub);
            if (node->getType() == scene::ESNT_MESH)
                checkRockName(smgr, *static_cast<scene::IMeshSceneNode*>(node));
        }
    }

    // Decals lie on the scenery nodes named after their rock mesh ("rock1", "rock2").
    static void checkRockName(scene::ISceneManager* smgr, scene::IMeshSceneNode& node)
    {
        // The mesh's file name is the text after the last slash of its cache name; only files
        // starting with "rock" are checked, e.g. ".../rock1.b3d" needs a node named "rock1".
        const std::string mesh = smgr->getMeshCache()->getMeshName(node.getMesh()).getPath().c_str();
        const std::string file = mesh.substr(mesh.rfind('/') + 1);
        if (file.rfind("rock", 0) == 0)
            EXPECT_EQ(std::string(node.getName()) + ".b3d", file) << mesh;
    }

    void checkStub(const StubNode& node)
    {
        if (node.getType() == static_cast<scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('c', 'l', 'o', 'u')))
        {
            for (const char* key :
                 {"InnerRadius", "OuterRadius", "CenterHeight", "InnerHeight", "OuterHeight", "TextureScale"})
                EXPECT_EQ(node.values.count(key), 1u) << key;
            // Reading with at() or stof on a missing or non-numeric value throws, which the test
            // framework reports as a failure.
            EXPECT_GT(std::stof(node.values.at("OuterRadius")), 0.0f);
        }
        if (node.getType() == static_cast<scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('t', 'r', 'e', 'e')))
        {
            // Trees must name a design from 0 to 4 and a non-empty leaf texture.
            int design = std::stoi(node.values.at("TreeDesign"));
            EXPECT_GE(design, 0);
            EXPECT_LE(design, 4);
            EXPECT_FALSE(node.values.at("LeafTexture").empty());
        }
        if (node.getType() == static_cast<scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('e', 'd', 'c', 'l')))
        {
            EXPECT_EQ(node.values.count("UseTerrainOnly"), 1u);
        }
    }

    // Each of the six scene-wide keys must be present; the set holds a name at most once, so count
    // is 0 or 1.
    void checkSpawnKeys(const std::set<std::string>& keys)
    {
        for (const char* key :
             {"AmbientColor", "ShadowColor", "WeatherType", "CameraPosition", "CameraTarget", "WindDirection"})
            EXPECT_EQ(keys.count(key), 1u) << key;
        int spawns = 0;
        // Spawn keys for teams 1 to 15 are numbered from 1 with no gaps: index stops at the first
        // missing number, and any number found after it up to 19 is a gap, e.g. _1, _2, _4 give
        // two spawns and flag _4.
        for (int team = 1; team <= 15; ++team)
        {
            int index = 1;
            while (keys.count("SpawnPositionTeam" + std::to_string(team) + "_" + std::to_string(index)))
                ++index;
            spawns += index - 1;
            for (int later = index + 1; later <= 19; ++later)
            {
                EXPECT_EQ(keys.count("SpawnPositionTeam" + std::to_string(team) + "_" + std::to_string(later)), 0u)
                    << "gap in the spawn keys of team " << team;
            }
        }
        // At least two spawns are needed across all teams.
        EXPECT_GE(spawns, 2);
    }

    void checkImages(const std::string& dir, scene::ISceneManager* smgr)
    {
        video::IVideoDriver* driver = device->getVideoDriver();
        // The minimap must be exactly 512 by 512.
        video::IImage* minimap = driver->createImageFromFile((dir + "minimap.jpg").c_str());
        ASSERT_NE(minimap, nullptr);
        EXPECT_EQ(minimap->getDimension(), core::dimension2du(512, 512));
        minimap->drop();
        video::IImage* vegetation = driver->createImageFromFile((dir + "vegetationMap.png").c_str());
        ASSERT_NE(vegetation, nullptr);
        core::dimension2du size = vegetation->getDimension();
        EXPECT_EQ(size.Width, size.Height);
        // A vegetation cell must fit in the densest patch size (35 units).
        float extent = smgr->getSceneNodeFromName("terrain")->getBoundingBox().getExtent().X;
        // Terrain units per vegetation pixel, e.g. a 600-unit terrain with a 32-pixel map gives
        // 18.75, which is within the limit.
        EXPECT_LE(extent / size.Width, 35.0f);
        // Every pixel must be one of these four colours exactly; the first pixel that is not ends
        // the check.
        std::set<u32> keys = {0xFF000000u, 0xFF00FF00u, 0xFF008000u, 0xFFFFFF00u};
        for (u32 y = 0; y < size.Height; ++y)
            for (u32 x = 0; x < size.Width; ++x)
                ASSERT_EQ(keys.count(vegetation->getPixel(x, y).color), 1u) << "pixel " << x << "," << y;
        vegetation->drop();
    }

    IrrlichtDevice* device;
    std::string path;
};

TEST_F(ModelsAndMapsCheckTest, EveryMapMountsAndLoadsItsSceneCompletely)
{
    std::vector<mediagen::MediaEntry> maps = entriesOf(mediagen::MediaKind::Map);
    ASSERT_EQ(maps.size(), 3u);
    for (const mediagen::MediaEntry& entry : maps)
    {
        SCOPED_TRACE(entry.path);
        // An ASSERT inside run() returns from run() only, so the loop still goes on to check the
        // remaining maps.
        MapCheck(device, entry.path).run();
    }
}

TEST_F(ModelsAndMapsCheckTest, VegetationKeysOfTheCatalogueAreTheOnesTheMapsUse)
{
    // Opened relative to the working directory; each of the three colour attributes must appear as
    // this exact text.
    std::ifstream file("media/vegetation.xml");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const char* colour : {"color=\"0 255 0\"", "color=\"0 128 0\"", "color=\"255 255 0\""})
        EXPECT_NE(text.find(colour), std::string::npos) << colour;
}

TEST_F(ModelsAndMapsCheckTest, MapIndexNamesEveryArchiveWithItsDigest)
{
    std::ifstream index("media/maps/index.txt");
    ASSERT_TRUE(index.good());
    std::string name, path, digest;
    int lines = 0;
    // Each line holds a name, a path and a digest separated by whitespace; reading stops at the
    // first incomplete triple.
    while (index >> name >> path >> digest)
    {
        ++lines;
        EXPECT_EQ(path, "media/maps/" + name + ".map");
        // The digest must match getFileHash of the archive at the listed path.
        EXPECT_EQ(digest, std::string(getFileHash(path.c_str()).c_str())) << path;
    }
    EXPECT_EQ(lines, 3);
}

} // namespace
