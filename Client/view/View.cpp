/*
 * Builds and runs the View. The constructor makes the camera director, weather, lighting and match
 * effects. init() takes the lent device's GUI, driver and scene manager, adds the fader, tint, HUD
 * and menus, then hands the device to the parts. cleanup() takes these down again. render() draws
 * either the workshop hangar or the match scene each frame, then the tint and the GUI. Video
 * detail is read into one struct that the parts read.
 */
#include "view/View.h"

#include "core/EngineRef.h"
#include "core/IrrIni.h"
#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "core/TexturesWithoutMipMaps.h"
#include "ui/hud/HUD.h"
#include "ui/menus/Menu.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "view/CameraDirector.h"
#include "view/Lighting.h"
#include "view/MatchEffects.h"
#include "view/ScreenTint.h"
#include "view/Weather.h"

#include <ICameraSceneNode.h>
#include <IGUIEnvironment.h>
#include <IGUIInOutFader.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

namespace
{
const irr::video::SColor kNightVisionTint(0x46005000);
const irr::video::SColor kUnderWaterTint(0x961E3C32);

void readVideoDetail(const irr::io::IrrIni& document, VideoDetail& detail)
{
    detail.decalLevel = getValueAsUInt(document, Setting::kDecalLevel);
    detail.particleEffectsLevel = getValueAsUInt(document, Setting::kParticleEffectsLevel);
    detail.stencil = getValueAsBool(document, Setting::kStencil);
    detail.postProcess = getValueAsBool(document, Setting::kPostprocessEffects) ? 2 : 0;
}

// Night vision greens the screen; under water wins over it.
void tintScreen(ScreenTint& tint, bool nightVision, const irr::scene::ICameraSceneNode* camera,
                const irr::core::aabbox3df& waterBox)
{
    if (nightVision)
        tint.setTint(kNightVisionTint);
    // The camera may still be null before the director made one; then only night vision can tint.
    if (camera && waterBox.isPointInside(camera->getAbsolutePosition()))
        tint.setTint(kUnderWaterTint);
}
} // namespace

// Members are initialised in declaration order, and each later part takes references to earlier
// ones: weather needs the director, lighting the weather, and effects all three. Reordering the
// declarations in View.h would hand out references to unbuilt objects. The lambdas capture this
// and reach weather and lighting only when the director calls them.
View::View()
    // The parts are made before any of their listeners can run.
    : cameraDirector(std::make_unique<CameraDirector>(
          userInterface, [this] { weather->forgetSun(); }, [this] { lighting->invalidateBumpLights(); })),
      weather(std::make_unique<Weather>(*cameraDirector)),
      lighting(std::make_unique<Lighting>(userInterface, *weather, detail)),
      effects(std::make_unique<MatchEffects>(
          EffectSurroundings{*cameraDirector, *weather, detail, lighting->getVegetationCallback()}))
{
}

// The GUI objects and the parts' engine objects were released by cleanup() while the
// device existed.
View::~View() = default;

void View::setWorld(World* value)
{
    world = value;
    cameraDirector->setWorld(value);
    weather->setWorld(value);
    lighting->setWorld(value);
    effects->setWorld(value);
}

void View::handDeviceToParts()
{
    cameraDirector->useDevice(sceneManager, driver);
    weather->useDevice(sceneManager, driver);
    lighting->useDevice(sceneManager, driver);
    effects->useDevice(lease.device, fader, lease.particleBuffers);
}

void View::init(const DeviceLease& device)
{
    lease = device;
    // Without a device the View stays unbuilt: gui, driver and sceneManager remain null, so
    // render() returns at once.
    if (!lease.device)
        return;
    gui = lease.device->getGUIEnvironment();
    driver = lease.device->getVideoDriver();
    sceneManager = lease.device->getSceneManager();
    // Created first, so drawn below everything else; the tint lies right above it.
    fader = gui->addInOutFader(nullptr, nullptr, -1);
    tint = keptByParent(new ScreenTint(gui));
    {
        // Their pictures are drawn in 2D only (the workshop's hangar is built later).
        const TexturesWithoutMipMaps drawnIn2d(driver);
        hud = keptByParent(new HUD(this, world, gui));
        hud->setVisible(false);
        menu = keptByParent(new Menu(this, gui));
    }
    // attachUserInterface dereferences menu and hud, so it must follow their creation; the parts
    // get the device only after that.
    attachUserInterface();
    handDeviceToParts();

    cameraDirector->start();
    effects->createManagers();
    loadVideoSettings();
    menu->showMenu(kMenuStart);
}

void View::cleanup()
{
    Logger& logger = Logger::getInstance();
    logger.log(0, "View::cleanup()");
    // Detached first, so the user interface stops reaching the menu and HUD before they are
    // removed.
    userInterface.detach();
    weather->forgetSun();
    cameraDirector->releaseCamera();

    logger.log(0, "Menu cleanup..");
    // The null checks let cleanup() run when init() found no device and built none of these.
    if (menu)
        menu->remove();
    // Nulled so that render() and getWorkshopSceneManager() no longer reach the removed menu.
    menu = nullptr;
    logger.log(0, "Menu cleanup DONE");

    logger.log(0, "HUD cleanup..");
    if (hud)
        hud->remove();
    hud = nullptr;
    logger.log(0, "HUD cleanup DONE");

    logger.log(0, "Managers cleanup..");
    effects->releaseManagers();
    logger.log(0, "Managers cleanup DONE");
    if (tint)
        tint->remove();
    tint = nullptr;
    if (fader)
        fader->remove();
    fader = nullptr;
    logger.log(0, "View::cleanup() DONE");
}

void View::loadVideoSettings(irr::io::IrrIni* document)
{
    Logger::getInstance().log(0, "Loading video settings");
    // An open document is read directly. Otherwise ScopedSettings opens the settings file for this
    // call, and a failed open logs at level 1 and leaves detail as it was.
    if (document)
    {
        readVideoDetail(*document, detail);
        return;
    }
    ScopedSettings settings;
    if (!settings)
    {
        Logger::getInstance().log(1, "No settings to read the video settings from");
        return;
    }
    readVideoDetail(*settings, detail);
}

void View::render()
{
    // Before init() or after a failed restart there is nothing to draw into.
    if (!driver || !gui)
        return;
    weather->updateSunOcclusion();
    driver->beginScene(true, true, irr::video::SColor(0x00000000));
    if (menu && menu->getCurrentMenuId() == kMenuTankWorkshop)
    {
        // The hangar replaces the match scene while the workshop is shown.
        if (irr::scene::ISceneManager* workshop = getWorkshopSceneManager())
        {
            workshop->drawAll();
            lighting->updateBumpLights(workshop, false);
        }
    }
    else if (sceneManager)
    {
        cameraDirector->drawScene(sceneManager);
        lighting->updateBumpLights(sceneManager, true);
        // Tank effects run only on this branch, after the match scene is drawn, so they pause
        // while the workshop is shown.
        effects->updateTankEffects();
    }
    if (tint)
        tintScreen(*tint, lighting->getNightVision(), cameraDirector->getCamera(), weather->getWaterBox());
    gui->drawAll();
    // Written after the GUI is drawn and before endScene presents the frame, so the picture
    // includes the HUD and menus.
    if (screenshots.writeIfRequested(*lease.device))
        userInterface.messages().screenshotTaken();
    driver->endScene();
}

void View::attachUserInterface()
{
    UserInterface::Parts parts = menu->getUserInterfaceParts();
    parts.hud = hud;
    parts.messages = &hud->getMessages();
    parts.chat = &hud->getChat();
    parts.camera = cameraDirector.get();
    parts.effects = effects.get();
    parts.scenery = this;
    userInterface.attach(parts);
}

irr::scene::ICameraSceneNode* View::getCamera() const
{
    return cameraDirector->getCamera();
}

void View::addWeatherEffect()
{
    weather->addWeatherEffect();
}

void View::fixSceneBumpMaps()
{
    lighting->fixBumpMaps(sceneManager);
}

void View::fixWorkshopBumpMaps()
{
    lighting->fixBumpMaps(getWorkshopSceneManager());
}

void View::applyWindShader()
{
    lighting->applyWindShader();
}

void View::setNightVision(bool on)
{
    // Only a real switch blinks: a death turns night vision off whether it was on or not,
    // and a blink there would replace the red flash of the hit that killed the tank.
    if (fader && on != lighting->getNightVision())
    {
        // Black at once, clearing over half a second.
        fader->setColor(irr::video::SColor(0x00000000), irr::video::SColor(0xFF000000));
        fader->fadeOut(500);
    }
    lighting->setNightVision(on);
}

bool View::isNightVisionOn() const
{
    return lighting->getNightVision();
}

void View::fadeIn(irr::u32 durationMs)
{
    // Before init() or after cleanup() there is no fader, and the call does nothing.
    if (fader)
        fader->fadeIn(durationMs);
}

irr::scene::ISceneManager* View::getWorkshopSceneManager() const
{
    // Null when there is no menu or it has no workshop menu; render() then draws no scene.
    TankWorkshopMenu* workshop = menu ? menu->getTankWorkshopMenu() : nullptr;
    return workshop ? workshop->getSceneManager() : nullptr;
}
