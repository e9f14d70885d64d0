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
#include "network/Connection.h"
#include "network/PacketBuilders.h"
#include "ui/hud/HUD.h"
#include "ui/menus/Menu.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "view/CameraDirector.h"
#include "view/Lighting.h"
#include "view/View.h"
#include "world/Tank.h"
#include "world/WallClock.h"
#include "world/World.h"

#include "scene/TankAnimator.h"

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
    const InputFrame frame{world, *local, targets.view ? targets.view->getHud() : nullptr, deltaMs};
    if (targets.view && keys.isBindingReleased(InputController::kScreenshot))
        targets.view->takeScreenshot();
    // Escape means something only once a game server was joined.
    if (keys.isReleased(irr::KEY_ESCAPE) && !world.getPlayers().empty())
        escape(frame);
    if (targets.currentMenuId() == kMenuTankWorkshop)
        sendAssembledTank(frame);
    if (targets.currentMenuId() == kMenuNone)
    {
        if (targets.view && targets.view->getCameraDirector().getCameraMode() == kCameraSpectator)
            spectatorButtons();
        if (frame.hud && frame.hud->getChat().isChatOpen())
            sendChat(frame);
        else
            inputKeys(frame);
        if (frame.hud && keys.getWheel() != 0.0f)
            frame.hud->getChat().scrollTextArea(static_cast<irr::s32>(keys.getWheel()));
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
        if (ConnectionPtr link = frame.player.getConnection())
            link->close(false, Connection::kClosedByClient);
        break;
    case kMenuTankWorkshop:
        closeWorkshop(frame, 0);
        break;
    case kMenuNone:
        escapeToInGameMenu(frame);
        break;
    default:
        // Without a game link there is no game to go back to.
        if (frame.player.getConnection())
            leaveMenuForGame(frame);
        break;
    }
}

void GameInput::escapeToInGameMenu(const InputFrame& frame)
{
    targets.userInterface->menu().showMenu(kMenuInGame);
    if (targets.view)
        targets.view->getCameraDirector().suspendCamera();
    if (frame.hud)
        frame.hud->disable();
    Tank* tank = frame.tank();
    stopTank(tank);
    Weapon* secondary = tank ? tank->getSecondaryWeapon() : nullptr;
    if (!secondary)
        return;
    secondary->setFiring(false);
    sendPlayerRequest(targets.network(), frame.player,
                      buildTankShootSecondaryStop(static_cast<uint32_t>(frame.player.getId())));
    Logger::getInstance().log(0, "[Send] Stop shooting secondary weapon");
}

void GameInput::leaveMenuForGame(const InputFrame& frame)
{
    targets.userInterface->menu().hideMenu();
    if (frame.hud)
        frame.hud->enable();
    targets.centreCursor();
    if (targets.view)
        targets.view->getCameraDirector().setCameraMode(targets.view->getCameraDirector().getPreviousCameraMode());
}

void GameInput::closeWorkshop(const InputFrame& frame, irr::u32 fadeMs)
{
    if (targets.view)
        targets.view->fadeIn(fadeMs);
    restoreSoundVolume();
    targets.userInterface->menu().hideMenu();
    if (frame.hud)
        frame.hud->show();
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
    Menu* menu = targets.view ? targets.view->getMenu() : nullptr;
    TankWorkshopMenu* workshop = menu ? menu->getTankWorkshopMenu() : nullptr;
    irr::scene::TankAnimator* assembly = workshop ? workshop->getAssemblyAnimator() : nullptr;
    if (!assembly || workshop->isTankCreated() || !assembly->hasFinished())
        return;
    workshop->setTankCreated(true);
    Logger& logger = Logger::getInstance();
    logger.log(1, "Creating tank");
    if (frame.player.getConnection())
    {
        const TankPartIndices parts = workshop->getSelectedParts();
        sendPlayerRequest(targets.network(), frame.player, buildSetTank(parts));
        logger.log(1, "[Send] Set Tank");
        saveTankParts(parts);
    }
    frame.player.setDeathTime(wallClockSeconds());
    closeWorkshop(frame, kWorkshopFadeMs);
}

void GameInput::changeTank(const InputFrame& frame)
{
    Tank* tank = frame.tank();
    if (!(keys.isReleased(irr::KEY_RETURN) && !tank) && !keys.isBindingReleased(InputController::kChangeTank))
        return;
    if (tank)
    {
        // The server removes it; the next press opens the workshop.
        sendPlayerRequest(targets.network(), frame.player,
                          buildDeleteTank(static_cast<uint32_t>(frame.player.getId())));
        return;
    }
    if (targets.view)
        targets.view->fadeIn(kWorkshopFadeMs);
    if (frame.hud)
        frame.hud->hide();
    targets.userInterface->menu().showMenu(kMenuTankWorkshop);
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
        targets.view->getCameraDirector().switchPlayer(true);
    else if (keys.wasPressed(InputController::kRightButton))
        targets.view->getCameraDirector().switchPlayer(false);
}

// While the chat box is open only Return acts: it sends the line by the box's mode.
void GameInput::sendChat(const InputFrame& frame)
{
    if (!keys.isReleased(irr::KEY_RETURN))
        return;
    const HudChat::ChatEntry entry = frame.hud->getChat().closeChat();
    if (entry.text.empty())
        return;
    const std::string text(entry.text.c_str());
    if (entry.mode == 1)
        sendPlayerRequest(targets.network(), frame.player, buildChat(text));
    else if (entry.mode == 2)
        sendPlayerRequest(targets.network(), frame.player, buildTeamChat(text));
}

void GameInput::inputKeys(const InputFrame& frame)
{
    HUD* hud = frame.hud;
    if (frame.world.isActive())
        changeTank(frame);
    if (hud && keys.isBindingReleased(InputController::kToggleHud))
    {
        if (hud->isVisible())
            hud->hide();
        else
            hud->show();
    }
    if (hud && keys.isBindingReleased(InputController::kTextAreaSize))
        hud->getChat().toggleTextAreaSize();
    if (hud && keys.isBindingReleased(InputController::kDamageBox))
        hud->getChat().swapTabs();
    if (targets.view && keys.isBindingReleased(InputController::kChangeCamera))
        targets.view->getCameraDirector().changeCamera();
    if (targets.view && keys.isBindingReleased(InputController::kProjectileCamera))
    {
        // Mode 5 as the previous mode makes every new shot take the camera: the key
        // switches that off, or else follows the shots from now on.
        if (targets.view->getCameraDirector().getPreviousCameraMode() == kCameraProjectile)
            targets.view->getCameraDirector().setPreviousCameraMode(kCameraFree);
        else
            targets.view->getCameraDirector().enterProjectileCamera();
    }
    if (hud && frame.world.isActive())
    {
        if (keys.isBindingDown(InputController::kStats))
            hud->setScoreTableVisible(true);
        else if (keys.isBindingReleased(InputController::kStats))
            hud->setScoreTableVisible(false);
    }
    chatKeys(frame);
}

void GameInput::chatKeys(const InputFrame& frame)
{
    if (keys.isBindingReleased(InputController::kChat))
        openChat(frame, 1);
    if (keys.isBindingReleased(InputController::kTeamChat) && frame.player.getTeam())
        openChat(frame, 2);
}

void GameInput::openChat(const InputFrame& frame, irr::s32 mode)
{
    if (frame.hud)
        frame.hud->getChat().openChat(mode);
    stopTank(frame.tank());
}
