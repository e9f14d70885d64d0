// The game input's frame: the menus' keys, the tank workshop, the chat, the HUD's keys and
// the cameras. The local tank's controls are in TankInput.cpp.
#include "app/InputController.h"

#include "app/Controller.h"
#include "app/PlayerRequest.h"
#include "app/SoundController.h"
#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "network/Connection.h"
#include "network/PacketBuilders.h"
#include "ui/hud/HUD.h"
#include "ui/menus/Menu.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "view/View.h"
#include "world/Tank.h"
#include "world/WallClock.h"
#include "world/World.h"

#include "scene/TankAnimator.h"
#include "view/CameraDirector.h"
#include <ICursorControl.h>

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
    ScopedSettings settings;
    if (!settings)
        return;
    setValueAsUInt(*settings, Setting::kArmor, parts.armor);
    setValueAsUInt(*settings, Setting::kPlatform, parts.platform);
    setValueAsUInt(*settings, Setting::kTurret, parts.turret);
    setValueAsUInt(*settings, Setting::kPrimaryWeapon, parts.primaryWeapon);
    setValueAsUInt(*settings, Setting::kSecondaryWeapon, parts.secondaryWeapon);
    setValueAsUInt(*settings, Setting::kKit, parts.kit);
    setValueAsUInt(*settings, Setting::kCamouflage, parts.camouflage);
    settings->save();
    Logger::getInstance().log(1, "Saved tank configuration");
}
} // namespace

Tank* InputController::Frame::tank() const
{
    return player.getTank();
}

void InputController::update(irr::f32 deltaMs, World& world)
{
    Player* local = world.getLocalPlayer();
    if (!local)
    {
        endFrame();
        return;
    }
    const Frame frame{world, *local, view ? view->getHud() : nullptr, deltaMs};
    if (view && bindingReleased(kScreenshot))
        view->takeScreenshot();
    // Escape means something only once a game server was joined.
    if (released(irr::KEY_ESCAPE) && !world.getPlayers().empty())
        escape(frame);
    if (currentMenuId() == kMenuTankWorkshop)
        workshopKeys(frame);
    if (currentMenuId() == kMenuNone)
    {
        if (view && view->getCameraDirector().getCameraMode() == kCameraSpectator)
            spectatorButtons();
        if (frame.hud && frame.hud->isChatOpen())
            sendChat(frame);
        else
            inputKeys(frame);
        if (frame.hud && wheel != 0.0f)
            frame.hud->scrollTextArea(static_cast<irr::s32>(wheel));
        tankInput(frame);
    }
    endFrame();
}

irr::u32 InputController::currentMenuId() const
{
    return userInterface->menu().getCurrentMenuId();
}

NetworkController* InputController::network() const
{
    return controller ? controller->getNetworkController() : nullptr;
}

void InputController::centreCursor()
{
    if (cursor)
        cursor->setPosition(0.5f, 0.5f);
}

// ---- Escape and the menus ----

void InputController::escape(const Frame& frame)
{
    switch (currentMenuId())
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

void InputController::escapeToInGameMenu(const Frame& frame)
{
    userInterface->menu().showMenu(kMenuInGame);
    if (view)
        view->getCameraDirector().suspendCamera();
    if (frame.hud)
        frame.hud->disable();
    Tank* tank = frame.tank();
    stopTank(tank);
    Weapon* secondary = tank ? tank->getSecondaryWeapon() : nullptr;
    if (!secondary)
        return;
    secondary->setFiring(false);
    sendPlayerRequest(network(), frame.player,
                      buildTankShootSecondaryStop(static_cast<uint32_t>(frame.player.getId())));
    Logger::getInstance().log(0, "[Send] Stop shooting secondary weapon");
}

void InputController::leaveMenuForGame(const Frame& frame)
{
    userInterface->menu().hideMenu();
    if (frame.hud)
        frame.hud->enable();
    centreCursor();
    if (view)
        view->getCameraDirector().setCameraMode(view->getCameraDirector().getPreviousCameraMode());
}

void InputController::closeWorkshop(const Frame& frame, irr::u32 fadeMs)
{
    if (view)
        view->fadeIn(fadeMs);
    restoreSoundVolume();
    userInterface->menu().hideMenu();
    if (frame.hud)
        frame.hud->show();
}

// The workshop silenced the effects: they come back at the volume of the settings.
void InputController::restoreSoundVolume()
{
    irr::f32 volume = kDefaultSoundVolume;
    if (ScopedSettings settings; settings)
        volume = getValueAsFloat(*settings, Setting::kSoundVolume);
    if (!soundController)
        return;
    soundController->stopMusic();
    soundController->setSoundVolume(static_cast<irr::s32>(volume));
}

// ---- the tank workshop ----

void InputController::workshopKeys(const Frame& frame)
{
    if (IMenuController* menus = controller ? controller->getMenuController() : nullptr)
    {
        if (released(irr::KEY_LEFT))
            menus->previousPart();
        else if (released(irr::KEY_RIGHT))
            menus->nextPart();
        else if (released(irr::KEY_UP))
            menus->nextCategory();
        else if (released(irr::KEY_DOWN))
            menus->previousCategory();
        if (released(irr::KEY_RETURN))
            menus->createTank();
    }
    sendAssembledTank(frame);
}

// Once the assembly animation has played, the tank goes to the server (once) and the match
// comes back.
void InputController::sendAssembledTank(const Frame& frame)
{
    Menu* menu = view ? view->getMenu() : nullptr;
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
        sendPlayerRequest(network(), frame.player, buildSetTank(parts));
        logger.log(1, "[Send] Set Tank");
        saveTankParts(parts);
    }
    frame.player.setDeathTime(wallClockSeconds());
    closeWorkshop(frame, kWorkshopFadeMs);
}

void InputController::changeTank(const Frame& frame)
{
    Tank* tank = frame.tank();
    if (!(released(irr::KEY_RETURN) && !tank) && !bindingReleased(kChangeTank))
        return;
    if (tank)
    {
        // The server removes it; the next press opens the workshop.
        sendPlayerRequest(network(), frame.player, buildDeleteTank(static_cast<uint32_t>(frame.player.getId())));
        return;
    }
    if (view)
        view->fadeIn(kWorkshopFadeMs);
    if (frame.hud)
        frame.hud->hide();
    userInterface->menu().showMenu(kMenuTankWorkshop);
    if (soundController)
    {
        soundController->playMusic(ISoundController::hangarMusic);
        soundController->setSoundVolume(0); // the effects fall silent in the workshop
    }
}

// ---- playing: cameras, chat and the HUD's keys ----

void InputController::spectatorButtons()
{
    if (mouseLeft == kPressed)
        view->getCameraDirector().switchPlayer(true);
    else if (mouseRight == kPressed)
        view->getCameraDirector().switchPlayer(false);
}

// While the chat box is open only Return acts: it sends the line by the box's mode.
void InputController::sendChat(const Frame& frame)
{
    if (!released(irr::KEY_RETURN))
        return;
    const HUD::ChatEntry entry = frame.hud->closeChat();
    if (entry.text.empty())
        return;
    const std::string text(entry.text.c_str());
    if (entry.mode == 1)
        sendPlayerRequest(network(), frame.player, buildChat(text));
    else if (entry.mode == 2)
        sendPlayerRequest(network(), frame.player, buildTeamChat(text));
}

void InputController::inputKeys(const Frame& frame)
{
    HUD* hud = frame.hud;
    if (frame.world.isActive())
        changeTank(frame);
    if (hud && bindingReleased(kToggleHud))
    {
        if (hud->isVisible())
            hud->hide();
        else
            hud->show();
    }
    if (hud && bindingReleased(kTextAreaSize))
        hud->toggleTextAreaSize();
    if (hud && bindingReleased(kDamageBox))
        hud->swapTabs();
    if (view && bindingReleased(kChangeCamera))
        view->getCameraDirector().changeCamera();
    if (view && bindingReleased(kProjectileCamera))
    {
        // Mode 5 as the previous mode makes every new shot take the camera: the key
        // switches that off, or else follows the shots from now on.
        if (view->getCameraDirector().getPreviousCameraMode() == kCameraProjectile)
            view->getCameraDirector().setPreviousCameraMode(kCameraFree);
        else
            view->getCameraDirector().enterProjectileCamera();
    }
    if (hud && frame.world.isActive())
    {
        if (bindingDown(kStats))
            hud->setScoreTableVisible(true);
        else if (bindingReleased(kStats))
            hud->setScoreTableVisible(false);
    }
    chatKeys(frame);
}

void InputController::chatKeys(const Frame& frame)
{
    if (bindingReleased(kChat))
        openChat(frame, 1);
    if (bindingReleased(kTeamChat) && frame.player.getTeam())
        openChat(frame, 2);
}

void InputController::openChat(const Frame& frame, irr::s32 mode)
{
    if (frame.hud)
        frame.hud->openChat(mode);
    stopTank(frame.tank());
}
