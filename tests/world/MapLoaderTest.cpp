#include "MapWorldFixture.h"
#include "core/Config.h"
#include "core/MD5.h"
#include "core/RendererName.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/B3dBuilder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"
#include "world/SceneUserDataSerializer.h"
#include "world/World.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>

namespace
{

using irr::core::vector3df;
const char* const kProvingGround = "media/maps/proving_ground.map";

class MapLoading : public MapWorldFixture
{
protected:
    const physics::RigidBody* terrainBody() const
    {
        irr::scene::ISceneNode* terrain = smgr->getSceneNodeFromName("terrain");
        const btCollisionObjectArray& objects = world->getPhysicsWorld()->getBulletWorld()->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
        {
            const auto* body = static_cast<const physics::RigidBody*>(objects[i]->getUserPointer());
            if (body && body->getNode() == terrain)
                return body;
        }
        return nullptr;
    }

    // A unit box dropped off the centre of the terrain, so the drop tests a real slope rather
    // than one flat triangle, comes to rest on the ground where the height map says.
    void expectBoxRestsOnTheTerrain()
    {
        auto* terrain = static_cast<irr::scene::ITerrainSceneNode*>(smgr->getSceneNodeFromName("terrain"));
        ASSERT_NE(terrain, nullptr);
        const irr::core::aabbox3df bounds = world->getMapScene().getTerrainBounds();
        const float x = bounds.MinEdge.X + (bounds.MaxEdge.X - bounds.MinEdge.X) * 0.37f;
        const float z = bounds.MinEdge.Z + (bounds.MaxEdge.Z - bounds.MinEdge.Z) * 0.61f;
        // Dropped from under the walls' lid, which closes the box at the terrain's top.
        irr::scene::ISceneNode* box =
            smgr->addCubeSceneNode(1.f, nullptr, -1, vector3df(x, terrain->getHeight(x, z) + 8.f, z));
        physics::RigidBody* body = world->getPhysicsWorld()->addRigidBody(physics::BoxShape::create(box, 5.f), 8, 350);
        ASSERT_NE(body, nullptr);
        for (int frame = 0; frame < 900; ++frame)
            world->getPhysicsWorld()->update(1000.f / 60.f);
        const vector3df rest = body->getPosition();
        EXPECT_NEAR(rest.X, x, 2.f);
        EXPECT_NEAR(rest.Z, z, 2.f);
        EXPECT_LT(body->getLinearVelocity().getLength(), 0.05f);
        // A unit cube resting on a gentle slope: its centre is about half a unit above the ground.
        EXPECT_NEAR(rest.Y - terrain->getHeight(rest.X, rest.Z), 0.5f, 0.35f);
    }

    bool hasDefaultBounds() const
    {
        return world->getMapScene().getTerrainBounds() == irr::core::aabbox3df(-1, -1, -1, 1, 1, 1);
    }
};

TEST_F(MapLoading, GeneratedMapLoadsWithHashSceneDirectoryTerrainAndUserData)
{
    LogCapture log;
    fileSystem->addFileArchive("media/maps/valley.map", true, false);
    fileSystem->addFileArchive("media/maps/tundra.map", true, false);
    ASSERT_TRUE(load(kProvingGround));
    EXPECT_EQ(fileSystem->getFileArchiveCount(), 1u) << "archives of earlier maps are unmounted";
    EXPECT_EQ(world->getMap()->getHash(), getFileHash(kProvingGround));
    EXPECT_FALSE(world->getMap()->getHash().empty());
    EXPECT_EQ(world->getMap()->getScenePath(), "proving_ground/");
    EXPECT_FALSE(hasDefaultBounds());
    EXPECT_FALSE(world->getMapScene().getSpawnPositions().empty());
    EXPECT_GT(world->getMapScene().getCollisionSelector()->getTriangleCount(), 0);
    irr::scene::ISceneNode* wall = smgr->getSceneNodeFromName("invisible_wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->isVisible());
    EXPECT_FALSE(log.contains("is not available")) << "the map's own node kinds are all made";
    EXPECT_TRUE(log.contains("Finished creating new map"));
    EXPECT_TRUE(log.contains("Total: "));
}

// A scene naming a node kind no factory makes, twice.
const char* const kSceneWithUnknownKind = R"(<?xml version="1.0"?>
<irr_scene>
  <attributes><string name="Name" value="root" /></attributes>
  <node type="fog_bank"><attributes><string name="Name" value="fog1" /></attributes></node>
  <node type="fog_bank"><attributes><string name="Name" value="fog2" /></attributes></node>
  <node type="cloud"><attributes><string name="Name" value="clouds" /></attributes></node>
</irr_scene>
)";

// A scene manager keeps every factory registered with it; a later World must not add a
// second reporter that repeats every line, nor a second map-node factory.
TEST_F(MapLoading, EachMissingNodeTypeIsReportedOncePerLoad)
{
    TempDir dir;
    writeWholeFile("unknown.irr", kSceneWithUnknownKind);
    World later(device);
    const irr::u32 factories = smgr->getRegisteredSceneNodeFactoryCount();
    LogCapture log;
    later.getMapScene().createMap("unknown.irr");
    later.getMapScene().createMap("unknown.irr");
    EXPECT_EQ(smgr->getRegisteredSceneNodeFactoryCount(), factories) << "two loads keep one registration";
    const std::string text = log.text();
    const std::string line = "Scene node type 'fog_bank' is not available";
    const size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos);
    const size_t second = text.find(line, first + 1);
    ASSERT_NE(second, std::string::npos) << "once per load";
    EXPECT_EQ(text.find(line, second + 1), std::string::npos);
    EXPECT_FALSE(log.contains("'cloud' is not available"));
    EXPECT_NE(smgr->getSceneNodeFromType(irr::scene::ESCENE_NODE_TYPE(MAKE_IRR_ID('c', 'l', 'o', 'u'))), nullptr);
}

TEST_F(MapLoading, BodyDroppedOnTheTerrainComesToRestAtItsHeight)
{
    ASSERT_TRUE(load(kProvingGround));
    expectBoxRestsOnTheTerrain();
}

// The next join of the same map makes its terrain body from the triangles and hierarchy the
// last join built; another map between builds its own, and each terrain still holds a box up
// where its height map says.
TEST_F(MapLoading, TheNextJoinOfAMapMakesItsTerrainBodyFromTheKeptHierarchy)
{
    struct Join
    {
        const char* path;
        bool sameHierarchyAsTheLast;
    };
    const Join joins[] = {
        {kProvingGround, false},
        {kProvingGround, true},
        {"media/maps/valley.map", false},
        {kProvingGround, false},
    };
    const btOptimizedBvh* last = nullptr;
    for (const Join& join : joins)
    {
        SCOPED_TRACE(join.path);
        // As a map status does: a new physics world, the scene emptied, then the map loaded.
        world->setPhysicsWorld(world->makePhysicsWorld());
        smgr->clear();
        ASSERT_TRUE(load(join.path));
        const physics::RigidBody* body = terrainBody();
        ASSERT_NE(body, nullptr);
        auto* shape = static_cast<btBvhTriangleMeshShape*>(body->getCollisionShape()->getBulletShape());
        const btOptimizedBvh* hierarchy = shape->getOptimizedBvh();
        ASSERT_NE(hierarchy, nullptr);
        if (join.sameHierarchyAsTheLast)
        {
            EXPECT_EQ(hierarchy, last);
        }
        last = hierarchy;
        expectBoxRestsOnTheTerrain();
    }
}

// Triangles wind so that the engine's plane normal points into the box; nothing closes the
// bottom, so a tank falling off the world is not caught under it.
TEST_F(MapLoading, InvisibleWallsFaceInwardsAndLeaveTheBottomOpen)
{
    ASSERT_TRUE(load(kProvingGround));
    auto* wall = static_cast<irr::scene::IMeshSceneNode*>(smgr->getSceneNodeFromName("invisible_wall"));
    ASSERT_NE(wall, nullptr);
    irr::scene::IMeshBuffer* buffer = wall->getMesh()->getMeshBuffer(0);
    const irr::core::aabbox3df box = world->getMapScene().getTerrainBounds();
    const vector3df centre = box.getCenter();
    auto* vertices = static_cast<irr::video::S3DVertex*>(buffer->getVertices());
    ASSERT_EQ(buffer->getIndexCount(), 30u);
    for (irr::u32 i = 0; i < buffer->getIndexCount(); i += 3)
    {
        const vector3df a = vertices[buffer->getIndices()[i]].Pos, b = vertices[buffer->getIndices()[i + 1]].Pos,
                        c = vertices[buffer->getIndices()[i + 2]].Pos;
        irr::core::plane3df plane(a, b, c);
        EXPECT_GT(plane.Normal.dotProduct(centre - (a + b + c) / 3.f), 0.f) << "triangle " << i / 3;
        EXPECT_FALSE(a.Y == box.MinEdge.Y && b.Y == box.MinEdge.Y && c.Y == box.MinEdge.Y) << "bottom face";
    }
}

// On a CPU rasteriser the anisotropic filter froze the game for seconds at a time once the
// camera sat low in a turret; every other renderer keeps the filter the settings ask for.
TEST_F(MapLoading, AnisotropicFilteringIsLeftOffOnSoftwareRenderers)
{
    struct Case
    {
        const char* renderer;
        bool filtered;
    };
    for (Case c : {Case{"", true}, Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", true},
                   Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
                   Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", true}, Case{"llvmpipe (LLVM 15.0.6, 256 bits)", false},
                   Case{"softpipe", false}, Case{"Mesa X11 Software Rasterizer", false}, Case{"LLVMPIPE", false}})
    {
        // Each case loads into a scene of its own.
        world.reset();
        smgr->clear();
        world = std::make_unique<World>(device);
        writeWholeFile(settingsPath.string(), "[video]\r\nanisotropic_filtering=true\r\n");
        setRendererNameOverride(c.renderer);
        LogCapture log;
        ASSERT_TRUE(load(kProvingGround)) << c.renderer;
        setRendererNameOverride(nullptr);
        irr::scene::ISceneNode* terrain = smgr->getSceneNodeFromName("terrain");
        ASSERT_NE(terrain, nullptr);
        const irr::video::SMaterialLayer& layer = terrain->getMaterial(0).TextureLayer[1];
        EXPECT_EQ(world->getMapScene().getAnisotropicFiltering(), c.filtered) << c.renderer;
        EXPECT_EQ(layer.AnisotropicFilter != 0, c.filtered) << c.renderer;
        EXPECT_TRUE(layer.TrilinearFilter || !c.filtered) << c.renderer;
        EXPECT_EQ(log.contains("Anisotropic filtering is left off on the software renderer '" +
                               std::string(c.renderer) + "'"),
                  !c.filtered)
            << log.text();
    }
}

// Without the setting nothing is filtered, whatever draws.
TEST_F(MapLoading, AnisotropicFilteringFollowsTheSetting)
{
    writeWholeFile(settingsPath.string(), "[video]\r\nanisotropic_filtering=false\r\n");
    ASSERT_TRUE(load(kProvingGround));
    irr::scene::ISceneNode* terrain = smgr->getSceneNodeFromName("terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_FALSE(world->getMapScene().getAnisotropicFiltering());
    EXPECT_EQ(terrain->getMaterial(0).TextureLayer[0].AnisotropicFilter, 0);
}

TEST_F(MapLoading, MapPathsOutsideTheRulesAreRefused)
{
    TempDir dir;
    std::filesystem::create_directories("maps/sub");
    writeWholeFile("maps/good.map", "x");
    std::filesystem::create_symlink("/etc/hostname", "escape.map");
    std::filesystem::create_symlink("maps/good.map", "inside.map");
    const std::string absolute = dir.path() + "/maps/good.map";
    struct Case
    {
        const char* path;
        bool allowed;
    };
    for (Case c : {Case{"maps/good.map", true}, Case{"./maps/good.map", true}, Case{"inside.map", true},
                   Case{"", false}, Case{"/etc/passwd", false}, Case{"../good.map", false},
                   Case{"maps/../maps/good.map", false}, Case{"maps/sub", false}, Case{"maps/missing.map", false},
                   Case{"escape.map", false}, Case{absolute.c_str(), false}})
        EXPECT_EQ(MapScene::isAllowedMapPath(c.path), c.allowed) << "'" << c.path << "'";
}

// Packagers install the media elsewhere and link it into the working folder: the maps in
// it are allowed, while a way out of the installed tree is refused as before.
TEST_F(MapLoading, MapPathsIntoALinkedMediaTreeStayInsideWhereItReallyIs)
{
    TempDir installed;
    std::filesystem::create_directories("media/maps");
    writeWholeFile("media/maps/good.map", "x");
    writeWholeFile("beside.map", "x");
    std::filesystem::create_symlink("../../beside.map", "media/maps/beside.map");
    std::filesystem::create_symlink("/etc/hostname", "media/maps/escape.map");
    TempDir working;
    std::filesystem::create_symlink(installed.file("media"), "media");
    writeWholeFile("top.map", "x");
    std::filesystem::create_symlink("../../top.map", installed.file("media/maps/top.map"));
    struct Case
    {
        const char* path;
        bool allowed;
    };
    for (Case c :
         {Case{"media/maps/good.map", true}, Case{"./media/maps/good.map", true}, Case{"top.map", true},
          Case{"media/maps/beside.map", false}, Case{"media/maps/escape.map", false}, Case{"media/maps/top.map", false},
          Case{"media/../beside.map", false}, Case{"media/maps/missing.map", false}})
        EXPECT_EQ(MapScene::isAllowedMapPath(c.path), c.allowed) << "'" << c.path << "'";
}

TEST_F(MapLoading, RefusedPathLeavesTheMapWithoutTerrain)
{
    LogCapture log;
    EXPECT_FALSE(load("../../etc/passwd"));
    EXPECT_TRUE(log.contains("Map path refused"));
    ASSERT_NE(world->getMap(), nullptr);
    EXPECT_TRUE(world->getMap()->getHash().empty());
    EXPECT_TRUE(hasDefaultBounds());
}

TEST_F(MapLoading, BrokenOrSceneLessArchiveLeavesTheMapWithoutTerrain)
{
    TempDir dir;
    writeWholeFile("corrupt.map", std::string(300, '\x5a'));
    writeWholeFile("empty.map", ZipBuilder().add({"empty/readme.txt", "no scene here"}).bytes());
    struct Case
    {
        const char* path;
        const char* logLine;
    };
    for (Case c : {Case{"corrupt.map", "Could not open map archive 'corrupt.map'"},
                   Case{"empty.map", "Map archive 'empty.map' holds no scene"}})
    {
        LogCapture log;
        EXPECT_FALSE(load(c.path)) << c.path;
        EXPECT_TRUE(log.contains(c.logLine)) << log.text();
        EXPECT_TRUE(log.contains("The map has no terrain"));
        EXPECT_TRUE(hasDefaultBounds());
        EXPECT_EQ(smgr->getSceneNodeFromName("terrain"), nullptr);
        EXPECT_TRUE(world->getMap()->getScenePath().empty());
    }
}

// Shapes that make the engine's readers hang, crash or ask for gigabytes never reach them:
// the map stays without terrain, with a line that says why.
TEST_F(MapLoading, MalformedArchivesAndScenesNeverReachTheEngine)
{
    TempDir dir;
    const std::string unterminatedTag = "<" + std::string(3000, 'a');
    writeWholeFile("aes.map", ZipBuilder::localHeader("a", 1, 99, 0, 0, 0, "\x01\x00"));
    writeWholeFile("huge.map", ZipBuilder::localHeader("a.irr", 0, 8, 0, 4, 0xFFFFFFFF) + "abcd");
    writeWholeFile("tag.map", ZipBuilder().add({"tag/tag.irr", unterminatedTag}).bytes());
    writeWholeFile("tag.irr", unterminatedTag);
    writeWholeFile("collada.irr", "<irr_scene><node type=\"mesh\"><attributes><string name=\"Mesh\" value=\"m.dae\"/>"
                                  "</attributes></node></irr_scene>");
    writeWholeFile("m.dae", "<COLLADA/>");
    struct Case
    {
        const char* path;
        const char* logLine;
    };
    for (Case c : {Case{"aes.map", "Could not open map archive 'aes.map': not a consistent ZIP archive"},
                   Case{"huge.map", "Could not open map archive 'huge.map': not a consistent ZIP archive"},
                   Case{"tag.map", "Could not open map archive 'tag.map': entry 'tag/tag.irr' is not a scene the game "
                                   "reads: unclosed token"},
                   Case{"tag.irr", "Could not load the map scene 'tag.irr': unclosed token"},
                   Case{"collada.irr", "Could not load the map scene 'collada.irr': a mesh of a format the game's maps "
                                       "do not use, 'm.dae'"}})
    {
        LogCapture log;
        EXPECT_FALSE(load(c.path)) << c.path;
        EXPECT_TRUE(log.contains(c.logLine)) << log.text();
        EXPECT_TRUE(log.contains("The map has no terrain")) << c.path;
        EXPECT_EQ(fileSystem->getFileArchiveCount(), 0u) << c.path;
        EXPECT_TRUE(world->getMap()->getHash().empty()) << c.path;
        EXPECT_TRUE(hasDefaultBounds()) << c.path;
    }
}

// Files that crashed the engine's readers behind the checks of their day (the fuzz target's
// regression inputs): a map server announces each with its right digest, and the client
// loads it. Each is refused before the engine reads it, with a line that says why.
TEST_F(MapLoading, FilesThatCrashedTheEnginesReadersAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* file;
        const char* reason;
    };
    const char* const kOddUtf16 = "a UTF-16 text whose length is not a whole number of 2-byte units";
    const Case cases[] = {
        {"scene-utf16le-odd-length-bypasses-xml-check.irr", kOddUtf16},
        {"archive-scene-utf16le-odd-length-bypasses-xml-check.map", kOddUtf16},
        {"archive-scene-utf16le-odd-length-large-release-crash.map", kOddUtf16},
        {"archive-irrmesh-entry-not-xml-checked.map", "a mesh of a format the game's maps do not use, 'm.irrmesh'"},
        {"archive-collada-dae-entry-not-xml-checked.map", "a mesh of a format the game's maps do not use, 'm.dae'"},
        {"archive-collada-xml-entry-not-xml-checked.map", "a mesh of a format the game's maps do not use, 'm.xml'"},
        {"archive-collada-wellformed-engine-null-deref.map", "a mesh of a format the game's maps do not use, 'm.dae'"},
        {"archive-deep-node-nesting-stack-overflow.map", "elements nested deeper than 32"},
    };
    const std::string corpus = std::string(BRAKMOR_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_map_files/regression_";
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string bytes = readWholeFile(corpus + c.file);
        ASSERT_FALSE(bytes.empty());
        writeWholeFile(c.file, bytes);
        LogCapture log;
        EXPECT_FALSE(load(c.file));
        const bool archive = std::string(c.file).rfind(".map") != std::string::npos;
        const std::string line =
            std::string(archive ? "Could not open map archive '" : "Could not load the map scene '") + c.file + "': ";
        EXPECT_TRUE(log.contains(line)) << log.text();
        EXPECT_TRUE(log.contains(c.reason)) << log.text();
        EXPECT_EQ(fileSystem->getFileArchiveCount(), 0u);
        EXPECT_TRUE(hasDefaultBounds());
    }
}

// An archive whose sizes follow its data, deflated, holding a scene as the engine writes
// it (UTF-32): sound, so it mounts and loads.
TEST_F(MapLoading, HandMadeArchiveWithSizesAfterItsDataLoads)
{
    TempDir dir;
    world->getMapScene().addSpawnPosition({vector3df(1, 2, 3), 4});
    smgr->addEmptySceneNode()->setName("marker");
    ASSERT_TRUE(smgr->saveScene("made.irr", world->getMapScene().getSceneUserDataSerializer()));
    smgr->clear();
    writeWholeFile("made.map", ZipBuilder().add({"made/made.irr", readWholeFile("made.irr"), true, true}).bytes());

    ASSERT_TRUE(load("made.map"));
    EXPECT_EQ(world->getMap()->getScenePath(), "made/");
    EXPECT_EQ(world->getMap()->getHash(), getFileHash("made.map"));
    EXPECT_NE(smgr->getSceneNodeFromName("marker"), nullptr);
    ASSERT_EQ(world->getMapScene().getSpawnPositions().size(), 1u);
    EXPECT_EQ(world->getMapScene().getSpawnPositions()[0].team, 4);
}

// A scene path that is not a ".map" loads as it is: no archive, no hash, same user data.
TEST_F(MapLoading, BareSceneFileLoadsWithoutArchiveAndKeepsItsUserData)
{
    TempDir dir;
    const char* const wind = "media/sounds/ambient/wind.ogg";
    std::filesystem::create_directories("media/sounds/ambient");
    writeWholeFile(wind, "OggS");
    world->setMap(std::make_unique<Map>("bare", "scene.irr", 600, 8, false));
    world->getMap()->setAmbientSound(wind);
    world->getMapScene().addSpawnPosition({vector3df(1, 2, 3), 2});
    smgr->addEmptySceneNode()->setName("marker");
    ASSERT_TRUE(smgr->saveScene("scene.irr", world->getMapScene().getSceneUserDataSerializer()));
    smgr->clear();
    world->getMap()->setAmbientSound("");

    EXPECT_TRUE(world->getMapScene().createMap("scene.irr"));
    EXPECT_EQ(fileSystem->getFileArchiveCount(), 0u);
    EXPECT_TRUE(world->getMap()->getHash().empty());
    EXPECT_NE(smgr->getSceneNodeFromName("marker"), nullptr);
    EXPECT_EQ(world->getMap()->getAmbientSound(), wind);
    ASSERT_EQ(world->getMapScene().getSpawnPositions().size(), 1u);
    EXPECT_EQ(world->getMapScene().getSpawnPositions()[0].team, 2);
    EXPECT_TRUE(hasDefaultBounds()) << "a scene without terrain keeps the default bounds";
}

// The engine's caches keep a map's meshes by file name for the next visit of the same map;
// another map file laid out in a folder of the same name (two makers' maps, or a map and its
// next version) is shown its own.
TEST_F(MapLoading, AnotherMapFileInAFolderOfTheSameNameIsShownItsOwnMeshes)
{
    TempDir dir;
    const std::string scene = "<?xml version=\"1.0\"?><irr_scene><node type=\"mesh\"><attributes>"
                              "<string name=\"Name\" value=\"rock\"/><string name=\"Mesh\" value=\"m/rock.b3d\"/>"
                              "</attributes></node></irr_scene>";
    const auto mapWithVertices = [&](int vertices) {
        B3dBuilder rock;
        rock.textures = B3dBuilder::chunk("TEXS", B3dBuilder::textureRecord(""));
        rock.vertexChunk = B3dBuilder::vertices(vertices);
        rock.triangleChunk = B3dBuilder::triangles(0, vertices == 3 ? std::vector<std::int32_t>{0, 1, 2}
                                                                    : std::vector<std::int32_t>{0, 1, 2, 1, 3, 2});
        rock.nodeExtra.clear();
        return ZipBuilder().add({"m/m.irr", scene}).add({"m/rock.b3d", rock.bytes()}).bytes();
    };
    writeWholeFile("three.map", mapWithVertices(3));
    writeWholeFile("four.map", mapWithVertices(4));
    writeWholeFile("other.map", ZipBuilder().add({"n/n.irr", kSceneWithUnknownKind}).bytes());
    const auto rockMesh = [&]() {
        auto* node = static_cast<irr::scene::IMeshSceneNode*>(smgr->getSceneNodeFromName("rock"));
        return node ? node->getMesh() : nullptr;
    };
    const auto loadAgain = [&](const char* path) {
        smgr->clear();
        return load(path);
    };
    ASSERT_TRUE(loadAgain("three.map"));
    irr::scene::IMesh* first = rockMesh();
    ASSERT_TRUE(first && first->getMeshBufferCount() == 1);
    EXPECT_EQ(first->getMeshBuffer(0)->getVertexCount(), 3u);
    ASSERT_TRUE(loadAgain("three.map"));
    EXPECT_EQ(rockMesh(), first) << "the same map file finds its mesh again";
    ASSERT_TRUE(loadAgain("four.map"));
    ASSERT_TRUE(rockMesh() && rockMesh()->getMeshBufferCount() == 1);
    EXPECT_EQ(rockMesh()->getMeshBuffer(0)->getVertexCount(), 4u);
    ASSERT_TRUE(loadAgain("three.map"));
    irr::scene::IMesh* again = rockMesh();
    EXPECT_EQ(again->getMeshBuffer(0)->getVertexCount(), 3u);
    ASSERT_TRUE(loadAgain("other.map"));
    ASSERT_TRUE(loadAgain("three.map"));
    EXPECT_EQ(rockMesh(), again) << "a map of another folder between two visits leaves the first's in the caches";
}

} // namespace
