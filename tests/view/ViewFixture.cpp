/*
 * Builds the View the way the program does, on a device from makeDevice that is lent to it through
 * lendDevice, and gives it its own World. SetUp points Config at a per-test settings file filled
 * with defaults and then calls startView. TearDown calls stopView, destroys the Config instance
 * and deletes the file. The helpers build level-of-detail tanks, add players that own them to the
 * World, and name the animators attached to the View's camera.
 */
#include "ViewFixture.h"

#include "support/TankParts.h"

#include "core/Config.h"
#include "core/DefaultSettings.h"
#include "view/CameraDirector.h"
#include "view/FirstPersonCameraAnimator.h"
#include "view/ObserverCameraAnimator.h"
#include "view/ProjectileCameraAnimator.h"
#include "view/ThirdPersonCameraAnimator.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/TankBuilder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace
{
// Combined with the process id, this gives each SetUp in a process its own settings file, e.g.
// view-test-1234-0.ini and then view-test-1234-1.ini. It is atomic so that concurrent increments
// cannot hand out the same number.
std::atomic<int> settingsCounter{0};
}

void ViewFixture::SetUp()
{
    settingsPath = std::filesystem::temp_directory_path() /
                   ("view-test-" + std::to_string(getpid()) + "-" + std::to_string(settingsCounter++) + ".ini");
    Config::setFileName(settingsPath.c_str());
    // The defaults are written before the device and the View exist, so View::init reads a
    // complete settings document.
    Config::getInstance()->setDefaults(createDefaultSettingsDocument(DesktopMode{1280, 720, 24}));
    irr::IrrlichtDevice* made = makeDevice();
    ASSERT_NE(made, nullptr);
    startView(made);
}

irr::IrrlichtDevice* ViewFixture::makeDevice()
{
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.WindowSize = screenSize;
    parameters.LoggingLevel = irr::ELL_ERROR;
    return irr::createDeviceEx(parameters);
}

void ViewFixture::startView(irr::IrrlichtDevice* newDevice)
{
    device = newDevice;
    driver = device->getVideoDriver();
    smgr = device->getSceneManager();
    // The same lease goes to the World, which takes its caches, and to View::init, so both work
    // against one device and one set of caches.
    const DeviceLease lease = lendDevice(device);
    world = std::make_unique<World>(device, lease.caches);
    view = std::make_unique<View>();
    view->setWorld(world.get());
    view->init(lease);
}

void ViewFixture::stopView()
{
    // Without a device there is nothing to stop, so a test that already called stopView leaves
    // TearDown nothing to do here.
    if (!device)
        return;
    // The teardown runs in this order: the View cleans up while the scene still holds its nodes,
    // the scene is cleared, the View goes before the World it points to, and the device is dropped
    // last because both used it.
    view->cleanup();
    smgr->clear();
    view.reset();
    world.reset();
    device->drop();
    device = nullptr;
}

void ViewFixture::TearDown()
{
    stopView();
    Config::destroyInstance();
    std::filesystem::remove(settingsPath);
}

std::unique_ptr<Tank> ViewFixture::buildTank(const TankPartIndices& parts)
{
    TankBuilder builder(smgr, world->getCollisionModels());
    builder.setPhysicsWorld(world->getPhysicsWorld());
    builder.setUseLevelOfDetail(true); // as every match tank is built
    return builder.build(parts);
}

TankPartIndices ViewFixture::indices(irr::u32 platform, irr::u32 armor, irr::u32 turret, irr::u32 secondary,
                                     irr::u32 camouflage)
{
    return tankParts(platform, armor, turret, secondary, 0, camouflage);
}

Player* ViewFixture::addPlayerWithTank(irr::s32 id, const TankPartIndices& parts)
{
    auto player = std::make_unique<Player>();
    player->setId(id);
    player->setName(("player" + std::to_string(id)).c_str());
    player->setTank(buildTank(parts));
    return world->addPlayer(std::move(player));
}

std::vector<std::string> ViewFixture::attachedAnimators() const
{
    std::vector<std::string> names;
    irr::scene::ICameraSceneNode* camera = view->getCamera();
    if (!camera)
        return names;
    // Each animator is compared by pointer with the director's five animators. An unmatched
    // fly-straight animator counts as the kill camera, and anything else counts as other.
    for (irr::scene::ISceneNodeAnimator* animator : camera->getAnimators())
    {
        if (animator == view->getCameraDirector().getFreeCameraAnimator())
            names.push_back("free");
        else if (animator == view->getCameraDirector().getFirstPersonAnimator())
            names.push_back("first");
        else if (animator == view->getCameraDirector().getThirdPersonAnimator())
            names.push_back("third");
        else if (animator == view->getCameraDirector().getSpectatorAnimator())
            names.push_back("spectator");
        else if (animator == view->getCameraDirector().getProjectileAnimator())
            names.push_back("projectile");
        else if (animator->getType() == irr::scene::ESNAT_FLY_STRAIGHT)
            names.push_back("kill");
        else
            names.push_back("other");
    }
    // Sorting makes the result independent of the order in which the animators were attached.
    std::sort(names.begin(), names.end());
    return names;
}
