// The game input's frame against the real View on the null device: what each key and button
// does to the match and which requests go to the game server, byte for byte.

#include "GameInputFixture.h"

#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "network/PacketTypes.h"
#include "ui/hud/HUD.h"
#include "ui/menus/Menu.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "world/Tank.h"
#include "world/WallClock.h"

#include <IGUIEditBox.h>
#include <ISceneManager.h>

#include <functional>

namespace
{
using irr::core::vector3df;

// The drives in multiples of the engine force E, as the float the tank keeps.
float ofForce(double factor, float force)
{
    return static_cast<float>(factor * static_cast<double>(force));
}

struct MoveCase
{
    const char* keys; // of W, A, S, D
    double left, right;
};

const MoveCase kMoveCases[] = {
    {"W", 1, 1},       {"S", -0.75, -0.75}, {"A", -3, 3}, {"D", 3, -3}, {"WA", 0.05, 2}, {"WD", 2, 0.05},
    {"SA", -0.05, -2}, {"SD", -2, -0.05},   {"WS", 0, 0}, {"AD", 0, 0}, {"WAD", 0, 0},
};

class GameInputTest : public GameInputFixture
{
};
} // namespace

// Each combination of held keys drives the tracks as the table says: one move request when
// the keys go down (when they change anything), none while they stay, one back to (0, 0)
// when they come up and none after.
TEST_F(GameInputTest, MovementKeysDriveTheTracksWithOneRequestPerChange)
{
    Tank& own = giveTank();
    const float force = own.getPlatform()->getEngineForce();
    const vector3df position = own.getPlatform()->getNode()->getPosition();
    using Drives = std::vector<std::pair<float, float>>;
    for (const MoveCase& c : kMoveCases)
    {
        SCOPED_TRACE(c.keys);
        clearSent();
        const std::string keys(c.keys);
        for (char key : keys)
            keyDown(key);
        frame();
        frame();
        const float left = ofForce(c.left, force), right = ofForce(c.right, force);
        EXPECT_EQ(own.getPlatform()->getLeftDrive(), left);
        EXPECT_EQ(own.getPlatform()->getRightDrive(), right);
        for (char key : keys)
            keyUp(key);
        frame();
        frame();

        const bool moves = c.left != 0 || c.right != 0;
        const Drives expected = moves ? Drives{{left, right}, {0.0f, 0.0f}} : Drives{};
        Drives requested;
        for (const SentMessage& move : sent(PACKET_TANK_MOVE))
        {
            requested.emplace_back(move.f32At(20), move.f32At(24));
            EXPECT_EQ(move.bytes.size(), 28u);
            EXPECT_EQ(move.u32At(4), 0u);
            EXPECT_EQ(move.vectorAt(8), position);
        }
        EXPECT_EQ(requested, expected);
        EXPECT_EQ(sentTypes().size(), requested.size()) << "nothing but moves";
    }
}
