#include "app/GameInput.h"

#include "app/InputController.h"
#include "app/InputFrame.h"
#include "app/InputTargets.h"
#include "app/PlayerRequest.h"
#include "app/SoundController.h"
#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "core/StoredTank.h"
#include "core/TankPartIndices.h"
#include "network/PacketBuilders.h"
#include "world/Tank.h"
#include "world/WallClock.h"
#include "world/World.h"

namespace
{
constexpr irr::u32 kWorkshopFadeMs = 1000;
// The sound volume when the settings cannot be read (the settings' own default).
constexpr irr::f32 kDefaultSoundVolume = 100.0f;

// The tank stands still while its player types or looks at a menu.
void stopTank(Tank* tank)
{
    if (!tank)
        return;
    tank->getPlatform()->setDrive(0.0f, 0.0f);
    tank->getPlatform()->setBrake(false);
}

void saveTankParts(const TankPartIndices& parts)
{
    if (saveStoredTank(parts))
        Logger::getInstance().log(1, "Saved tank configuration");
}
} // namespace

GameInput::GameInput(const InputController& keys, const InputTargets& targets)
    : keys(keys), targets(targets), tankInput(keys, targets)
{
}

void GameInput::update(irr::f32 deltaMs, World& world)
{
    Player* local = world.getLocalPlayer();
    if (!local)
        return;
    UserInterface& ui = targets.ui();
    const InputFrame frame{world, *local, deltaMs};
    if (keys.isBindingReleased(InputController::kScreenshot))
        ui.scenery().takeScreenshot();
    // Escape means something only once a game server was joined.
    if (keys.isReleased(irr::KEY_ESCAPE) && !world.getPlayers().empty())
        escape(frame);
    if (targets.currentMenuId() == kMenuTankWorkshop)
        sendAssembledTank(frame);
    if (targets.currentMenuId() == kMenuNone)
    {
        if (ui.camera().getCameraMode() == kCameraSpectator)
            spectatorButtons();
        if (ui.chat().isChatOpen())
            sendChat();
        else
            inputKeys(frame);
        if (keys.getWheel() != 0.0f)
            ui.chat().scrollTextArea(static_cast<irr::s32>(keys.getWheel()));
        tankInput.update(frame);
    }
}

// ---- Escape and the menus ----

void GameInput::escape(const InputFrame& frame)
{
    switch (targets.currentMenuId())
    {
    case kMenuLoading:
        // Leaving a map load gives the game server up at once.
        targets.leaveGame();
        break;
    case kMenuTankWorkshop:
        closeWorkshop(0);
        break;
    case kMenuNone:
        escapeToInGameMenu(frame);
        break;
    default:
        // Without a game link there is no game to go back to.
        if (targets.hasGameLink())
            leaveMenuForGame();
        break;
    }
}

void GameInput::escapeToInGameMenu(const InputFrame& frame)
{
    UserInterface& ui = targets.ui();
    ui.menu().showMenu(kMenuInGame);
    ui.camera().suspendCamera();
    ui.hud().disable();
    Tank* tank = frame.tank();
    stopTank(tank);
    Weapon* secondary = tank ? tank->getSecondaryWeapon() : nullptr;
    if (!secondary)
        return;
    secondary->setFiring(false);
    sendPlayerRequest(targets.network(), buildTankShootSecondaryStop(static_cast<uint32_t>(frame.player.getId())));
    Logger::getInstance().log(0, "[Send] Stop shooting secondary weapon");
}

void GameInput::leaveMenuForGame()
{
    UserInterface& ui = targets.ui();
    ui.menu().hideMenu();
    ui.hud().enable();
    targets.centreCursor();
    ui.camera().setCameraMode(ui.camera().getPreviousCameraMode());
}

void GameInput::closeWorkshop(irr::u32 fadeMs)
{
    UserInterface& ui = targets.ui();
    ui.scenery().fadeIn(fadeMs);
    restoreSoundVolume();
    ui.menu().hideMenu();
    ui.hud().show();
}

// The workshop silenced the effects: they come back at the volume of the settings.
void GameInput::restoreSoundVolume()
{
    irr::f32 volume = kDefaultSoundVolume;
    if (ScopedSettings settings; settings)
        volume = getValueAsFloat(*settings, Setting::kSoundVolume);
    if (!targets.soundController)
        return;
    targets.soundController->stopMusic();
    targets.soundController->setSoundVolume(static_cast<irr::s32>(volume));
}

// ---- the tank workshop (its keys act as they come: InputController) ----

// Once the assembly animation has played, the tank goes to the server (once) and the match
// comes back.
void GameInput::sendAssembledTank(const InputFrame& frame)
{
    TankPartIndices parts;
    if (!targets.ui().workshop().takeAssembledTank(parts))
        return;
    Logger& logger = Logger::getInstance();
    logger.log(1, "Creating tank");
    if (targets.hasGameLink())
    {
        sendPlayerRequest(targets.network(), buildSetTank(parts));
        logger.log(1, "[Send] Set Tank");
        saveTankParts(parts);
    }
    frame.player.setDeathTime(wallClockSeconds());
    closeWorkshop(kWorkshopFadeMs);
}

void GameInput::changeTank(const InputFrame& frame)
{
    Tank* tank = frame.tank();
    if (!(keys.isReleased(irr::KEY_RETURN) && !tank) && !keys.isBindingReleased(InputController::kChangeTank))
        return;
    if (tank)
    {
        // The server removes it; the next press opens the workshop.
        sendPlayerRequest(targets.network(), buildDeleteTank(static_cast<uint32_t>(frame.player.getId())));
        return;
    }
    UserInterface& ui = targets.ui();
    ui.scenery().fadeIn(kWorkshopFadeMs);
    ui.hud().hide();
    ui.menu().showMenu(kMenuTankWorkshop);
    if (targets.soundController)
    {
        targets.soundController->playMusic(ISoundController::hangarMusic);
        targets.soundController->setSoundVolume(0); // the effects fall silent in the workshop
    }
}

// ---- playing: cameras, chat and the HUD's keys ----

void GameInput::spectatorButtons()
{
    if (keys.wasPressed(InputController::kLeftButton))
        targets.ui().camera().switchPlayer(true);
    else if (keys.wasPressed(InputController::kRightButton))
        targets.ui().camera().switchPlayer(false);
}

// While the chat box is open only Return acts: it sends the line by the box's mode.
void GameInput::sendChat()
{
    if (!keys.isReleased(irr::KEY_RETURN))
        return;
    const ChatEntry entry = targets.ui().chat().closeChat();
    if (entry.text.empty())
        return;
    const std::string text(entry.text.c_str());
    if (entry.mode == kChatAll)
        sendPlayerRequest(targets.network(), buildChat(text));
    else if (entry.mode == kChatTeam)
        sendPlayerRequest(targets.network(), buildTeamChat(text));
}

void GameInput::inputKeys(const InputFrame& frame)
{
    UserInterface& ui = targets.ui();
    if (frame.world.isActive())
        changeTank(frame);
    if (keys.isBindingReleased(InputController::kToggleHud))
    {
        if (ui.hud().isShown())
            ui.hud().hide();
        else
            ui.hud().show();
    }
    if (keys.isBindingReleased(InputController::kTextAreaSize))
        ui.chat().toggleTextAreaSize();
    if (keys.isBindingReleased(InputController::kDamageBox))
        ui.chat().swapTabs();
    cameraKeys();
    if (frame.world.isActive())
    {
        if (keys.isBindingDown(InputController::kStats))
            ui.hud().setScoreTableVisible(true);
        else if (keys.isBindingReleased(InputController::kStats))
            ui.hud().setScoreTableVisible(false);
    }
    chatKeys(frame);
}

void GameInput::cameraKeys()
{
    ICameraDirector& camera = targets.ui().camera();
    if (keys.isBindingReleased(InputController::kChangeCamera))
        camera.changeCamera();
    if (keys.isBindingReleased(InputController::kProjectileCamera))
    {
        // Mode 5 as the previous mode makes every new shot take the camera: the key
        // switches that off, or else follows the shots from now on.
        if (camera.getPreviousCameraMode() == kCameraProjectile)
            camera.setPreviousCameraMode(kCameraFree);
        else
            camera.enterProjectileCamera();
    }
}

void GameInput::chatKeys(const InputFrame& frame)
{
    if (keys.isBindingReleased(InputController::kChat))
        openChat(frame, kChatAll);
    if (keys.isBindingReleased(InputController::kTeamChat) && frame.player.getTeam())
        openChat(frame, kChatTeam);
}

void GameInput::openChat(const InputFrame& frame, irr::s32 mode)
{
    targets.ui().chat().openChat(mode);
    stopTank(frame.tank());
}
