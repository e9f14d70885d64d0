#include "view/View.h"

#include "core/EngineRef.h"
#include "core/Globals.h"
#include "core/IrrIni.h"
#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "ui/hud/HUD.h"
#include "ui/menus/Menu.h"
#include "view/BumpShaderCallback.h"
#include "view/DecalManager.h"
#include "view/FirstPersonCameraAnimator.h"
#include "view/ObserverCameraAnimator.h"
#include "view/ProjectileCameraAnimator.h"
#include "view/ScreenTint.h"
#include "view/ThirdPersonCameraAnimator.h"
#include "view/VegetationShaderCallback.h"
#include "view/particles/ParticleManager.h"

#include <EMaterialTypes.h>
#include <ICameraSceneNode.h>
#include <IGUIEnvironment.h>
#include <IGUIInOutFader.h>
#include <ISceneManager.h>
#include <ISceneNodeAnimatorCameraFPS.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

View::View()
    : bumpCallback(adoptRef(new BumpShaderCallback())), vegetationCallback(adoptRef(new VegetationShaderCallback())),
      bumpMaterial(irr::video::EMT_NORMAL_MAP_SOLID), windOpaqueMaterial(irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF),
      windBlendedMaterial(irr::video::EMT_ONETEXTURE_BLEND)
{
}

// The GUI objects and animators were released by cleanup() while the device existed; the
// shader materials that still hold the callbacks hold their own references.
View::~View() = default;

void View::init()
{
    if (!gDevice)
        return;
    gui = gDevice->getGUIEnvironment();
    driver = gDevice->getVideoDriver();
    sceneManager = gDevice->getSceneManager();
    // Created first, so drawn below everything else; the tint lies right above it.
    fader = gui->addInOutFader(nullptr, nullptr, -1);
    tint = keptByParent(new ScreenTint(gui));
    hud = keptByParent(new HUD(this, world, gui));
    hud->setVisible(false);
    menu = keptByParent(new Menu(this, gui));
    attachUserInterface();

    createCamera();
    cameraMode = kCameraNone;
    if (camera)
        sceneManager->setActiveCamera(camera.get());
    createEffectManagers();
    // A device of this View starts without shader materials of ours.
    bumpMaterial = irr::video::EMT_NORMAL_MAP_SOLID;
    windOpaqueMaterial = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    windBlendedMaterial = irr::video::EMT_ONETEXTURE_BLEND;
    windMaterialsCompiled = false;
    compileBumpShader();
    loadVideoSettings();
    menu->showMenu(kMenuStart);
}

void View::cleanup()
{
    Logger& logger = Logger::getInstance();
    logger.log(0, "View::cleanup()");
    userInterface.detach();
    forgetSun();
    releaseCamera();

    logger.log(0, "Menu cleanup..");
    if (menu)
        menu->remove();
    menu = nullptr;
    logger.log(0, "Menu cleanup DONE");

    logger.log(0, "HUD cleanup..");
    if (hud)
        hud->remove();
    hud = nullptr;
    logger.log(0, "HUD cleanup DONE");

    logger.log(0, "Managers cleanup..");
    releaseEffectManagers();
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
    if (document)
    {
        readVideoSettings(*document);
        return;
    }
    ScopedSettings settings;
    if (!settings)
    {
        Logger::getInstance().log(1, "No settings to read the video settings from");
        return;
    }
    readVideoSettings(*settings);
}

void View::readVideoSettings(const irr::io::IrrIni& document)
{
    decalLevel = getValueAsUInt(document, Setting::kDecalLevel);
    particleEffectsLevel = getValueAsUInt(document, Setting::kParticleEffectsLevel);
    stencil = getValueAsBool(document, Setting::kStencil);
    postProcess = getValueAsBool(document, Setting::kPostprocessEffects) ? 2 : 0;
}

void View::render()
{
    if (!driver || !gui)
        return;
    updateSunOcclusion();
    driver->beginScene(true, true, irr::video::SColor(0x00000000));
    if (menu && menu->getCurrentMenuId() == kMenuTankWorkshop)
    {
        // The hangar replaces the match scene while the workshop is shown.
        if (irr::scene::ISceneManager* workshop = getWorkshopSceneManager())
        {
            workshop->drawAll();
            updateBumpLights(workshop, false);
        }
    }
    else if (sceneManager)
    {
        drawMainScene();
        updateBumpLights(sceneManager, true);
        updateTankEffects();
    }
    drawScreenTint();
    gui->drawAll();
    if (screenshotRequested)
        writeScreenshot();
    driver->endScene();
    if (restartRequested)
        restartDevice();
}

void View::attachUserInterface()
{
    UserInterface::Parts parts = menu->getUserInterfaceParts();
    parts.hud = hud;
    parts.camera = this;
    parts.effects = this;
    parts.scenery = this;
    userInterface.attach(parts);
}
