// The game input's cases of the secondary weapon, the power-ups and the tank workshop; the
// table runs them with the others (GameInputCasesTest.cpp).

#include "InputCase.h"

#include "network/PacketTypes.h"
#include "scene/TankAnimator.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "world/Tank.h"
#include "world/WallClock.h"

#include <ISceneManager.h>

#include <fstream>
#include <sstream>

namespace
{
using F = GameInputFixture;
using Types = std::vector<uint16_t>;

void toMenu(F& f, irr::u32 id)
{
    f.view->getMenu()->showMenu(id);
}

// Press and release each get a frame of their own, so the input sees the button held for one frame
// before it comes up.
void click(F& f, irr::EMOUSE_INPUT_EVENT down, irr::EMOUSE_INPUT_EVENT up)
{
    f.mouse(down);
    f.frame();
    f.mouse(up);
    f.frame();
}

// All keys go down together and are never released; a single frame then sees them held at once.
void pressPowerUpKeys(F& f, const std::string& keys)
{
    for (char key : keys)
        f.keyDown(key);
    f.frame();
}

TankWorkshopMenu& workshop(F& f)
{
    return *f.view->getMenu()->getTankWorkshopMenu();
}

void finishAssembly(F& f)
{
    // The parts chosen here are the ones the SET_TANK check expects, in the order armor, platform,
    // turret, primary, secondary, kit, camouflage.
    toMenu(f, kMenuTankWorkshop);
    TankPartIndices parts;
    parts.armor = 1;
    parts.platform = 2;
    parts.turret = 1;
    parts.primaryWeapon = 1;
    parts.secondaryWeapon = 0;
    parts.kit = 3;
    parts.camouflage = 4;
    workshop(f).setSelectedParts(parts);
    // A drive without travel time, played to its end on a node of its own.
    auto* assembly = new irr::scene::TankAnimator(irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 1), 0);
    irr::scene::ISceneNode* driven = f.view->getSceneManager()->addEmptySceneNode();
    assembly->animateNode(driven, 100);
    assembly->animateNode(driven, 100 + irr::scene::TankAnimator::kWaitMs);
    workshop(f).setAssemblyAnimator(assembly);
    assembly->drop();
    // Only the scratch node goes; the workshop keeps the finished animator.
    driven->remove();
}

std::string settingsText(F& f)
{
    // A missing file leaves the stream empty, so the result is an empty string.
    std::ifstream file(f.settingsPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// Each case gives a name, an optional setUp, the act, the expected request types in order and an
// optional check.
std::vector<InputCase> secondaryAndPowerUpCases()
{
    return {
        {"TheSecondaryRunningEmptyStopsAndReloadsInTheFollowingFrame",
         [](F& f) { f.giveTank(0).getSecondaryWeapon()->setAmmunition(30); },
         [](F& f) {
             f.mouse(irr::EMIE_RMOUSE_PRESSED_DOWN);
             f.frame(20.0f); // start, 10 ms left
             f.frame(20.0f); // empty: the reload countdown starts
             EXPECT_GT(f.tank().getSecondaryWeapon()->getReloadCountdown(), 0);
             // Only the start has gone out so far; the stop follows a frame later.
             EXPECT_EQ(f.sentTypes(), (Types{PACKET_TANK_SHOOT_SECONDARY_START}));
             f.frame(20.0f); // stop and reload
             f.frame(20.0f); // reload asked again until the server reloads
             // refill() fills the clip as a server reload would, so the next frame starts firing
             // again.
             f.tank().getSecondaryWeapon()->refill();
             f.frame(20.0f); // firing again
         },
         {PACKET_TANK_SHOOT_SECONDARY_START, PACKET_TANK_SHOOT_SECONDARY_STOP, PACKET_TANK_RELOAD_SECONDARY,
          PACKET_TANK_RELOAD_SECONDARY, PACKET_TANK_SHOOT_SECONDARY_START},
         [](F& f) { EXPECT_EQ(f.sent()[1].u32At(4), static_cast<uint32_t>(F::kLocalId)); }},
        {"FramesShorterThanAMillisecondUseNoAmmunition",
         [](F& f) { f.giveTank(0); },
         [](F& f) {
             f.mouse(irr::EMIE_RMOUSE_PRESSED_DOWN);
             // Both frames are under a millisecond; their sum, 1.4 ms, is over one, yet the check
             // expects a full clip, so short frames do not add up.
             f.frame(0.5f);
             f.frame(0.9f);
         },
         {PACKET_TANK_SHOOT_SECONDARY_START},
         [](F& f) {
             const Weapon& secondary = *f.tank().getSecondaryWeapon();
             EXPECT_EQ(secondary.getAmmunition(), secondary.getClipSize());
             EXPECT_TRUE(secondary.isFiring());
         }},
        {"ReleasingTheRightButtonStopsTheSecondary",
         [](F& f) { f.giveTank(0); },
         [](F& f) { click(f, irr::EMIE_RMOUSE_PRESSED_DOWN, irr::EMIE_RMOUSE_LEFT_UP); },
         {PACKET_TANK_SHOOT_SECONDARY_START, PACKET_TANK_SHOOT_SECONDARY_STOP},
         nullptr},
        {"TheReloadKeyAsksWhileTheClipIsNotFull",
         [](F& f) { f.giveTank(0).getSecondaryWeapon()->setAmmunition(5); },
         [](F& f) {
             // The key stays down for three frames: two requests while the clip holds 5, none once
             // the weapon is marked as reloading.
             f.keyDown(f.input.getBinding(InputController::kReload));
             f.frame();
             f.frame();
             f.tank().getSecondaryWeapon()->setReloading(true);
             f.frame();
         },
         {PACKET_TANK_RELOAD_SECONDARY, PACKET_TANK_RELOAD_SECONDARY},
         nullptr},
        {"TwoKillsBuyNoPowerUp",
         [](F& f) { f.giveTank(0); },
         [](F& f) {
             // Two kills with all six power-up keys held send nothing.
             f.killsSinceLastPowerUp(2);
             pressPowerUpKeys(f, "123456");
         },
         {},
         nullptr},
        {"ThreeKillsAndFiveWithoutASecondaryBuyNothing",
         [](F& f) { f.giveTank(3); },
         [](F& f) {
             // With secondary 3, the tank has no secondary, so key 5 alone buys nothing even with
             // three kills.
             f.killsSinceLastPowerUp(3);
             pressPowerUpKeys(f, "5");
         },
         {},
         nullptr},
        {"FiveAndSixWithASecondaryAskForKind4",
         [](F& f) { f.giveTank(0); },
         [](F& f) {
             f.killsSinceLastPowerUp(3);
             // Keys 5 and 6 held together with three kills and a secondary send one request whose
             // kind is 4.
             pressPowerUpKeys(f, "56");
         },
         {PACKET_TANK_USE_POWER_UP},
         [](F& f) {
             const SentMessage request = f.sent()[0];
             // The 20-byte request: zero at 4, the player id at 8, the kind at 12, zero at 16.
             EXPECT_EQ(request.bytes.size(), 20u);
             EXPECT_EQ(request.u32At(4), 0u);
             EXPECT_EQ(request.u32At(8), static_cast<uint32_t>(F::kLocalId));
             EXPECT_EQ(request.u32At(12), 4u);
             EXPECT_EQ(request.u32At(16), 0u);
             // The power-up time moved to within a second of now, which spends the kills.
             EXPECT_GE(f.world->getLocalPlayer()->getPowerUpTime() + 1, wallClockSeconds());
         }},
        {"FiveAndSixWithoutASecondaryAskForKind5",
         [](F& f) { f.giveTank(3); },
         [](F& f) {
             f.killsSinceLastPowerUp(3);
             pressPowerUpKeys(f, "56");
             // A further frame with the keys still down sends no second request.
             f.frame(); // the keys stay pressed, but the kills were spent
         },
         {PACKET_TANK_USE_POWER_UP},
         [](F& f) { EXPECT_EQ(f.sent()[0].u32At(12), 5u); }},
    };
}

std::vector<InputCase> workshopCases()
{
    return {
        {"AFinishedAssemblySendsTheTankOnceSavesItAndReturnsToTheMatch",
         finishAssembly,
         [](F& f) {
             // The first frame after the finished assembly sends the tank; showing the workshop
             // again and another frame must send nothing more.
             f.frame();
             toMenu(f, kMenuTankWorkshop);
             f.frame();
         },
         {PACKET_SET_TANK},
         [](F& f) {
             const SentMessage tank = f.sent()[0];
             EXPECT_EQ(tank.bytes.size(), 44u);
             // Seven parts at offsets 8, 12, …, 32, matching finishAssembly; offsets 36 and 40 are
             // zero.
             const uint32_t parts[] = {1, 2, 1, 1, 0, 3, 4};
             for (size_t i = 0; i < 7; ++i)
                 EXPECT_EQ(tank.u32At(8 + 4 * i), parts[i]) << "part " << i;
             EXPECT_EQ(tank.u32At(36), 0u);
             EXPECT_EQ(tank.u32At(40), 0u);
             // Showing the workshop again restarted the drive: nothing more is sent.
             EXPECT_FALSE(workshop(f).getAssemblyAnimator()->hasFinished());
             // The saved settings file must hold each chosen part as its own key=value line.
             const std::string saved = settingsText(f);
             for (const char* line : {"armor=1", "platform=2", "turret=1", "primary_weapon=1", "secondary_weapon=0",
                                      "kit=3", "camouflage=4"})
                 EXPECT_NE(saved.find(line), std::string::npos) << line;
             EXPECT_TRUE(f.hud().isVisible());
             // The death time moved to within a second of now.
             EXPECT_GE(f.world->getLocalPlayer()->getDeathTime() + 1, wallClockSeconds());
         }},
        {"WithoutALinkAFinishedAssemblyOnlyClosesTheWorkshop",
         [](F& f) {
             finishAssembly(f);
             // The link goes after the assembly has finished but before the frame that would send
             // the tank.
             f.dropLink();
         },
         [](F& f) { f.frame(); },
         {},
         [](F& f) {
             EXPECT_EQ(f.menuId(), kMenuNone);
             // Without a link the parts are not saved either: kit=3 never reaches the file.
             EXPECT_EQ(settingsText(f).find("kit=3"), std::string::npos);
         }},
        {"TheWorkshopsArrowsAndReturnRunItsActionsEachTapInItsOrder",
         [](F& f) { toMenu(f, kMenuTankWorkshop); },
         [](F& f) {
             // Three taps before one frame, then one more before another; the journal must list
             // their actions in tap order: previousPart, nextPart, createTank, previousCategory.
             f.tap(irr::KEY_LEFT);
             f.tap(irr::KEY_RIGHT);
             f.tap(irr::KEY_RETURN);
             f.frame();
             f.tap(irr::KEY_DOWN);
             f.frame();
         },
         {},
         [](F& f) {
             EXPECT_EQ(f.journal.lines,
                       (std::vector<std::string>{"previousPart", "nextPart", "createTank", "previousCategory"}));
         }},
    };
}
