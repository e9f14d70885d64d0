#include "BenchDevice.h"
#include "StandInTank.h"

#include "platform/physics/PhysicsWorld.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

namespace
{

// One frame of game logic with 16 tanks driving, one of them the local player's, all with
// a primary reload running (the countdown is refilled so that every frame recoils).
void BM_WorldUpdate16Tanks(benchmark::State& state)
{
    irr::IrrlichtDevice* device = benchDevice();
    device->getSceneManager()->clear();
    World world(device);
    world.setActive(true);
    world.addLocalPlayer();
    for (int i = 0; i < 16; ++i)
    {
        Player* player = i == 0 ? world.getLocalPlayer() : world.addPlayer(std::make_unique<Player>());
        player->setTank(makeStandInTank(device->getSceneManager(), world.getPhysicsWorld(),
                                        irr::core::vector3df(float(i) * 6.f, 5.f, 0.f)));
        player->getTank()->getPlatform()->setDrive(1000.f, 900.f);
        player->getTank()->getPrimaryWeapon()->setReloadTime(1000000);
        player->getTank()->getBody()->setLinearVelocity(irr::core::vector3df(0, 0, 5));
    }
    world.getPhysicsWorld()->stepSimulation(1.f / 60.f, 1, 1.f / 60.f); // vehicles know their speed
    for (auto _ : state)
    {
        for (Player* player : world.getPlayers())
            player->getTank()->getPrimaryWeapon()->setReloadCountdown(999800);
        world.update(16.f);
    }
}

} // namespace

BENCHMARK(BM_WorldUpdate16Tanks)->Unit(benchmark::kMicrosecond);
