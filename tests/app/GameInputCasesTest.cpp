// One table of the game input's cases: menus, cameras, kits, chat, aim, weapons, power-ups
// and the tank workshop. Each case starts from a fresh match (the local player listed, no
// menu, the HUD shown) and names the requests it expects, in order.

#include "InputCase.h"

#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "network/PacketTypes.h"
#include "view/CameraDirector.h"
#include "view/Lighting.h"
#include "world/Tank.h"
#include "world/Team.h"
#include "world/WallClock.h"

#include <IGUIEditBox.h>
#include <IGUIEnvironment.h>
#include <ISceneManager.h>

#include <functional>

namespace
{
using irr::core::vector3df;
using F = GameInputFixture;
using Types = std::vector<uint16_t>;

// Shows the menu directly, with no input and no frame, so a case can begin inside that menu.
void toMenu(F& f, irr::u32 id)
{
    f.view->getMenu()->showMenu(id);
}

// Taps Escape and runs one frame so the input controller handles the key.
void escape(F& f)
{
    f.tap(irr::KEY_ESCAPE);
    f.frame();
}

// Press and release each get a frame of their own. Compare clickBetweenFrames, where both events
// land before a single frame.
void click(F& f, irr::EMOUSE_INPUT_EVENT down, irr::EMOUSE_INPUT_EVENT up)
{
    f.mouse(down);
    f.frame();
    f.mouse(up);
    f.frame();
}

// Types into the focused GUI element as the keyboard would.
void type(F& f, const std::wstring& text)
{
    // Posts only key-down events, one per character. Key is always KEY_KEY_A and only Char carries
    // the text, which is what an edit box inserts.
    for (wchar_t c : text)
    {
        // Value-initialised so every field not set below is zero.
        irr::SEvent event{};
        event.EventType = irr::EET_KEY_INPUT_EVENT;
        event.KeyInput.Char = c;
        event.KeyInput.Key = irr::KEY_KEY_A;
        event.KeyInput.PressedDown = true;
        f.view->getGuiEnvironment()->postEventFromUser(event);
    }
}

// Opens the chat with the given binding and runs a frame so the box exists. It then sets the text
// directly, bypassing the typing limit, and presses Return with a frame so the line is handled.
void sendChatLine(F& f, InputController::Binding key, const std::wstring& text)
{
    f.tapBinding(key);
    f.frame();
    f.hud().getChat().getChatBox()->setText(text.c_str());
    f.tap(irr::KEY_RETURN);
    f.frame();
}

// The chat text starts at byte 8 and is read up to its terminating zero byte. A 255-character line
// therefore gives 8 + 255 + 1 = 264 bytes.
std::string chatText(const SentMessage& message)
{
    return std::string(reinterpret_cast<const char*>(message.bytes.data() + 8));
}

// Each case lists, in order, a name, a set-up, an action, the request types expected in order, and
// a check. Set-up and check may be nullptr.
std::vector<InputCase> menuCases()
{
    return {
        {"EscapeWhileLoadingClosesTheLinkAtOnce",
         [](F& f) { toMenu(f, kMenuLoading); },
         escape,
         {},
         [](F& f) { EXPECT_EQ(f.link->getCloseReason(), Connection::kClosedByClient); }},
        {"EscapeInTheWorkshopBringsTheMatchAndTheEffectsVolumeBack",
         [](F& f) {
             {
                 // Kept in its own block so the settings are saved and released before the
                 // workshop opens. The stored 40 is what Escape restores, read back as 0.4.
                 ScopedSettings settings;
                 setValue(*settings, Setting::kSoundVolume, "40");
                 settings->save();
             }
             // Mirrors the state entering the workshop leaves: HUD hidden and effects muted, as
             // the ReturnWithoutATank case shows.
             toMenu(f, kMenuTankWorkshop);
             f.hud().hide();
             f.sound->setSoundVolume(0);
         },
         escape,
         {},
         [](F& f) {
             EXPECT_EQ(f.menuId(), kMenuNone);
             EXPECT_TRUE(f.hud().isVisible());
             EXPECT_FLOAT_EQ(f.sound->getSoundVolume(), 0.4f);
         }},
        {"EscapeWhilePlayingOpensTheInGameMenuStopsTheTankAndItsSecondary",
         [](F& f) {
             // Drive, brake and a firing secondary are all set so Escape must clear each. Only the
             // secondary's stop becomes a request; resetting the drive sends nothing.
             Tank& tank = f.giveTank(0);
             f.view->getCameraDirector().setCameraMode(kCameraThirdPerson);
             tank.getPlatform()->setDrive(5.0f, 5.0f);
             tank.getPlatform()->setBrake(true);
             tank.getSecondaryWeapon()->setFiring(true);
         },
         escape,
         {PACKET_TANK_SHOOT_SECONDARY_STOP},
         [](F& f) {
             EXPECT_EQ(f.menuId(), kMenuInGame);
             EXPECT_EQ(f.view->getCameraDirector().getCameraMode(), kCameraNone);
             EXPECT_EQ(f.view->getCameraDirector().getPreviousCameraMode(), kCameraThirdPerson);
             EXPECT_FALSE(f.hud().isEnabled());
             EXPECT_EQ(f.tank().getPlatform()->getLeftDrive(), 0.0f);
             EXPECT_EQ(f.tank().getPlatform()->getRightDrive(), 0.0f);
             EXPECT_FALSE(f.tank().getPlatform()->getBrake());
             EXPECT_FALSE(f.tank().getSecondaryWeapon()->isFiring());
             // Bytes 4 to 7 of the stop request carry the local player's id.
             EXPECT_EQ(f.sent()[0].u32At(4), static_cast<uint32_t>(F::kLocalId));
         }},
        {"EscapeInTheInGameMenuReturnsToTheGameAndItsCamera",
         [](F& f) {
             f.giveTank();
             f.view->getCameraDirector().setCameraMode(kCameraThirdPerson);
             // The first Escape enters the in-game menu; the case's action is the second one.
             escape(f);
             f.clearSent();
             // Moved off centre so the check can show that returning to the game re-centres the
             // cursor at (0.5, 0.5).
             f.cursor.relative = irr::core::position2df(0.1f, 0.9f);
         },
         escape,
         {},
         [](F& f) {
             EXPECT_EQ(f.menuId(), kMenuNone);
             EXPECT_TRUE(f.hud().isEnabled());
             EXPECT_EQ(f.view->getCameraDirector().getCameraMode(), kCameraThirdPerson);
             EXPECT_EQ(f.cursor.relative, (irr::core::position2df(0.5f, 0.5f)));
         }},
        {"EscapeInTheInGameMenuWithoutALinkStaysInTheMenu",
         [](F& f) {
             toMenu(f, kMenuInGame);
             // The link is dropped after the menu opens, so Escape must stay in the menu instead
             // of returning.
             f.dropLink();
         },
         escape,
         {},
         [](F& f) { EXPECT_EQ(f.menuId(), kMenuInGame); }},
        {"EscapeBeforeAGameWasJoinedDoesNothing",
         [](F& f) {
             // With no local player no game counts as joined. Unlike the first case, Escape in the
             // loading menu then leaves the link open.
             f.world->removePlayer(f.world->getLocalPlayer());
             toMenu(f, kMenuLoading);
         },
         escape,
         {},
         [](F& f) { EXPECT_EQ(f.link->getCloseReason(), Connection::kNotClosed); }},
    };
}

std::vector<InputCase> cameraAndKitCases()
{
    return {
        {"TheSpectatorsLeftButtonFollowsThePreviousPlayerAndTheRightOneTheNext",
         [](F& f) {
             // Three tanked players, with the camera following 12. Left moves to 11, then right
             // goes back to 12.
             for (irr::s32 id : {11, 12, 13})
                 f.addPlayerWithTank(id, F::indices(0, 0, 0));
             f.view->getCameraDirector().setCameraMode(kCameraSpectator);
             f.view->getCameraDirector().updateCaption(f.world->getPlayer(12), false);
         },
         [](F& f) {
             click(f, irr::EMIE_LMOUSE_PRESSED_DOWN, irr::EMIE_LMOUSE_LEFT_UP);
             EXPECT_EQ(f.view->getCameraDirector().getFollowedPlayer(), f.world->getPlayer(11));
             click(f, irr::EMIE_RMOUSE_PRESSED_DOWN, irr::EMIE_RMOUSE_LEFT_UP);
         },
         {},
         [](F& f) { EXPECT_EQ(f.view->getCameraDirector().getFollowedPlayer(), f.world->getPlayer(12)); }},
        {"PEntersTheProjectileCameraAtOnce",
         [](F& f) {
             f.giveTank();
             f.view->getCameraDirector().setCameraMode(kCameraThirdPerson);
         },
         [](F& f) {
             f.tap('P');
             f.frame();
         },
         {},
         [](F& f) {
             EXPECT_EQ(f.view->getCameraDirector().getCameraMode(), kCameraProjectile);
             EXPECT_EQ(f.view->getCameraDirector().getPreviousCameraMode(), kCameraThirdPerson);
             EXPECT_EQ(f.view->getCameraDirector().getLastTankCameraMode(), kCameraThirdPerson);
             // The projectile animator is the only one attached.
             EXPECT_EQ(f.attachedAnimators(), (std::vector<std::string>{"projectile"}));
         }},
        {"PWhileEveryShotTakesTheCameraSwitchesThatOff",
         [](F& f) {
             f.view->getCameraDirector().setCameraMode(kCameraThirdPerson);
             // A previous mode of kCameraProjectile is the state P turns off. P sets the previous
             // mode to free and leaves the current mode alone.
             f.view->getCameraDirector().setPreviousCameraMode(kCameraProjectile);
         },
         [](F& f) {
             f.tap('P');
             f.frame();
         },
         {},
         [](F& f) {
             EXPECT_EQ(f.view->getCameraDirector().getPreviousCameraMode(), kCameraFree);
             EXPECT_EQ(f.view->getCameraDirector().getCameraMode(), kCameraThirdPerson);
         }},
        {"TheNightVisionKitSwitchesTheViewOnAndOffEachWithItsSound",
         [](F& f) { f.giveTank(3, 1); },
         [](F& f) {
             // Without an audio manager the one-shot count below would not prove that each toggle
             // played its sound.
             ASSERT_TRUE(f.sound->hasAudioManager());
             f.tapBinding(InputController::kUseKit);
             f.frame();
             EXPECT_TRUE(f.view->getLighting().getNightVision());
             EXPECT_EQ(f.sound->getOneShotCount(), 1u);
             f.tapBinding(InputController::kUseKit);
             f.frame();
         },
         {},
         [](F& f) {
             EXPECT_FALSE(f.view->getLighting().getNightVision());
             EXPECT_EQ(f.sound->getOneShotCount(), 2u);
         }},
        {"TheLandMineKitAsksForOneMineWhereThePlatformStandsThenCoolsDown",
         [](F& f) { f.giveTank(3, 3); },
         [](F& f) {
             // Two taps in a row give only one mine request, because the second tap falls within
             // the kit's cool-down.
             for (int i = 0; i < 2; ++i)
             {
                 f.tapBinding(InputController::kUseKit);
                 f.frame();
             }
         },
         {PACKET_DEPLOY_LAND_MINE},
         [](F& f) {
             const SentMessage mine = f.sent()[0];
             // 20 bytes: the local id at byte 4 and a 12-byte position at byte 8.
             EXPECT_EQ(mine.bytes.size(), 20u);
             EXPECT_EQ(mine.u32At(4), static_cast<uint32_t>(F::kLocalId));
             EXPECT_EQ(mine.vectorAt(8), f.tank().getPlatform()->getNode()->getAbsolutePosition());
         }},
        {"TheChangeTankKeyWithATankAsksToDeleteIt",
         [](F& f) { f.giveTank(); },
         [](F& f) {
             f.tapBinding(InputController::kChangeTank);
             f.frame();
         },
         {PACKET_DELETE_TANK},
         [](F& f) { EXPECT_EQ(f.sent()[0].u32At(4), static_cast<uint32_t>(F::kLocalId)); }},
        {"ReturnWithoutATankOpensTheWorkshop",
         nullptr,
         [](F& f) {
             // The set-up is nullptr, so the fresh match has no tank. Return then opens the
             // workshop, hiding the HUD and muting effects.
             f.tap(irr::KEY_RETURN);
             f.frame();
         },
         {},
         [](F& f) {
             EXPECT_EQ(f.menuId(), kMenuTankWorkshop);
             EXPECT_FALSE(f.hud().isVisible());
             EXPECT_FLOAT_EQ(f.sound->getSoundVolume(), 0.0f);
         }},
    };
}

std::vector<InputCase> chatCases()
{
    return {
        {"AChatLineOf300CharactersGoesOutAsItsFirst255",
         nullptr,
         [](F& f) { sendChatLine(f, InputController::kChat, std::wstring(300, L'x')); },
         {PACKET_CHAT},
         [](F& f) {
             // The 300 characters set through setText are cut to 255 when sent: 264 bytes, as
             // traced at chatText.
             const SentMessage chat = f.sent()[0];
             EXPECT_EQ(chat.bytes.size(), 264u);
             EXPECT_EQ(chat.u32At(4), 0u);
             EXPECT_EQ(chatText(chat), std::string(255, 'x'));
             EXPECT_FALSE(f.hud().getChat().isChatOpen());
         }},
        {"TypingStopsAt255Characters",
         nullptr,
         [](F& f) {
             // Unlike setText, typing stops in the box itself at 255 of the 300 characters.
             f.tapBinding(InputController::kChat);
             f.frame();
             type(f, std::wstring(300, L'y'));
             EXPECT_EQ(std::wstring(f.hud().getChat().getChatBox()->getText()).size(), 255u);
             f.tap(irr::KEY_RETURN);
             f.frame();
         },
         {PACKET_CHAT},
         [](F& f) { EXPECT_EQ(chatText(f.sent()[0]), std::string(255, 'y')); }},
        {"SlashFpsInCapitalsTogglesTheFrameRateAndSendsNothing",
         nullptr,
         [](F& f) { sendChatLine(f, InputController::kChat, L"/FPS"); },
         {},
         [](F& f) {
             EXPECT_TRUE(f.hud().getChat().getShowFps());
             EXPECT_FALSE(f.hud().getChat().isChatOpen());
         }},
        {"AnEmptyLineSendsNothingButClosesTheBox",
         nullptr,
         [](F& f) { sendChatLine(f, InputController::kChat, L""); },
         {},
         [](F& f) {
             EXPECT_FALSE(f.hud().getChat().isChatOpen());
             EXPECT_FALSE(f.hud().getChat().getChatBox()->isVisible());
         }},
        {"TheTeamChatKeyInATeamSendsToTheTeam",
         [](F& f) {
             // A team with id 1 holding the local player is what lets the team chat key open the
             // box.
             Team* team = f.world->addTeam(std::make_unique<Team>());
             team->setId(1);
             team->addPlayer(f.world->getLocalPlayer());
         },
         [](F& f) { sendChatLine(f, InputController::kTeamChat, L"hello"); },
         {PACKET_TEAM_CHAT},
         [](F& f) { EXPECT_EQ(chatText(f.sent()[0]), "hello"); }},
        {"TheTeamChatKeyOutsideATeamOpensNothing",
         nullptr,
         [](F& f) {
             f.tapBinding(InputController::kTeamChat);
             f.frame();
         },
         {},
         [](F& f) { EXPECT_FALSE(f.hud().getChat().isChatOpen()); }},
        {"ABoxOfAnotherModeSendsNothing",
         nullptr,
         [](F& f) {
             // Opened directly with mode 3 rather than through a chat key, so Return closes the
             // box without a request.
             f.hud().getChat().openChat(3);
             f.hud().getChat().getChatBox()->setText(L"hello");
             f.tap(irr::KEY_RETURN);
             f.frame();
         },
         {},
         [](F& f) { EXPECT_FALSE(f.hud().getChat().isChatOpen()); }},
        {"OpeningTheChatStopsTheTankAndItsKeysDriveNothing",
         [](F& f) { f.giveTank(); },
         [](F& f) {
             // W is held throughout. The first frame sends a move request; once the chat opens,
             // the tank stops and the still-held W sends nothing more, so only one move is
             // expected.
             f.keyDown('W');
             f.frame();
             f.tapBinding(InputController::kChat);
             f.frame();
             f.frame();
         },
         {PACKET_TANK_MOVE},
         [](F& f) {
             EXPECT_EQ(f.tank().getPlatform()->getLeftDrive(), 0.0f);
             EXPECT_TRUE(f.hud().getChat().isChatOpen());
         }},
    };
}

std::vector<InputCase> aimAndWeaponCases()
{
    return {
        {"ACursorRestingInTheMiddleAimsNothing",
         [](F& f) { f.giveTank(); },
         [](F& f) {
             // Each frame re-centres a cursor already in the middle, counted in centred, and no
             // aim request follows.
             for (int i = 0; i < 5; ++i)
                 f.frame(20.0f);
         },
         {},
         [](F& f) { EXPECT_EQ(f.cursor.centred, 5); }},
        {"AMovedCursorAimsOncePer16MsOfFrameTime",
         [](F& f) { f.giveTank(); },
         [](F& f) {
             Turret& turret = *f.tank().getTurret();
             const vector3df turretStart = turret.getNode()->getRotation();
             const vector3df barrelStart = turret.getBarrel()->getNode()->getRotation();
             // The cursor is set 0.1 right of centre each frame, since every frame re-centres it.
             // At 6 ms frames, time reaches 18 ms on the third frame, sending aim for three
             // frames' offset. It reaches 36 ms on the sixth, sending the second request. The
             // seventh and eighth frames total 48 ms, short of another.
             for (int i = 0; i < 8; ++i)
             {
                 f.cursor.relative = irr::core::position2df(0.6f, 0.5f);
                 f.frame(6.0f);
             }
             const SentMessage first = f.sent()[0];
             // 32 bytes: a turret rotation at byte 8 and a barrel rotation at byte 20. The
             // barrel's X is unchanged because the cursor's Y stayed centred.
             EXPECT_EQ(first.bytes.size(), 32u);
             EXPECT_NEAR(first.vectorAt(8).Y, turretStart.Y + 3 * 0.1f * turret.getAimSpeed(), 0.001f);
             EXPECT_FLOAT_EQ(first.vectorAt(20).X, barrelStart.X);
         },
         {PACKET_TANK_AIM, PACKET_TANK_AIM},
         [](F& f) { EXPECT_EQ(f.cursor.relative.X, 0.5f); }},
        {"AMovedCursorAimsTheBarrelBeforeItsLimits",
         [](F& f) { f.giveTank(); },
         [](F& f) {
             // A Y offset of -0.5 is sent as -0.5 times the aim speed for the barrel, yet the
             // local barrel node stays at 0.
             f.cursor.relative = irr::core::position2df(0.5f, 0.0f); // far beyond any pitch limit
             f.frame(20.0f);
         },
         {PACKET_TANK_AIM},
         [](F& f) {
             Turret& turret = *f.tank().getTurret();
             EXPECT_FLOAT_EQ(f.sent()[0].f32At(20), -0.5f * turret.getAimSpeed());
             EXPECT_EQ(turret.getBarrel()->getNode()->getRotation().X, 0.0f) << "the tank keeps its pitch";
         }},
        {"ALeftClickFiresOnePrimaryShotThatLeavesNothingBehind",
         [](F& f) { f.giveTank(); },
         [](F& f) {
             // The root's child count is taken before firing and compared after two frames, so a
             // shot may leave no scene node behind.
             const irr::u32 nodes = f.smgr->getRootSceneNode()->getChildren().size();
             f.mouse(irr::EMIE_LMOUSE_PRESSED_DOWN);
             f.frame();
             f.frame();
             EXPECT_EQ(f.smgr->getRootSceneNode()->getChildren().size(), nodes);
         },
         {PACKET_SHOOT_PRIMARY},
         [](F& f) {
             const SentMessage shot = f.sent()[0];
             // 44 bytes: the id at byte 4, the barrel exit position at byte 8 and the direction at
             // byte 20.
             EXPECT_EQ(shot.bytes.size(), 44u);
             EXPECT_EQ(shot.u32At(4), static_cast<uint32_t>(F::kLocalId));
             EXPECT_TRUE(shot.vectorAt(8).equals(f.tank().getBarrelExitPosition(), 0.001f));
             EXPECT_TRUE(shot.vectorAt(20).equals(f.tank().getBarrelDirection(), 0.001f));
             EXPECT_TRUE(f.tank().getPrimaryWeapon()->isFiring());
         }},
        {"InTheFirstSecondAfterTheTankWasSetNothingMovesFiresOrAims",
         [](F& f) { f.giveTank(0); },
         [](F& f) {
             // Stamping the tank as set just now puts it in its first second. Held W, both buttons
             // and a moved cursor then produce no request and no drive.
             f.world->getLocalPlayer()->setTankSetTime(wallClockSeconds());
             f.keyDown('W');
             f.mouse(irr::EMIE_LMOUSE_PRESSED_DOWN);
             f.mouse(irr::EMIE_RMOUSE_PRESSED_DOWN);
             f.cursor.relative = irr::core::position2df(0.7f, 0.7f);
             f.frame();
             f.frame();
         },
         {},
         [](F& f) { EXPECT_EQ(f.tank().getPlatform()->getLeftDrive(), 0.0f); }},
        {"WithoutALinkTheTankStillDrivesButNothingIsSent",
         [](F& f) { f.giveTank(); },
         [](F& f) {
             // With the link gone, input still drives the tank locally; only the requests are
             // dropped.
             f.dropLink();
             f.keyDown('W');
             f.frame();
         },
         {},
         [](F& f) { EXPECT_GT(f.tank().getPlatform()->getLeftDrive(), 0.0f); }},
    };
}

// At 12 to 20 frames per second a quick click or tap often goes down and up between two
// frames: it still acts, once.
constexpr float kSlowFrameMs = 60.0f;

// Down and up both arrive before a single slow frame, which must still act once. The second frame
// shows nothing repeats.
void clickBetweenFrames(F& f, irr::EMOUSE_INPUT_EVENT down, irr::EMOUSE_INPUT_EVENT up)
{
    f.mouse(down);
    f.mouse(up);
    f.frame(kSlowFrameMs);
    f.frame(kSlowFrameMs);
}

// Same as clickBetweenFrames for a key tap.
void tapBetweenFrames(F& f, irr::s32 key)
{
    f.tap(key);
    f.frame(kSlowFrameMs);
    f.frame(kSlowFrameMs);
}

std::vector<InputCase> quickTapCases()
{
    return {
        {"AClickBetweenTwoFramesFiresOnePrimaryShot",
         [](F& f) { f.giveTank(); },
         [](F& f) { clickBetweenFrames(f, irr::EMIE_LMOUSE_PRESSED_DOWN, irr::EMIE_LMOUSE_LEFT_UP); },
         {PACKET_SHOOT_PRIMARY},
         nullptr},
        {"AClickBetweenTwoFramesFiresTheSecondaryForOneFrame",
         [](F& f) { f.giveTank(0); },
         [](F& f) { clickBetweenFrames(f, irr::EMIE_RMOUSE_PRESSED_DOWN, irr::EMIE_RMOUSE_LEFT_UP); },
         {PACKET_TANK_SHOOT_SECONDARY_START, PACKET_TANK_SHOOT_SECONDARY_STOP},
         [](F& f) {
             const Weapon& secondary = *f.tank().getSecondaryWeapon();
             // The secondary fired for exactly one 60 ms frame, which costs the clip kSlowFrameMs
             // rounds.
             EXPECT_EQ(secondary.getAmmunition(), secondary.getClipSize() - static_cast<irr::s32>(kSlowFrameMs));
         }},
        {"AKitTapBetweenTwoFramesDeploysOneMine",
         [](F& f) { f.giveTank(3, 3); },
         [](F& f) { tapBetweenFrames(f, f.input.getBinding(InputController::kUseKit)); },
         {PACKET_DEPLOY_LAND_MINE},
         nullptr},
        {"APowerUpTapBetweenTwoFramesAsksForOnePowerUp",
         [](F& f) {
             f.giveTank(0);
             // Three kills since the last power-up are what make the power-up keys available.
             f.killsSinceLastPowerUp(3);
         },
         [](F& f) { tapBetweenFrames(f, '2'); },
         {PACKET_TANK_USE_POWER_UP},
         [](F& f) { EXPECT_EQ(f.sent()[0].u32At(12), 1u) << "key 2 asks for kind 1"; }},
        {"TheSpectatorsClickBetweenTwoFramesFollowsThePreviousPlayer",
         [](F& f) {
             // Two players, following 12; a quick left click must still move to 11.
             for (irr::s32 id : {11, 12})
                 f.addPlayerWithTank(id, F::indices(0, 0, 0));
             f.view->getCameraDirector().setCameraMode(kCameraSpectator);
             f.view->getCameraDirector().updateCaption(f.world->getPlayer(12), false);
         },
         [](F& f) { clickBetweenFrames(f, irr::EMIE_LMOUSE_PRESSED_DOWN, irr::EMIE_LMOUSE_LEFT_UP); },
         {},
         [](F& f) { EXPECT_EQ(f.view->getCameraDirector().getFollowedPlayer(), f.world->getPlayer(11)); }},
    };
}

// Groups are joined in this order. Each group's vector is a temporary, so its cases are moved out.
std::vector<InputCase> allCases()
{
    std::vector<InputCase> cases;
    for (auto* group : {&menuCases, &cameraAndKitCases, &chatCases, &aimAndWeaponCases, &quickTapCases,
                        &secondaryAndPowerUpCases, &workshopCases})
        for (InputCase& c : (*group)())
            cases.push_back(std::move(c));
    return cases;
}

// Each parameter runs on a fresh fixture, giving every case the fresh match it assumes.
class InputCaseTest : public GameInputFixture, public ::testing::WithParamInterface<InputCase>
{
};
} // namespace

TEST_P(InputCaseTest, RequestsAndEffects)
{
    const InputCase& c = GetParam();
    if (c.setUp)
        c.setUp(*this);
    // Clears what the set-up sent, so the expected list covers only the action's requests.
    clearSent();
    c.act(*this);
    EXPECT_EQ(sentTypes(), c.requests);
    if (c.check)
        c.check(*this);
}

// Each test is named after its case, so case names must be unique and made only of letters, digits
// and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Input, InputCaseTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<InputCase>& info) { return info.param.name; });
