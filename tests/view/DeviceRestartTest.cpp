// The View's device restart and screenshot on an OpenGL window (the test runs in its own
// Xvfb): the server rows survive, the user interface is new, a restart asked for inside a
// frame waits for the frame loop's end of frame, a failed creation ends cleanly, and the
// screenshot key writes the frame.
#include "OpenGlViewFixture.h"

#include "support/LogCapture.h"

#include "core/Globals.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/CustomSceneNodeFactory.h"
#include "ui/menus/Menu.h"

#include <filesystem>

namespace
{
class DeviceRestartTest : public OpenGlViewFixture
{
protected:
    // The new device replaces the old one in the fixture; the caller keeps the old one
    // alive to ask it who else still holds it.
    void adoptNewDevice()
    {
        device = gDevice;
        if (device)
        {
            driver = device->getVideoDriver();
            smgr = device->getSceneManager();
        }
    }
    View::DeviceMaker openGlMaker()
    {
        return
            [this](irr::io::IrrIni*, irr::IEventReceiver* receiver) { createGlobalOpenGlDevice(screenSize, receiver); };
    }
};

TEST_F(DeviceRestartTest, ARestartKeepsTheServerRowsAndBuildsANewUserInterface)
{
    IServerListWindow& list = view->getUserInterface().serverListWindow();
    const irr::s32 queried = list.addServer(20010, "Valley", "127.0.0.1");
    list.setServerPlayers(queried, 5, 16);
    list.setServerMap(queried, "valley");
    list.addServer(20011, "", "10.0.0.2"); // added by hand, never answered
    int listened = 0;
    view->setDeviceMaker(openGlMaker());
    view->setRestartListener([&listened] { ++listened; });
    const Menu* oldMenu = view->getMenu();
    irr::IrrlichtDevice* old = device;
    old->grab();

    LogCapture log;
    view->requestDeviceRestart();
    view->render();
    view->restartDeviceIfRequested();
    adoptNewDevice();
    ASSERT_NE(gDevice, nullptr);
    // The vegetation catalogue borrowed the old device's meshes: it is read again.
    EXPECT_TRUE(log.contains("Preloading available vegetation..")) << log.text();
    EXPECT_FALSE(view->isRestartRequested());
    EXPECT_EQ(listened, 1);
    EXPECT_NE(view->getMenu(), nullptr);
    EXPECT_NE(view->getMenu(), oldMenu);
    EXPECT_EQ(view->getGuiEnvironment(), gDevice->getGUIEnvironment());
    std::vector<ServerListEntry*> rows = view->getUserInterface().serverListWindow().getServers();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[0]->name.c_str(), "Valley");
    EXPECT_EQ(rows[0]->maxPlayers, 16);
    EXPECT_STREQ(rows[0]->mapName.c_str(), "valley");
    EXPECT_STREQ(rows[1]->host.c_str(), "10.0.0.2");
    EXPECT_EQ(rows[1]->state, kServerAnswered);
    // Nothing but this test holds the old device: closed, it ends with its window. The
    // World's physics, lighting and map node factory live on the new one.
    EXPECT_EQ(old->getReferenceCount(), 1);
    ASSERT_NE(world->getPhysicsWorld(), nullptr);
    EXPECT_EQ(world->getPhysicsWorld()->getDevice(), gDevice);
    EXPECT_EQ(world->getDevice(), gDevice);
    irr::scene::ISceneManager* scene = gDevice->getSceneManager();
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

// A packet handler draws frames itself while a map loads (the scenery's render()). A restart
// asked for meanwhile must wait for the frame loop's end of frame: done inside the handler's
// frame, it would pull the device, the menus and the parts from under the handler.
TEST_F(DeviceRestartTest, ARestartAskedForInsideAHandlerWaitsForTheEndOfTheFrame)
{
    view->setDeviceMaker(openGlMaker());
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
    EXPECT_EQ(gDevice, old);
    EXPECT_EQ(ui.getGeneration(), generation) << "the handler's user interface was rebuilt under it";
    EXPECT_EQ(view->getMenu(), oldMenu);
    EXPECT_EQ(&ui.loadingMenu(), loadingMenu);
    EXPECT_EQ(view->getCamera(), oldCamera);

    view->restartDeviceIfRequested();
    adoptNewDevice();
    ASSERT_NE(gDevice, nullptr);
    EXPECT_NE(gDevice, old);
    EXPECT_FALSE(view->isRestartRequested());
    EXPECT_GT(ui.getGeneration(), generation);
    EXPECT_NE(view->getMenu(), oldMenu);
    EXPECT_EQ(view->getGuiEnvironment(), gDevice->getGUIEnvironment());
    EXPECT_EQ(&ui.camera(), cameras) << "the parts live as long as the View";
    ASSERT_NE(view->getCamera(), nullptr);
    EXPECT_EQ(view->getCamera()->getSceneManager(), gDevice->getSceneManager());
    EXPECT_EQ(gDevice->getSceneManager()->getActiveCamera(), view->getCamera());

    // Nothing more asked for: the next frame's end leaves the new device alone.
    irr::IrrlichtDevice* current = gDevice;
    const irr::u32 rebuilt = ui.getGeneration();
    frames(2);
    view->restartDeviceIfRequested();
    EXPECT_EQ(gDevice, current);
    EXPECT_EQ(ui.getGeneration(), rebuilt);
    stopView();
    old->drop();
}

TEST_F(DeviceRestartTest, AFailedCreationLeavesNoDeviceAndSaysSo)
{
    view->setDeviceMaker([](irr::io::IrrIni*, irr::IEventReceiver*) {});
    irr::IrrlichtDevice* old = device;
    old->grab();
    LogCapture log;
    view->requestDeviceRestart();
    view->render();
    view->restartDeviceIfRequested();
    EXPECT_EQ(gDevice, nullptr);
    EXPECT_TRUE(log.contains("Could not create device"));
    view->render(); // a frame without a device does nothing
    view->cleanup();
    view.reset();
    world.reset();
    device = nullptr; // nothing but the old device is left to clean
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
