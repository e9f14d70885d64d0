/*
 * Sets up a null-driver Irrlicht device of kWidth x kHeight, points the Config singleton at a
 * settings file in the fixture's temporary folder with defaults for that desktop mode, and wires
 * the menus over the fixture's World, View and Controller with the recording sound controller. The
 * helpers reach the workshop through the View's menu and its scene manager. Settings helpers write
 * through ScopedSettings and save, so a later visit of the workshop reads what was stored.
 */
#include "WorkshopFixture.h"
#include "MenuWiring.h"

#include "support/TankParts.h"

#include "core/Config.h"
#include "core/DefaultSettings.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "ui/menus/Menu.h"
#include "ui/menus/TankWorkshopMenu.h"

#include <filesystem>

void WorkshopFixture::SetUp()
{
    // The temporary folder holds the settings; the media are in the run folder.
    std::filesystem::current_path(BRAKMOR_RUN_DIR);
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_ERROR;
    parameters.WindowSize = irr::core::dimension2du(kWidth, kHeight);
    device = irr::createDeviceEx(parameters);
    // A null device makes the assertion return from SetUp, which is why TearDown checks device
    // before dropping it.
    ASSERT_NE(device, nullptr);
    // The file name is set before the defaults are applied, so every later save lands in the
    // temporary folder rather than the run folder chosen above.
    Config::setFileName(tempDir.file("client.ini").c_str());
    Config::getInstance()->setDefaults(createDefaultSettingsDocument(DesktopMode{kWidth, kHeight, 32}));
    menuController = wireMenus(device, world, view, controller);
    menuController->setSoundController(&sounds);
}

void WorkshopFixture::TearDown()
{
    // The objects wired to the device go first and the Config singleton after them; the device is
    // dropped last.
    controller.reset();
    view.cleanup();
    world.reset();
    Config::destroyInstance();
    if (device)
        device->drop();
}

void WorkshopFixture::storeSelection(const TankPartIndices& stored)
{
    // ASSERT_TRUE returns from this helper early when the settings cannot be opened, leaving the
    // file as it was.
    ScopedSettings settings;
    ASSERT_TRUE(settings);
    setValueAsUInt(*settings, Setting::kArmor, stored.armor);
    setValueAsUInt(*settings, Setting::kPlatform, stored.platform);
    setValueAsUInt(*settings, Setting::kTurret, stored.turret);
    setValueAsUInt(*settings, Setting::kPrimaryWeapon, stored.primaryWeapon);
    setValueAsUInt(*settings, Setting::kSecondaryWeapon, stored.secondaryWeapon);
    setValueAsUInt(*settings, Setting::kKit, stored.kit);
    setValueAsUInt(*settings, Setting::kCamouflage, stored.camouflage);
    // Without the save the values stay in memory only and the workshop would read the previous
    // selection.
    settings->save();
}

TankWorkshopMenu& WorkshopFixture::workshop() const
{
    return *view.getMenu()->getTankWorkshopMenu();
}

irr::scene::ISceneManager& WorkshopFixture::hangar() const
{
    return *workshop().getSceneManager();
}

irr::scene::ISceneNode* WorkshopFixture::node(const char* name, irr::scene::ISceneNode* start) const
{
    return hangar().getSceneNodeFromName(name, start);
}

void WorkshopFixture::showWorkshop()
{
    view.getMenu()->showMenu(kMenuTankWorkshop);
}

void WorkshopFixture::select(const TankPartIndices& chosen)
{
    // Setting the parts alone does not change the shown scene; refresh rebuilds it for the new
    // selection.
    workshop().setSelectedParts(chosen);
    workshop().refresh();
}

TankPartIndices parts(irr::u32 platform, irr::u32 armor, irr::u32 turret, irr::u32 secondary, irr::u32 kit,
                      irr::u32 camouflage)
{
    // Forwards the arguments in the same order, so the platform comes first and the armor second.
    return tankParts(platform, armor, turret, secondary, kit, camouflage);
}
