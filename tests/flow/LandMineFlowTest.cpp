// A land mine in the real game under Xvfb, against the peer's game role on proving_ground:
// the own tank (with the land-mine kit) lays one where it stands, the peer answers with the
// mine (78) as a game server does, and the tank backs away from it. The mine must then be
// seen where it lies, on the ground ahead of the turret. CTest runs this alone (port 19999).
#include "MatchFlowFixture.h"
#include "MatchScreen.h"
#include "ScreenLayout.h"
#include "XdoTool.h"

#include <cmath>
#include <ctime>
#include <string>

namespace
{
// The local tank's spawn, a spawn point on the flat ground of the map's first base, facing +z.
constexpr float kSpawn[3] = {256.f, 11.5f, 70.f};
// Armor, platform, turret, primary, secondary, kit (land mines), camouflage.
const char* const kLocalParts = "[2, 1, 2, 2, 2, 3, 1]";
constexpr int kLocalTankAtMs = 3000;
// The tank backs until its platform is this far from the mine, and rolls on a little: its
// hull (some 6 units long) is then clear of the mine, which is near enough to be more than a
// few pixels.
constexpr float kBackOff = 7.f;
// The lit hazard yellow of the mine's side and top, in pixels times the square of its
// distance in units: what a one-unit mine in those colours shows at least. (One in
// camouflage with a thin yellow ring on its top shows about half as much.)
constexpr float kHazardYellowAtUnitDistance = 6400.f;

std::string mineScript()
{
    return std::string(R"({"map": "proving_ground",
      "map_status": {"server_name": "Proving Ground", "game_mode": 0, "respawn_delay": 5},
      "local_tank": {"after_ms": )") +
           std::to_string(kLocalTankAtMs) + R"(, "tank": )" + kLocalParts + R"(, "spawn": [)" +
           std::to_string(kSpawn[0]) + ", " + std::to_string(kSpawn[1]) + ", " + std::to_string(kSpawn[2]) + R"(]},
      "events": [{"at_ms": 1000, "send": 106, "fields": {"elapsed": 30}}]})";
}

// Straight ahead of the turret on the ground, between the horizon and the barrel's end,
// with a wide margin on either side: where the mine lies once the tank backed away from it.
constexpr ScreenRegion kGroundAhead = {layout::kScreenWidth / 2 - 160, 300, layout::kScreenWidth / 2 + 160, 530};

// The yellow of the mine's hazard ring, lit: neither the map's grass and dirt nor the
// tanks have it.
bool isHazardYellow(const uint8_t* rgb)
{
    return rgb[0] > 150 && rgb[1] > 110 && rgb[2] < 80 && rgb[0] >= rgb[1] && rgb[0] - rgb[2] > 100;
}
} // namespace

class LandMineFlowTest : public MatchFlowFixture
{
protected:
    std::vector<RecordedPacket> sent(uint16_t type) const { return ofType(*gamePeer, type); }

    bool waitForSent(uint16_t type, size_t count) const
    {
        return waitUntil([&] { return sent(type).size() >= count; });
    }

    // How far the own platform stood from the point at its last state report.
    float distanceFrom(float x, float z) const
    {
        const std::vector<RecordedPacket> reports = sent(100);
        if (reports.empty())
            return 0.f;
        return std::hypot(readF32(reports.back().bytes, 16) - x, readF32(reports.back().bytes, 24) - z);
    }

    // Waits until the own platform stands: it moved by less than a hundredth of a unit
    // between state reports kFramesApart apart.
    bool waitForTankAtRest()
    {
        size_t then = 0;
        float x = 0.f, z = 0.f;
        return waitUntil([&] {
            const std::vector<RecordedPacket> reports = sent(100);
            if (reports.size() < then + kFramesApart)
                return false;
            const bool first = then == 0;
            then = reports.size();
            const float lastX = x, lastZ = z;
            x = readF32(reports.back().bytes, 16);
            z = readF32(reports.back().bytes, 24);
            return !first && std::hypot(x - lastX, z - lastZ) < 0.01f;
        });
    }
};

TEST_F(LandMineFlowTest, AMineTheTankBackedAwayFromLiesInSightOnTheGround)
{
    joinMatch(mineScript());
    ASSERT_TRUE(waitForMapLoaded(1)) << game->output();
    ASSERT_TRUE(xdotool::moveTo(layout::kScreenWidth / 2, layout::kScreenHeight / 2));
    X11Display::Image freeCamera;
    ASSERT_TRUE(waitForScreen(showsMapCamera, "map-camera", &freeCamera)) << game->output();

    // The own tank settled at its spawn. A new tank ignores its controls while the game's
    // whole-second clock reads no more than one second past its set: the keys wait for that.
    ASSERT_TRUE(waitForSent(100, 1)) << game->output();
    const std::time_t latestSetSecond = std::time(nullptr);
    ASSERT_TRUE(waitForScreen([&](const X11Display::Image& image) { return showsFirstPersonView(freeCamera, image); },
                              "turret-view"))
        << game->output();
    X11Display::Image beforeMine;
    ASSERT_TRUE(waitForStillScene("tank-settled", &beforeMine)) << game->output();
    ASSERT_TRUE(waitUntil([&] { return std::time(nullptr) >= latestSetSecond + 2; }));
    EXPECT_EQ(countPixels(beforeMine, kGroundAhead, isHazardYellow), 0) << "nothing of the mine's colours before";

    pressKey("f");
    ASSERT_TRUE(waitForSent(77, 1)) << game->output();
    const RecordedPacket laid = sent(77)[0];
    const float mineX = readF32(laid.bytes, 8);
    const float mineZ = readF32(laid.bytes, 16);

    // Straight back, the turret still facing the mine, until the hull is well clear of it.
    ASSERT_TRUE(xdotool::run({"keydown", "s"}));
    const bool clear = waitUntil([&] { return distanceFrom(mineX, mineZ) >= kBackOff; });
    ASSERT_TRUE(xdotool::run({"keyup", "s"}));
    ASSERT_TRUE(clear) << "backed " << distanceFrom(mineX, mineZ) << " units away\n" << game->output();
    ASSERT_TRUE(waitForTankAtRest()) << game->output();
    const float backed = distanceFrom(mineX, mineZ);

    // The mine's hazard colours show on the ground ahead, below the horizon, as much of them
    // as the distance leaves.
    const int minePixels = static_cast<int>(kHazardYellowAtUnitDistance / (backed * backed));
    X11Display::Image seen;
    EXPECT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) { return countPixels(image, kGroundAhead, isHazardYellow) >= minePixels; },
        "mine-in-sight", &seen))
        << "hazard yellow ahead: " << countPixels(seen, kGroundAhead, isHazardYellow) << " of " << minePixels
        << "; backed " << backed << " units away";
    const TagBlob mine = tagBlob(seen, kGroundAhead, isHazardYellow);
    EXPECT_GT(mine.y, horizonRow(seen)) << "on the ground, below the horizon";
    keepScreen(seen, "mine-in-sight");
}
