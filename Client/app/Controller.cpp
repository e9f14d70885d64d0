#include "app/Controller.h"

#include "app/InputController.h"
#include "app/SoundController.h"
#include "match/MatchHost.h"
#include "network/NetworkController.h"
#include "network/Networking.h"
#include "network/PacketBuilders.h"
#include "platform/physics/PhysicsWorld.h"
#include "ui/UserInterface.h"
#include "world/Tank.h"
#include "world/World.h"

#include <ISceneNode.h>

#include <boost/system/system_error.hpp>

Controller::Controller() : matchHost(std::make_unique<MatchHost>()), networkController(new NetworkController())
{
    networkController->setGameEvents(*matchHost);
    networkController->setAccountEvents(accountEvents);
}

Controller::~Controller()
{
    // The network controller first: its notices may still post account events.
    networkController.reset();
    menuController.reset();
}

void Controller::setMenuController(std::unique_ptr<IMenuController> menu)
{
    menuController = std::move(menu);
}

bool Controller::pollNetwork()
{
    boost::system::error_code error;
    Networking::getInstance()->getMainService().poll(error);
    if (error)
        throw boost::system::system_error(error);
    // Every handler of this poll has returned: the menus may talk to the network now.
    accountEvents.applyTo(menuController.get());
    return !quitRequested;
}

void Controller::update(irr::f32 deltaMs)
{
    // What this frame's messages started is finished before the frame moves anything.
    matchHost->finishArrivals();
    // Nothing is timed before a game was joined (the World lists no player).
    if (!world || world->getPlayers().empty())
        return;
    tankStateAccumulator += deltaMs;
    serverListAccumulator += deltaMs;
    // However long the frame, one report per frame: the remainder is carried.
    if (tankStateAccumulator >= kTankStateIntervalMs)
    {
        sendTankState();
        while (tankStateAccumulator >= kTankStateIntervalMs)
            tankStateAccumulator -= kTankStateIntervalMs;
    }
    if (serverListAccumulator >= kServerListIntervalMs)
    {
        if (menuController)
            menuController->refreshServerList();
        while (serverListAccumulator >= kServerListIntervalMs)
            serverListAccumulator -= kServerListIntervalMs;
    }
    // The physics world steps itself unless a map load or the end-of-match table paused it.
    if (physics::PhysicsWorld* physicsWorld = world->getPhysicsWorld())
        physicsWorld->update(deltaMs);
    if (world->isActive())
        world->update(deltaMs);
}

namespace
{
irr::core::vector3df rotationOf(const TankPart* part)
{
    return part && part->getNode() ? part->getNode()->getRotation() : irr::core::vector3df();
}
} // namespace

void Controller::sendTankState()
{
    Player* player = world ? world->getLocalPlayer() : nullptr;
    Tank* tank = player ? player->getTank() : nullptr;
    if (!tank)
        return;
    TankStateReport report;
    Platform* platform = tank->getPlatform();
    if (platform && platform->getNode())
        report.position = platform->getNode()->getAbsolutePosition();
    if (platform)
    {
        report.leftDrive = platform->getLeftDrive();
        report.rightDrive = platform->getRightDrive();
        report.brake = platform->getBrake();
    }
    Turret* turret = tank->getTurret();
    report.platformRotation = rotationOf(platform);
    report.turretRotation = rotationOf(turret);
    report.barrelRotation = rotationOf(turret ? turret->getBarrel() : nullptr);
    networkController->sendToGameServer(buildTankState(report));
}

void Controller::reloadSettings(irr::io::IrrIni* settings)
{
    if (inputController)
        inputController->loadKeyBindings(settings);
    if (soundController)
        soundController->loadAudioSettings(settings);
}
