#include "core/Config.h"
#include "core/MD5.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/SceneUserDataSerializer.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>

namespace
{

using irr::core::vector3df;
const char* const kProvingGround = "media/maps/proving_ground.map";

// Settings come from a private file, so no test reads or writes the run folder's client.ini.
class MapLoading : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        settingsPath = std::filesystem::temp_directory_path() / ("maploader-" + std::to_string(getpid()) + ".ini");
        Config::setFileName(settingsPath.c_str());
        world = std::make_unique<World>(device);
    }
    void TearDown() override
    {
        world.reset();
        Config::destroyInstance();
        std::filesystem::remove(settingsPath);
        NullDeviceFixture::TearDown();
    }

    bool load(const char* path)
    {
        return world->loadMap(std::make_unique<Map>("test", path, 600, 8, false));
    }
    bool hasDefaultBounds() const
    {
        return world->getTerrainBounds() == irr::core::aabbox3df(-1, -1, -1, 1, 1, 1);
    }

    std::filesystem::path settingsPath;
    std::unique_ptr<World> world;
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
    EXPECT_FALSE(world->getSpawnPositions().empty());
    EXPECT_GT(world->getCollisionSelector()->getTriangleCount(), 0);
    irr::scene::ISceneNode* wall = smgr->getSceneNodeFromName("invisible_wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->isVisible());
    EXPECT_TRUE(log.contains("Scene node type 'cloud' is not available"));
    EXPECT_TRUE(log.contains("Finished creating new map"));
    EXPECT_TRUE(log.contains("Total: "));
}

// A scene manager keeps every factory registered with it; a later World must not add a
// second reporter that repeats every line.
TEST_F(MapLoading, EachMissingNodeTypeIsReportedOncePerLoad)
{
    World later(device);
    LogCapture log;
    ASSERT_TRUE(later.loadMap(std::make_unique<Map>("test", kProvingGround, 600, 8, false)));
    const std::string text = log.text();
    const std::string line = "Scene node type 'cloud' is not available";
    const size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find(line, first + 1), std::string::npos);
}

TEST_F(MapLoading, BodyDroppedOnTheTerrainComesToRestAtItsHeight)
{
    ASSERT_TRUE(load(kProvingGround));
    auto* terrain = static_cast<irr::scene::ITerrainSceneNode*>(smgr->getSceneNodeFromName("terrain"));
    ASSERT_NE(terrain, nullptr);
    const irr::core::aabbox3df bounds = world->getTerrainBounds();
    // Off the centre, so the drop tests a real slope rather than one flat triangle.
    const float x = bounds.MinEdge.X + (bounds.MaxEdge.X - bounds.MinEdge.X) * 0.37f;
    const float z = bounds.MinEdge.Z + (bounds.MaxEdge.Z - bounds.MinEdge.Z) * 0.61f;
    // Dropped from under the walls' lid, which closes the box at the terrain's top.
    irr::scene::ISceneNode* box = smgr->addCubeSceneNode(1.f, nullptr, -1, vector3df(x, terrain->getHeight(x, z) + 8.f, z));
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

// Triangles wind so that the engine's plane normal points into the box; nothing closes the
// bottom, so a tank falling off the world is not caught under it.
TEST_F(MapLoading, InvisibleWallsFaceInwardsAndLeaveTheBottomOpen)
{
    ASSERT_TRUE(load(kProvingGround));
    auto* wall = static_cast<irr::scene::IMeshSceneNode*>(smgr->getSceneNodeFromName("invisible_wall"));
    ASSERT_NE(wall, nullptr);
    irr::scene::IMeshBuffer* buffer = wall->getMesh()->getMeshBuffer(0);
    const irr::core::aabbox3df box = world->getTerrainBounds();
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
        EXPECT_EQ(World::isAllowedMapPath(c.path), c.allowed) << "'" << c.path << "'";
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

// The smallest ZIP an unpacker reads: stored entries with their CRC-32.
std::string storedZip(const std::string& name, const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    auto le = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
    };
    std::string zip, central;
    le(zip, 0x04034b50, 4), le(zip, 10, 2), le(zip, 0, 2), le(zip, 0, 2), le(zip, 0, 4), le(zip, crc, 4);
    le(zip, std::uint32_t(data.size()), 4), le(zip, std::uint32_t(data.size()), 4);
    le(zip, std::uint32_t(name.size()), 2), le(zip, 0, 2);
    zip += name + data;
    le(central, 0x02014b50, 4), le(central, 20, 2), le(central, 10, 2), le(central, 0, 2), le(central, 0, 2);
    le(central, 0, 4), le(central, crc, 4), le(central, std::uint32_t(data.size()), 4);
    le(central, std::uint32_t(data.size()), 4), le(central, std::uint32_t(name.size()), 2);
    le(central, 0, 2), le(central, 0, 2), le(central, 0, 2), le(central, 0, 2), le(central, 0, 4), le(central, 0, 4);
    central += name;
    std::string end;
    le(end, 0x06054b50, 4), le(end, 0, 2), le(end, 0, 2), le(end, 1, 2), le(end, 1, 2);
    le(end, std::uint32_t(central.size()), 4), le(end, std::uint32_t(zip.size()), 4), le(end, 0, 2);
    return zip + central + end;
}

TEST_F(MapLoading, BrokenOrSceneLessArchiveLeavesTheMapWithoutTerrain)
{
    TempDir dir;
    writeWholeFile("corrupt.map", std::string(300, '\x5a'));
    writeWholeFile("empty.map", storedZip("empty/readme.txt", "no scene here"));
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

// A scene path that is not a ".map" loads as it is: no archive, no hash, same user data.
TEST_F(MapLoading, BareSceneFileLoadsWithoutArchiveAndKeepsItsUserData)
{
    TempDir dir;
    world->setMap(std::make_unique<Map>("bare", "scene.irr", 600, 8, false));
    world->getMap()->setAmbientSound("wind");
    world->addSpawnPosition({vector3df(1, 2, 3), 2});
    smgr->addEmptySceneNode()->setName("marker");
    ASSERT_TRUE(smgr->saveScene("scene.irr", world->getSceneUserDataSerializer()));
    smgr->clear();
    world->getMap()->setAmbientSound("");

    EXPECT_TRUE(world->createMap("scene.irr"));
    EXPECT_EQ(fileSystem->getFileArchiveCount(), 0u);
    EXPECT_TRUE(world->getMap()->getHash().empty());
    EXPECT_NE(smgr->getSceneNodeFromName("marker"), nullptr);
    EXPECT_EQ(world->getMap()->getAmbientSound(), "wind");
    ASSERT_EQ(world->getSpawnPositions().size(), 1u);
    EXPECT_EQ(world->getSpawnPositions()[0].team, 2);
    EXPECT_TRUE(hasDefaultBounds()) << "a scene without terrain keeps the default bounds";
}

} // namespace
