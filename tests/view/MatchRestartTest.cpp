// A device restart between two matches, in the program's own arrangement: the device owner
// making each device, a World and the View on its OpenGL window (the test runs in its own Xvfb), the
// Controller with its network and menu controllers, and the peer's game role announcing the
// map. A map, a disconnect, a restart and a second map: whatever still pointed into the
// old device after the restart shows as a sanitizer report or a broken second map.
#include "support/LogCapture.h"
#include "support/OpenGlDeviceFixture.h"
#include "support/PeerServer.h"
#include "support/TempDir.h"

#include "app/Controller.h"
#include "app/DeviceOwner.h"
#include "app/ObjectGraph.h"
#include "core/Config.h"
#include "core/DefaultSettings.h"
#include "core/EngineRef.h"
#include "network/NetworkController.h"
#include "network/Networking.h"
#include "network/PacketTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/CCloudSceneNode.h"
#include "scene/RealisticWaterSceneNode.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuController.h"
#include "view/View.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace
{
const irr::core::dimension2du kScreen(1280, 720);

size_t countOfType(const PeerServer& peer, uint16_t type)
{
    size_t count = 0;
    for (const RecordedPacket& packet : peer.packets())
        count += packet.type == type ? 1 : 0;
    return count;
}

// The nodes of a type anywhere under the scene manager's root.
irr::u32 nodesOfType(irr::scene::ISceneManager* scene, irr::scene::ESCENE_NODE_TYPE type)
{
    irr::core::array<irr::scene::ISceneNode*> found;
    scene->getSceneNodesFromType(type, found);
    return found.size();
}

class MatchRestartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::current_path(BRAKMOR_RUN_DIR);
        Config::setFileName(settingsDir.file("client.ini").c_str());
        Config::getInstance()->setDefaults(createDefaultSettingsDocument(DesktopMode{1280, 720, 24}));
        Networking::reset();
        owner = std::make_unique<DeviceOwner>([](irr::IEventReceiver* receiver) {
            return CreatedDevice{adoptRef(createOpenGlDevice(kScreen, receiver)), 0.0};
        });
        ASSERT_TRUE(owner->open(nullptr));
        const DeviceLease lease = owner->lease();
        world = std::make_unique<World>(lease.device, lease.caches);
        view = std::make_unique<View>();
        view->setWorld(world.get());
        view->setDeviceRenewal([this] { return owner->renew(); }, [this] { wire(); });
        view->init(lease);
        controller = std::make_unique<Controller>();
        controller->setWorld(world.get());
        menuController = new MenuController(controller.get());
        controller->setMenuController(std::unique_ptr<IMenuController>(menuController));
        wire();
        world->getLocalPlayer()->setId(7);
        world->getLocalPlayer()->setName("Me");
        Networking::getInstance()->getIOServicePool().run();
    }
    void TearDown() override
    {
        controller->getNetworkController()->stop();
        controller.reset();
        if (view)
            view->cleanup();
        view.reset();
        world.reset();
        owner.reset();
        Config::destroyInstance();
    }

    void wire()
    {
        ObjectGraph graph;
        graph.controller = controller.get();
        graph.world = world.get();
        graph.view = view.get();
        graph.menus = menuController;
        graph.wire();
    }

    // Frames of the program's loop: the network's results, then a frame drawn.
    bool runUntil(const std::function<bool()>& condition, int timeoutMs = 30000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            controller->pollNetwork();
            if (owner->getDevice() && owner->getDevice()->run())
                view->render();
            view->restartDeviceIfRequested();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void playMatch(const PeerServer& peer)
    {
        ServerListEntry entry;
        entry.id = -1;
        entry.host = "127.0.0.1";
        entry.port = static_cast<irr::u16>(peer.port());
        controller->getNetworkController()->connectToGameServer(&entry);
        playMap(peer, 1);
    }

    // Until the count-th map loaded message went to the peer, then a few frames of that map.
    void playMap(const PeerServer& peer, size_t count)
    {
        ASSERT_TRUE(runUntil([&] { return countOfType(peer, PACKET_MAP_LOADED) == count; }));
        ASSERT_TRUE(runUntil([n = 0]() mutable { return ++n > 5; })) << "a few frames of the match";
    }

    TempDir settingsDir;
    std::unique_ptr<DeviceOwner> owner;
    std::unique_ptr<World> world;
    std::unique_ptr<View> view;
    std::unique_ptr<Controller> controller;
    MenuController* menuController = nullptr;
};

TEST_F(MatchRestartTest, AMapADisconnectARestartAndASecondMapRunClean)
{
    {
        PeerServer first("game", R"({"map": "proving_ground"})");
        ASSERT_TRUE(first.running());
        playMatch(first);
        ASSERT_NE(world->getMap(), nullptr);
        menuController->disconnect();
        ASSERT_TRUE(runUntil([&] { return view->getMenu()->getCurrentMenuId() == kMenuStart; }));
        ASSERT_TRUE(first.waitForClosed(0));
    }
    IServerListWindow& list = view->getUserInterface().serverListWindow();
    list.addServer(20010, "Valley", "127.0.0.1");
    irr::IrrlichtDevice* const old = owner->getDevice();

    view->requestDeviceRestart();
    ASSERT_TRUE(runUntil([&] { return !view->isRestartRequested(); }));
    ASSERT_NE(owner->getDevice(), nullptr);
    EXPECT_NE(owner->getDevice(), old);
    EXPECT_EQ(view->getUserInterface().serverListWindow().getServers().size(), 1u) << "rows kept";
    // The physics world holds its device: one made for the old device kept that alive, and
    // when it went at the next map it took the current GL context with it.
    ASSERT_NE(world->getPhysicsWorld(), nullptr);
    EXPECT_EQ(world->getPhysicsWorld()->getDevice(), owner->getDevice());

    PeerServer second("game", R"({"map": "valley"})");
    ASSERT_TRUE(second.running());
    LogCapture log;
    playMatch(second);
    EXPECT_FALSE(log.contains("did not compile")) << "the trees' shaders compile on the new device";
    ASSERT_NE(world->getMap(), nullptr);
    EXPECT_EQ(std::string(world->getMap()->getName().c_str()), "valley");
    irr::scene::ISceneManager* scene = owner->getDevice()->getSceneManager();
    EXPECT_EQ(nodesOfType(scene, irr::scene::ESNT_TERRAIN), 1u) << "the map is in the new scene";
    EXPECT_GT(nodesOfType(scene, irr::scene::ESNT_CAMERA), 0u);
    // The valley's lake and clouds come from the map nodes' factory, which the new scene
    // manager must know.
    EXPECT_GT(nodesOfType(scene, irr::scene::ESNT_REALISTIC_WATER), 0u);
    EXPECT_GT(nodesOfType(scene, irr::scene::ESNT_CLOUD), 0u);
    EXPECT_EQ(world->getPhysicsWorld()->getDevice(), owner->getDevice());
}

// The server announces the map it runs again: the second visit holds what the first held,
// no more. The driver keeps a hardware copy of each static buffer it drew, and the buffer
// with it, until it went unused for 20000 frames: the first visit's terrain stayed there.
TEST_F(MatchRestartTest, TheSameMapAgainKeepsNothingOfTheFirstVisit)
{
    PeerServer peer("game", R"({"map": "proving_ground", "events": [{"at_ms": 2000, "send": 102}]})");
    ASSERT_TRUE(peer.running());
    playMatch(peer);
    irr::IrrlichtDevice* device = owner->getDevice();
    auto* terrain =
        static_cast<irr::scene::ITerrainSceneNode*>(device->getSceneManager()->getSceneNodeFromName("terrain"));
    ASSERT_NE(terrain, nullptr);
    const EngineRef<irr::scene::IMeshBuffer> firstTerrain = shareRef(terrain->getRenderBuffer());
    const irr::u32 textures = device->getVideoDriver()->getTextureCount();
    const irr::u32 meshes = device->getSceneManager()->getMeshCache()->getMeshCount();

    playMap(peer, 2);
    EXPECT_EQ(firstTerrain->getReferenceCount(), 1) << "only the test holds the first visit's terrain";
    EXPECT_EQ(device->getVideoDriver()->getTextureCount(), textures);
    EXPECT_EQ(device->getSceneManager()->getMeshCache()->getMeshCount(), meshes);
}
} // namespace
