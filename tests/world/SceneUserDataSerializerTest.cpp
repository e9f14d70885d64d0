/*
 * Checks how the scene serializer turns an attribute block into map settings, scene lighting and
 * spawn positions, and how it writes such a block back. The fixture builds a World from the null
 * device with one Map and an empty attribute block. read() hands that block to the serializer for
 * the scene root. spawns() flattens the map scene's spawn positions into (team, position) pairs in
 * their stored order. Tests that read more than once clear the shared block first, so no key from
 * an earlier case is read again.
 */
#include "world/SceneUserDataSerializer.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cfloat>
#include <filesystem>
#include <limits>

namespace
{

using irr::core::vector3df;
using irr::scene::SceneUserDataSerializer;

class SceneUserData : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        world = std::make_unique<World>(device);
        world->setMap(std::make_unique<Map>("m", "m.map", 600, 8, false));
        attributes = fileSystem->createEmptyAttributes(driver);
    }
    void TearDown() override
    {
        // The block and the World are released before the fixture's own TearDown, since both were
        // made from the fixture's device and file system.
        attributes->drop();
        world.reset();
        NullDeviceFixture::TearDown();
    }

    void read()
    {
        world->getMapScene().getSceneUserDataSerializer()->OnReadUserData(smgr->getRootSceneNode(), attributes);
    }
    std::vector<std::pair<irr::s32, vector3df>> spawns() const
    {
        std::vector<std::pair<irr::s32, vector3df>> list;
        for (const SpawnPosition& spawn : world->getMapScene().getSpawnPositions())
            list.emplace_back(spawn.team, spawn.position);
        return list;
    }

    std::unique_ptr<World> world;
    irr::io::IAttributes* attributes = nullptr;
};

TEST_F(SceneUserData, WeatherNamesAreReadWithoutRegardToCase)
{
    struct Case
    {
        const char* name;
        irr::s32 weather;
    };
    // Each case starts from weather 7, which none of these names gives, so a match has to
    // overwrite it. FOG and CLEAR both expect 0.
    for (Case c : {Case{"Snow", 2}, Case{"rain", 1}, Case{"DESERTWIND", 3}, Case{"ThunderStorm", 4}, Case{"FOG", 0},
                   Case{"CLEAR", 0}})
    {
        world->getMap()->setWeather(7);
        attributes->clear();
        attributes->addString("WeatherType", c.name);
        read();
        EXPECT_EQ(world->getMap()->getWeather(), c.weather) << c.name;
    }
    // The last case left 0, so this only shows that a block without the key does not change the
    // weather.
    attributes->clear();
    read();
    EXPECT_EQ(world->getMap()->getWeather(), 0) << "a scene without the key keeps the weather";
}

TEST_F(SceneUserData, SpawnIndicesEndAtTheFirstGapAndStayWithinTheirRanges)
{
    // Team 1 has indices 1, 2 and 4, and reading stops at the missing 3, giving two spawns. Team 2
    // lacks index 1, so none of its keys is read. Teams 0 and 16 lie outside the accepted teams
    // and are skipped.
    for (const char* key : {"SpawnPositionTeam1_1", "SpawnPositionTeam1_2", "SpawnPositionTeam1_4",
                            "SpawnPositionTeam2_2", "SpawnPositionTeam0_1", "SpawnPositionTeam16_1"})
        attributes->addVector3d(key, vector3df(1, 2, 3));
    // Team 3 has a full run of 20, but only indices 1 to 19 are read, hence 2 + 19.
    for (int i = 1; i <= 20; ++i)
        attributes->addVector3d(("SpawnPositionTeam3_" + std::to_string(i)).c_str(), vector3df(float(i), 0, 0));
    read();
    auto list = spawns();
    ASSERT_EQ(list.size(), 2u + 19u);
    EXPECT_EQ(list[0].first, 1);
    EXPECT_EQ(list[1].first, 1);
    EXPECT_EQ(list.back(), std::make_pair(3, vector3df(19, 0, 0)));
}

TEST_F(SceneUserData, BlocksOfSeveralNodesAppendTheirSpawns)
{
    attributes->addVector3d("SpawnPositionTeam1_1", vector3df(1, 0, 0));
    read();
    // A second block, read for another node, adds its spawn to the one already held instead of
    // replacing the list.
    world->getMapScene().getSceneUserDataSerializer()->OnReadUserData(smgr->addEmptySceneNode(), attributes);
    EXPECT_EQ(spawns().size(), 2u);
}

TEST_F(SceneUserData, WindIsNormalisedUnlessZeroAndColoursRoundToBytes)
{
    // Worked values: (0, 2, 0) has length 2 and becomes (0, 1, 0). A channel of 0.5 gives 0.5 ×
    // 255 = 127.5, stored as 128. SColorf takes alpha last and SColor takes it first, so the
    // shadow's alpha 0.5 lands in SColor's first byte.
    attributes->addVector3d("WindDirection", vector3df(0, 2, 0));
    attributes->addColorf("DustColor", irr::video::SColorf(1.f, 0.5f, 0.f, 1.f));
    attributes->addColorf("ShadowColor", irr::video::SColorf(0.f, 0.f, 0.f, 0.5f));
    read();
    EXPECT_EQ(world->getMap()->getWindDirection(), vector3df(0, 1, 0));
    EXPECT_EQ(world->getMap()->getDustColor(), irr::video::SColor(255, 255, 128, 0));
    EXPECT_EQ(smgr->getShadowColor(), irr::video::SColor(128, 0, 0, 0));

    attributes->clear();
    // A zero wind vector has no direction to normalise to and is stored unchanged.
    attributes->addVector3d("WindDirection", vector3df(0, 0, 0));
    read();
    EXPECT_EQ(world->getMap()->getWindDirection(), vector3df(0, 0, 0));
}

TEST_F(SceneUserData, EveryMapValueIsLoggedAndStoredOnlyWhenTheWorldHasAMap)
{
    attributes->addString("WeatherType", "snow");
    attributes->addColorf("DustColor", irr::video::SColorf(0.f, 1.f, 0.f, 1.f));
    attributes->addVector3d("CameraPosition", vector3df(1, 2, 3));
    attributes->addVector3d("CameraTarget", vector3df(4, 5, 6));
    attributes->addString("AmbientSound", "./media/sounds/ambient/wind.ogg");
    // (3, 0, 4) has length 5, hence the expected (0.6, 0, 0.8).
    attributes->addVector3d("WindDirection", vector3df(3, 0, 4));
    attributes->addFloat("WindStrength", 2.5f);
    const char* const keys[] = {"WeatherType",  "DustColor",     "CameraPosition", "CameraTarget",
                                "AmbientSound", "WindDirection", "WindStrength"};
    {
        LogCapture log;
        read();
        for (const char* key : keys)
            EXPECT_TRUE(log.contains(std::string("Found ") + key)) << key;
    }
    const Map& map = *world->getMap();
    EXPECT_EQ(map.getWeather(), Map::SNOW);
    EXPECT_EQ(map.getDustColor(), irr::video::SColor(255, 0, 255, 0));
    EXPECT_EQ(map.getCameraPosition(), vector3df(1, 2, 3));
    EXPECT_EQ(map.getCameraTarget(), vector3df(4, 5, 6));
    EXPECT_EQ(map.getAmbientSound(), "./media/sounds/ambient/wind.ogg");
    EXPECT_EQ(map.getWindDirection(), vector3df(0.6f, 0, 0.8f));
    EXPECT_FLOAT_EQ(map.getWindStrength(), 2.5f);

    // Without a map every key is still read and logged, but no value has a place to go.
    world->setMap(nullptr);
    LogCapture log;
    read();
    for (const char* key : keys)
        EXPECT_TRUE(log.contains(std::string("Found ") + key)) << "read and dropped: " << key;
}

// The low 8 bits of the rounded channel, at any finite size; far outside the range of a
// 64-bit integer those bits are 0.
TEST_F(SceneUserData, ColourChannelsOfAnyFiniteSizeKeepTheirLowEightBits)
{
    struct Case
    {
        float channel;
        irr::u32 byte;
    };
    // Each channel is scaled by 255 and rounded with halves going up. 1.5 gives 382.5, then 383,
    // whose low byte is 383 − 256 = 127. −0.5 gives −127.5, then −127, whose low byte is 129. −3
    // gives −765, whose low byte is 3.
    for (Case c : {Case{1.5f, 127}, Case{-0.5f, 129}, Case{100.3f, 233}, Case{-3.f, 3}, Case{1e30f, 0}, Case{-1e30f, 0},
                   Case{FLT_MAX, 0}})
    {
        const irr::video::SColor color =
            SceneUserDataSerializer::toColor(irr::video::SColorf(c.channel, 0.f, 0.f, 1.f));
        EXPECT_EQ(color.getRed(), c.byte) << c.channel;
        EXPECT_EQ(color.getAlpha(), 255u);
    }
}

TEST_F(SceneUserData, ShadowOrDustColourThatIsNotFiniteIsIgnoredWithALogLine)
{
    const irr::video::SColor shadowBefore(150, 0, 0, 0), dustBefore(255, 10, 20, 30);
    // Both colours are reset before each value, so an unchanged colour after read() shows the bad
    // one was dropped. The dust colour is bad only in its alpha, so alpha is checked as well as
    // the colour channels.
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()})
    {
        smgr->setShadowColor(shadowBefore);
        world->getMap()->setDustColor(dustBefore);
        attributes->clear();
        attributes->addColorf("ShadowColor", irr::video::SColorf(bad, 0.f, 0.f, 1.f));
        attributes->addColorf("DustColor", irr::video::SColorf(0.f, 0.f, 0.f, bad));
        LogCapture log;
        read();
        EXPECT_EQ(smgr->getShadowColor(), shadowBefore) << bad;
        EXPECT_EQ(world->getMap()->getDustColor(), dustBefore) << bad;
        EXPECT_TRUE(log.contains("ShadowColor is not a finite colour: ignored")) << log.text();
        EXPECT_TRUE(log.contains("DustColor is not a finite colour: ignored")) << log.text();
    }
}

TEST_F(SceneUserData, WorldWithoutMapStillGetsLightShadowAndSpawns)
{
    world->setMap(nullptr);
    attributes->addColorf("AmbientColor", irr::video::SColorf(0.1f, 0.2f, 0.3f, 1.f));
    attributes->addColorf("ShadowColor", irr::video::SColorf(0.f, 0.f, 0.f, 1.f));
    // The weather has no map to go to, while light, shadow and spawns go to the scene manager and
    // the map scene.
    attributes->addString("WeatherType", "RAIN");
    attributes->addVector3d("SpawnPositionTeam1_1", vector3df(4, 5, 6));
    read();
    EXPECT_FLOAT_EQ(smgr->getAmbientLight().b, 0.3f);
    EXPECT_EQ(smgr->getShadowColor(), irr::video::SColor(255, 0, 0, 0));
    EXPECT_EQ(spawns().size(), 1u);
}

TEST_F(SceneUserData, OnlyTheRootGetsAUserDataBlock)
{
    EXPECT_EQ(world->getMapScene().getSceneUserDataSerializer()->createUserData(smgr->addEmptySceneNode()), nullptr);
    EXPECT_EQ(world->getMapScene().getSceneUserDataSerializer()->createUserData(nullptr), nullptr);
    irr::io::IAttributes* block =
        world->getMapScene().getSceneUserDataSerializer()->createUserData(smgr->getRootSceneNode());
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->existsAttribute("AmbientColor"));
    EXPECT_TRUE(block->existsAttribute("WindStrength"));
    // The block comes back with a reference the caller owns, hence drop().
    block->drop();
}

TEST_F(SceneUserData, WrittenBlockReadsBackEverySpawnOfEveryTeamInOrder)
{
    std::vector<std::pair<irr::s32, vector3df>> written;
    // 19 indices for each of 15 teams give 285 spawns, added index by index so that the teams
    // alternate. Team and index are also the coordinates, so every spawn can be told apart.
    for (irr::s32 index = 1; index <= 19; ++index)
        for (irr::s32 team = 1; team <= 15; ++team) // teams interleaved: order kept within each
        {
            vector3df position(float(team), float(index), 0);
            world->getMapScene().addSpawnPosition({position, team});
            written.emplace_back(team, position);
        }
    world->getMap()->setWeather(Map::THUNDERSTORM);
    world->getMap()->setWindStrength(0.25f);
    irr::io::IAttributes* block =
        world->getMapScene().getSceneUserDataSerializer()->createUserData(smgr->getRootSceneNode());
    // Clearing the spawns and putting in a fresh Map means every value found after the read comes
    // from the block.
    world->getMapScene().clearSpawnPositions();
    world->setMap(std::make_unique<Map>("m", "m.map", 600, 8, false));
    world->getMapScene().getSceneUserDataSerializer()->OnReadUserData(smgr->getRootSceneNode(), block);
    block->drop();

    // The read gives spawns back grouped by ascending team, each team's in the order added, so the
    // expected list is the written one sorted stably by team.
    std::stable_sort(written.begin(), written.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(spawns(), written);
    EXPECT_EQ(world->getMap()->getWeather(), Map::THUNDERSTORM);
    EXPECT_FLOAT_EQ(world->getMap()->getWindStrength(), 0.25f);
}

// The sound layer opens the ambient sound on the disk by its name: a map may name only a
// regular file of the game's ambient sounds; anything else leaves the map without one, with
// a line, and opens nothing (a FIFO named would block the map's load for ever).
TEST_F(SceneUserData, TheAmbientSoundIsAFileOfTheGamesAmbientSoundsOrNone)
{
    TempDir dir;
    std::filesystem::create_directories("media/sounds/ambient");
    std::filesystem::create_directories("elsewhere");
    // Besides the one file inside the ambient folder, there are copies one folder up and outside
    // media, and below, a FIFO inside the ambient folder. Only the first may be named.
    writeWholeFile("media/sounds/ambient/wind.ogg", "OggS");
    writeWholeFile("media/sounds/wind.ogg", "OggS");
    writeWholeFile("elsewhere/wind.ogg", "OggS");
    ASSERT_EQ(mkfifo("media/sounds/ambient/pipe.ogg", 0600), 0);
    const std::string outside = dir.path() + "/elsewhere/wind.ogg";
    struct Case
    {
        std::string name;
        const char* kept; // null: refused
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"./media/sounds/ambient/wind.ogg", "./media/sounds/ambient/wind.ogg", nullptr},
        {"media/sounds/ambient/wind.ogg", "media/sounds/ambient/wind.ogg", nullptr},
        {"", "", nullptr},
        {outside, nullptr, "a sound named by an absolute path"},
        {"media/sounds/ambient/../wind.ogg", nullptr, "a sound named through '..'"},
        {"media/sounds/wind.ogg", nullptr, "is not a file of media/sounds/ambient"},
        {"elsewhere/wind.ogg", nullptr, "is not a file of media/sounds/ambient"},
        {"media/sounds/ambient/pipe.ogg", nullptr, "is not a file of media/sounds/ambient"},
        {"media/sounds/ambient/missing.ogg", nullptr, "is not a file of media/sounds/ambient"},
        {"media/sounds/ambient/wind.txt", nullptr, "a sound of a format the game's maps do not use"},
        {"C:/media/sounds/ambient/wind.ogg", nullptr, "a sound named with a drive or device"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting from "before" shows that a refused name clears the sound to empty rather than
        // leaving the old one.
        world->getMap()->setAmbientSound("before");
        attributes->clear();
        attributes->addString("AmbientSound", c.name.c_str());
        LogCapture log;
        read();
        EXPECT_EQ(world->getMap()->getAmbientSound(), c.kept ? c.kept : "");
        // The refusal line appears exactly when the case is refused, and the reason text must
        // appear too when one is given.
        EXPECT_EQ(log.contains("The map's ambient sound is refused: "), c.kept == nullptr) << log.text();
        if (c.reason)
            EXPECT_TRUE(log.contains(c.reason)) << log.text();
    }
}

} // namespace
