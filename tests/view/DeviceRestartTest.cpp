// The View's device restart and screenshot on an OpenGL window (the test runs in its own
// Xvfb), with the device owner making every device: the server rows survive, the user
// interface is new, the old device's caches end with it, a restart asked for inside a frame
// waits for the frame loop's end of frame, a failed creation ends cleanly, and the
// screenshot key writes the frame.
#include "OpenGlViewFixture.h"

#include "support/LogCapture.h"

#include "app/DeviceOwner.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/CustomSceneNodeFactory.h"
#include "ui/menus/Menu.h"
#include "view/MatchEffects.h"
#include "view/particles/IParticleSystem.h"
#include "view/particles/ParticleManager.h"
#include "world/TankWorkshop.h"

#include <filesystem>

namespace
{
class DeviceRestartTest : public OpenGlViewFixture
{
protected:
    // The owner makes every device on an OpenGL window of the screen's size (none while
    // makeFails); the fixture holds a reference of its own to the current one, as it does
    // to the device of any view test.
    irr::IrrlichtDevice* makeDevice() override
    {
        owner = std::make_unique<DeviceOwner>([this](irr::IEventReceiver* receiver) {
            return makeFails ? CreatedDevice{} : CreatedDevice{adoptRef(createOpenGlDevice(screenSize, receiver)), 0.0};
        });
        if (!owner->open(nullptr))
            return nullptr;
        owner->getDevice()->grab();
        return owner->getDevice();
    }
    DeviceLease lendDevice(irr::IrrlichtDevice*) override { return owner->lease(); }
    // The restart as the program wires it: the owner ends the device and lends a new one.
    void wireRestart(std::function<void()> listener = nullptr)
    {
        view->setDeviceRenewal([this] { return owner->renew(); }, std::move(listener));
    }
    // The new device replaces the old one in the fixture; the caller keeps the old one
    // alive to ask it who else still holds it.
    void adoptNewDevice()
    {
        irr::IrrlichtDevice* old = device;
        device = owner->getDevice();
        if (device)
        {
            device->grab();
            driver = device->getVideoDriver();
            smgr = device->getSceneManager();
        }
        if (old)
            old->drop();
    }
    // An explosion whose nodes are removed at once: their drawers give their mesh buffers
    // back to the pool they came from.
    void explodeAndClear()
    {
        view->getMatchEffects().getParticleManager()->createExplosion(irr::core::vector3df(0.f, 0.f, 0.f),
                                                                      irr::core::vector3df(0.f, 0.f, 0.f),
                                                                      irr::core::vector3df(1.f, 1.f, 1.f));
        irr::core::array<irr::scene::ISceneNode*> systems;
        smgr->getSceneNodesFromType(irr::scene::ESNT_PSYS, systems);
        for (irr::u32 i = 0; i < systems.size(); ++i)
            systems[i]->remove();
    }

    // Goes with the fixture, after TearDown let the View and the fixture's reference go.
    std::unique_ptr<DeviceOwner> owner;
    bool makeFails = false;
};

TEST_F(DeviceRestartTest, ARestartKeepsTheServerRowsAndBuildsANewUserInterface)
{
    IServerListWindow& list = view->getUserInterface().serverListWindow();
    list.addServer(20009, "Gone", "127.0.0.1");
    list.deleteSelectedServer(); // the new row is the selected one
    const irr::s32 queried = list.addServer(20010, "Valley", "127.0.0.1");
    list.setServerPlayers(queried, 5, 16);
    list.setServerMap(queried, "valley");
    const irr::s32 byHand = list.addServer(20011, "", "10.0.0.2"); // never answered
    int listened = 0;
    wireRestart([&listened] { ++listened; });
    const Menu* oldMenu = view->getMenu();
    irr::IrrlichtDevice* old = device;
    old->grab();

    LogCapture log;
    view->requestDeviceRestart();
    view->render();
    view->restartDeviceIfRequested();
    adoptNewDevice();
    ASSERT_NE(owner->getDevice(), nullptr);
    // The vegetation catalogue borrowed the old device's meshes: it is read again.
    EXPECT_TRUE(log.contains("Preloading available vegetation..")) << log.text();
    EXPECT_FALSE(view->isRestartRequested());
    EXPECT_EQ(listened, 1);
    EXPECT_NE(view->getMenu(), nullptr);
    EXPECT_NE(view->getMenu(), oldMenu);
    EXPECT_EQ(view->getGuiEnvironment(), owner->getDevice()->getGUIEnvironment());
    std::vector<ServerListEntry*> rows = view->getUserInterface().serverListWindow().getServers();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[0]->name.c_str(), "Valley");
    EXPECT_EQ(rows[0]->maxPlayers, 16);
    EXPECT_STREQ(rows[0]->mapName.c_str(), "valley");
    EXPECT_STREQ(rows[1]->host.c_str(), "10.0.0.2");
    EXPECT_EQ(rows[1]->state, kServerAnswered);
    // Status answers on their way still find their rows, and no id is given twice.
    IServerListWindow& rebuilt = view->getUserInterface().serverListWindow();
    EXPECT_EQ(rows[0]->id, queried);
    EXPECT_EQ(rows[1]->id, byHand);
    EXPECT_EQ(rebuilt.addServer(20012, "", "10.0.0.3"), byHand + 1);
    // Nothing but this test holds the old device: closed, it ends with its window. The
    // World's physics, lighting and map node factory live on the new one.
    EXPECT_EQ(old->getReferenceCount(), 1);
    ASSERT_NE(world->getPhysicsWorld(), nullptr);
    EXPECT_EQ(world->getPhysicsWorld()->getDevice(), owner->getDevice());
    EXPECT_EQ(world->getDevice(), owner->getDevice());
    irr::scene::ISceneManager* scene = owner->getDevice()->getSceneManager();
    bool factoryRegistered = false;
    for (irr::u32 f = 0; f < scene->getRegisteredSceneNodeFactoryCount(); ++f)
        factoryRegistered =
            factoryRegistered || scene->getSceneNodeFactory(f) == world->getMapScene().getSceneNodeFactory();
    EXPECT_TRUE(factoryRegistered) << "the maps' trees and water can be made after a restart";
    EXPECT_EQ(scene->getAmbientLight().toSColor(), irr::video::SColorf(0.4f, 0.4f, 0.4f, 1.0f).toSColor());
    frames(3); // the new device draws
    stopView();
    old->drop();
}

// The caches that held the old device's meshes, buffers and shader numbers end with it: a
// model loaded on the new device comes fresh from its file and is grown once there, and
// the effects draw from the new device's buffer pool.
TEST_F(DeviceRestartTest, ARestartEndsTheOldDevicesCachesAndTheNewDeviceGetsItsOwn)
{
    wireRestart();
    const irr::core::stringc path = TankWorkshop::getInstance()->getArmor(1)->collisionModelPath;
    const DeviceLease before = owner->lease();
    EngineRef<CollisionModelStore> oldModels = shareRef(before.caches.collisionModels);
    EngineRef<irr::scene::particle::ParticleBufferPool> oldBuffers = shareRef(before.particleBuffers);
    EngineRef<ShaderMaterials> oldShaders = shareRef(before.caches.shaderMaterials);
    ASSERT_EQ(&world->getCollisionModels(), oldModels.get());
    irr::scene::IAnimatedMesh* grown = world->getCollisionModels().load(smgr, path);
    ASSERT_NE(grown, nullptr);
    const irr::core::aabbox3df grownBox = grown->getBoundingBox();
    explodeAndClear();
    const irr::u32 oldWaiting = oldBuffers->getWaitingCount();
    ASSERT_GT(oldWaiting, 0u);
    const std::size_t oldGrown = oldModels->getGrownCount();

    view->requestDeviceRestart();
    view->restartDeviceIfRequested();
    adoptNewDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(oldModels->getReferenceCount(), 1) << "the old device's collision models are gone with it";
    EXPECT_EQ(oldBuffers->getReferenceCount(), 1) << "and its particle buffers";
    EXPECT_EQ(oldShaders->getReferenceCount(), 1) << "and its shader numbers";

    const DeviceLease after = owner->lease();
    EXPECT_NE(after.caches.collisionModels, oldModels.get());
    EXPECT_NE(after.particleBuffers, oldBuffers.get());
    EXPECT_NE(after.caches.shaderMaterials, oldShaders.get());
    ASSERT_EQ(&world->getCollisionModels(), after.caches.collisionModels);
    EXPECT_EQ(&world->getShaderMaterials(), after.caches.shaderMaterials);
    for (int load = 0; load < 2; ++load)
    {
        irr::scene::IAnimatedMesh* reloaded = world->getCollisionModels().load(smgr, path);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->getBoundingBox().MinEdge, grownBox.MinEdge) << "grown exactly once, load " << load;
        EXPECT_EQ(reloaded->getBoundingBox().MaxEdge, grownBox.MaxEdge) << "grown exactly once, load " << load;
    }
    explodeAndClear();
    EXPECT_GT(after.particleBuffers->getWaitingCount(), 0u) << "the new effects draw from the new pool";
    EXPECT_EQ(oldBuffers->getWaitingCount(), oldWaiting);
    EXPECT_EQ(oldModels->getGrownCount(), oldGrown) << "the new workshop grows its models in the new store";
    stopView();
    oldModels.reset();
    oldBuffers.reset();
    oldShaders.reset();
}

// A packet handler draws frames itself while a map loads (the scenery's render()). A restart
// asked for meanwhile must wait for the frame loop's end of frame: done inside the handler's
// frame, it would pull the device, the menus and the parts from under the handler.
TEST_F(DeviceRestartTest, ARestartAskedForInsideAHandlerWaitsForTheEndOfTheFrame)
{
    wireRestart();
    irr::IrrlichtDevice* old = device;
    old->grab();
    UserInterface& ui = view->getUserInterface();
    const irr::u32 generation = ui.getGeneration();
    const Menu* oldMenu = view->getMenu();
    const ILoadingMenu* loadingMenu = &ui.loadingMenu();
    const ICameraDirector* cameras = &ui.camera();
    const irr::scene::ICameraSceneNode* oldCamera = view->getCamera();

    view->requestDeviceRestart();
    for (int frame = 0; frame < 3; ++frame)
        ui.scenery().render();
    EXPECT_TRUE(view->isRestartRequested());
    EXPECT_EQ(owner->getDevice(), old);
    EXPECT_EQ(ui.getGeneration(), generation) << "the handler's user interface was rebuilt under it";
    EXPECT_EQ(view->getMenu(), oldMenu);
    EXPECT_EQ(&ui.loadingMenu(), loadingMenu);
    EXPECT_EQ(view->getCamera(), oldCamera);

    view->restartDeviceIfRequested();
    adoptNewDevice();
    ASSERT_NE(owner->getDevice(), nullptr);
    EXPECT_NE(owner->getDevice(), old);
    EXPECT_FALSE(view->isRestartRequested());
    EXPECT_GT(ui.getGeneration(), generation);
    EXPECT_NE(view->getMenu(), oldMenu);
    EXPECT_EQ(view->getGuiEnvironment(), owner->getDevice()->getGUIEnvironment());
    EXPECT_EQ(&ui.camera(), cameras) << "the parts live as long as the View";
    ASSERT_NE(view->getCamera(), nullptr);
    EXPECT_EQ(view->getCamera()->getSceneManager(), owner->getDevice()->getSceneManager());
    EXPECT_EQ(owner->getDevice()->getSceneManager()->getActiveCamera(), view->getCamera());

    // Nothing more asked for: the next frame's end leaves the new device alone.
    irr::IrrlichtDevice* current = owner->getDevice();
    const irr::u32 rebuilt = ui.getGeneration();
    frames(2);
    view->restartDeviceIfRequested();
    EXPECT_EQ(owner->getDevice(), current);
    EXPECT_EQ(ui.getGeneration(), rebuilt);
    stopView();
    old->drop();
}

TEST_F(DeviceRestartTest, AFailedCreationLeavesNoDeviceAndSaysSo)
{
    wireRestart();
    makeFails = true;
    irr::IrrlichtDevice* old = device;
    old->grab();
    LogCapture log;
    view->requestDeviceRestart();
    view->render();
    view->restartDeviceIfRequested();
    EXPECT_EQ(owner->getDevice(), nullptr);
    EXPECT_TRUE(log.contains("Could not create device"));
    view->render(); // a frame without a device does nothing
    view->cleanup();
    view.reset();
    world.reset();
    adoptNewDevice(); // nothing but the old device is left to clean
    old->drop();
}

TEST_F(DeviceRestartTest, TheScreenshotKeyWritesTheFrameAndSaysSoInTheChat)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
    std::filesystem::remove_all(folder);
    view->getMenu()->showMenu(kMenuStart);
    frames(2);
    view->takeScreenshot();
    frames(1);
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".jpg");
    // The start menu's picture, not the black of a front buffer read after the swap.
    irr::video::IImage* picture = driver->createImageFromFile(files[0].c_str());
    ASSERT_NE(picture, nullptr);
    int lit = 0;
    for (irr::u32 y = 0; y < picture->getDimension().Height; y += 16)
        for (irr::u32 x = 0; x < picture->getDimension().Width; x += 16)
            if (picture->getPixel(x, y).getLuminance() > 40.f)
                ++lit;
    picture->drop();
    EXPECT_GT(lit, 500) << "of 3600 samples";
    std::filesystem::remove_all(folder);
}
} // namespace
