#include "ui/menus/TankWorkshopMenu.h"

#include "core/Globals.h"
#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "scene/TankAnimator.h"
#include "world/TankWorkshop.h"

#include <IAnimatedMeshSceneNode.h>
#include <IBillboardSceneNode.h>
#include <IBoneSceneNode.h>
#include <IGUIEnvironment.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

namespace
{
const char* const kInfoFont = "./media/fonts/stencil.xml";
const char* const kHeadLightTexture = "./media/textures/particles/particlewhite.bmp";

irr::u32 withinList(irr::u32 index, irr::u32 count)
{
    return index < count ? index : 0;
}
} // namespace

TankWorkshopMenu::TankWorkshopMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
    : IMenuView(parent, environment)
{
    infoFont = environment->getFont(kInfoFont);
    selection = readStoredSelection();
    const irr::core::dimension2du screen = environment->getVideoDriver()->getScreenSize();
    screenW = static_cast<irr::s32>(screen.Width);
    screenH = static_cast<irr::s32>(screen.Height);
    if (gSceneManager)
        sceneManager = adoptRef(gSceneManager->createNewSceneManager(false));
    if (sceneManager)
    {
        createCamera();
        createScene();
    }
    else
    {
        Logger::getInstance().log(1, "The tank workshop has no scene manager: the hangar stays empty");
    }
    createTextAreas();
    createRandomTankButton();
    createNextButton();
    createPreviousButton();
    createUpButton();
    createDownButton();
    createCreateTankButton();
    createCamouflageButtons();
    createTitleImage();
}

// The widgets go with the element; the scene (and with it every node) and the drive go with
// the two references. A device restart builds a new menu.
TankWorkshopMenu::~TankWorkshopMenu() = default;

TankPartIndices TankWorkshopMenu::readStoredSelection()
{
    TankPartIndices stored;
    if (ScopedSettings settings; settings)
    {
        stored.armor = getValueAsUInt(*settings, Setting::kArmor);
        stored.platform = getValueAsUInt(*settings, Setting::kPlatform);
        stored.turret = getValueAsUInt(*settings, Setting::kTurret);
        stored.primaryWeapon = getValueAsUInt(*settings, Setting::kPrimaryWeapon);
        stored.secondaryWeapon = getValueAsUInt(*settings, Setting::kSecondaryWeapon);
        stored.kit = getValueAsUInt(*settings, Setting::kKit);
        stored.camouflage = getValueAsUInt(*settings, Setting::kCamouflage);
    }
    // Each against its own list: the turret and its gun are checked separately.
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    stored.armor = withinList(stored.armor, catalogue.getArmorCount());
    stored.platform = withinList(stored.platform, catalogue.getPlatformCount());
    stored.turret = withinList(stored.turret, catalogue.getTurretCount());
    stored.primaryWeapon = withinList(stored.primaryWeapon, catalogue.getPrimaryWeaponCount());
    stored.secondaryWeapon = withinList(stored.secondaryWeapon, catalogue.getSecondaryWeaponCount());
    stored.kit = withinList(stored.kit, catalogue.getKitCount());
    stored.camouflage = withinList(stored.camouflage, TankWorkshop::CAMOUFLAGE_COUNT);
    return stored;
}

irr::f32 TankWorkshopMenu::cameraAspect(irr::u32 width, irr::u32 height)
{
    const irr::f32 narrowest = 4.f / 3.f;
    const irr::f32 widest = 16.f / 9.f;
    if (height == 0)
        return narrowest;
    const irr::f32 aspect = static_cast<irr::f32>(width) / static_cast<irr::f32>(height);
    return aspect < narrowest ? narrowest : (aspect > widest ? widest : aspect);
}

void TankWorkshopMenu::previewScales(irr::u32 platform, irr::u32 armor, irr::f32& platformScale, irr::f32& armorScale)
{
    platformScale = 1.f;
    if (armor <= 2)
    {
        const irr::f32 byArmor[3] = {0.95f, 1.01f, 1.08f};
        if (platform != 2)
            platformScale = byArmor[armor];
        else if (armor < 2)
            platformScale = 0.9f;
    }
    armorScale = 1.f / platformScale;
}

void TankWorkshopMenu::setAssemblyAnimator(irr::scene::TankAnimator* animator)
{
    assemblyAnimator = shareRef(animator);
}

bool TankWorkshopMenu::isAssembling() const
{
    irr::scene::ISceneNode* tank = findNode("WORKSHOP_TANK");
    if (!tank || !assemblyAnimator)
        return false;
    for (irr::scene::ISceneNodeAnimator* animator : tank->getAnimators())
        if (animator == assemblyAnimator.get())
            return true;
    return false;
}

void TankWorkshopMenu::startAssembly()
{
    irr::scene::ISceneNode* tank = findNode("WORKSHOP_TANK");
    if (!tank)
        return;
    const irr::core::stringc armorName = irr::core::stringc("ARMOR_") + irr::core::stringc(selection.armor);
    irr::scene::ISceneNode* armor = findNode(armorName.c_str(), tank);
    if (armor && armor->getType() == irr::scene::ESNT_ANIMATED_MESH)
    {
        auto* armorMesh = static_cast<irr::scene::IAnimatedMeshSceneNode*>(armor);
        const char* joints[2] = {"left_light", "right_light"};
        const char* names[2] = {"left_front_light_sprite", "right_front_light_sprite"};
        irr::video::ITexture* light = sceneManager->getVideoDriver()->getTexture(kHeadLightTexture);
        for (int side = 0; side < 2; ++side)
        {
            irr::scene::IBoneSceneNode* joint = armorMesh->getJointNode(joints[side]);
            if (!joint)
                continue;
            irr::scene::IBillboardSceneNode* sprite = sceneManager->addBillboardSceneNode(
                joint, irr::core::dimension2df(0.8f, 0.55f), irr::core::vector3df(0, 0, 0), -1);
            if (!sprite)
                continue;
            sprite->setMaterialFlag(irr::video::EMF_LIGHTING, false);
            sprite->setMaterialType(irr::video::EMT_TRANSPARENT_ADD_COLOR);
            sprite->setMaterialTexture(0, light);
            sprite->setName(names[side]);
        }
    }
    hide();
    if (assemblyAnimator)
    {
        assemblyAnimator->restart();
        assemblyAnimator->setPlatformIndex(selection.platform);
        assemblyAnimator->setTurretIndex(selection.turret);
        tank->addAnimator(assemblyAnimator.get());
    }
}

irr::scene::ISceneNode* TankWorkshopMenu::findNode(const char* name, irr::scene::ISceneNode* start) const
{
    return sceneManager ? sceneManager->getSceneNodeFromName(name, start) : nullptr;
}
