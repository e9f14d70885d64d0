/*
 * Runs one match. It holds the map, the entity store and the handlers for tanks, combat and
 * power-ups, and std::visit routes each MatchEvent to one of them. steps is built from entities
 * and handed to tanks and combat, so the members must be declared in that order: entities, then
 * steps, then the handlers. At MatchOver, the end table sorts the players, points the spectator
 * camera at the winner, mutes every tank, pauses physics, stops the world and music, and shows the
 * score table.
 */
#include "match/Match.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "match/MatchServices.h"
#include "match/Overloaded.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/SoundSceneNode.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/World.h"

#include <type_traits>

namespace
{

// A match is over: every sound of every tank goes quiet (muted, not stopped).
void silenceSoundsUnder(irr::scene::ISceneNode* node)
{
    // Recurses into every child, sound or not, so sounds nested anywhere under the platform are
    // reached.
    for (irr::scene::ISceneNode* child : node->getChildren())
    {
        if (child->getType() == irr::scene::ESNT_SOUND)
        {
            auto* sound = static_cast<irr::scene::SoundSceneNode*>(child);
            if (sound->Source)
            {
                sound->BaseVolume = 0.f;
                sound->applyVolume();
            }
        }
        silenceSoundsUnder(child);
    }
}

void silenceTanks(const World& world)
{
    for (const Player* player : world.getPlayers())
    {
        const Tank* tank = player->getTank();
        // A player without a tank, or a tank whose platform has no node, is skipped.
        if (irr::scene::ISceneNode* platform = tank ? tank->getPlatform()->getNode() : nullptr)
            silenceSoundsUnder(platform);
    }
}
} // namespace

// Only this constructor builds a map, from the announcement.
Match::Match(const MatchServices& services, const event::MapAnnounced& announced)
    : services(services), map(std::make_unique<MatchMap>(services, announced)), entities(services.world()),
      steps(services, entities), tanks(services, steps), combat(services, entities, steps), powerUps(services, entities)
{
}

// Without an announcement the map member stays empty, while the tank, combat and power-up handlers
// are built as usual.
Match::Match(const MatchServices& services)
    : services(services), entities(services.world()), steps(services, entities), tanks(services, steps),
      combat(services, entities, steps), powerUps(services, entities)
{
}

// The tanks and wrecks built during the match go first, then (in reverse of their making)
// the shells, mines and crates with the entities member, and last the map they all lay on.
Match::~Match()
{
    // The destructor body runs before any member is destroyed, so the tanks and wrecks go while
    // the handlers and entities still exist.
    for (Player* player : services.world().getPlayers())
    {
        player->deleteTank();
        player->removeWreck();
    }
}

void Match::apply(const MatchEvent& event)
{
    // Every event of the match has its line: one left out does not compile.
    std::visit(Overloaded{[this](const event::TankSet& e) { tanks.apply(e); },
                          [this](const event::TankRespawned& e) { tanks.apply(e); },
                          [this](const event::TankMoved& e) { tanks.apply(e); },
                          [this](const event::TankAimed& e) { tanks.apply(e); },
                          [this](const event::TankStateReported& e) { tanks.apply(e); },
                          [this](const event::TeamSwitched& e) { tanks.apply(e); },
                          [this](const event::TankDeleted& e) { tanks.apply(e); },
                          [this](const event::ProjectileFired& e) { combat.apply(e); },
                          [this](const event::ProjectileDetonated& e) { combat.apply(e); },
                          [this](const event::SecondaryFireStarted& e) { combat.apply(e); },
                          [this](const event::SecondaryFireStopped& e) { combat.apply(e); },
                          [this](const event::SecondaryReloaded& e) { combat.apply(e); },
                          [this](const event::LandMineLaid& e) { combat.apply(e); },
                          [this](const event::LandMineDetonated& e) { combat.apply(e); },
                          [this](const event::DamageDealt& e) { combat.apply(e); },
                          [this](const event::TankDestroyed& e) { combat.apply(e); },
                          [this](const event::PowerUpPlaced& e) { powerUps.apply(e); },
                          [this](const event::PowerUpUsed& e) { powerUps.apply(e); },
                          [this](const event::PowerUpRemoved& e) { powerUps.apply(e); },
                          [this](const event::MatchOver&) { showEndTable(); }},
               event);
}

void Match::removeExplosivesOf(const Player& player)
{
    entities.removeExplosivesOf(&player);
}

void Match::showEndTable()
{
    World& world = services.world();
    UserInterface& ui = services.ui();
    // The list keeps this order: the table and the spectator camera follow it.
    world.sortPlayers(compareStatsEntries);
    // With no players, the camera and caption are left as they are; otherwise index 0 of the
    // sorted list is the winner.
    if (!world.getPlayers().empty())
    {
        Player* winner = world.getPlayers()[0];
        Logger::getInstance().logf(0, "[Player: %d] won the game", winner->getId());
        ui.camera().setCameraMode(kCameraSpectator);
        ui.camera().updateCaption(winner, true);
    }
    silenceTanks(world);
    // A world without a physics world skips the pause, but it is deactivated either way.
    if (physics::PhysicsWorld* physics = world.getPhysicsWorld())
        physics->setPaused(true);
    world.setActive(false);
    // The clock shows no time left.
    if (Map* map = world.getMap())
        map->setMatchTimeAtTimerStart(map->getTimeLimit());
    ui.effects().freezeParticleSystems();
    if (ISoundController* sound = services.sound())
        sound->stopMusic();
    // With the menu hidden and the HUD's centre text off, the score table is what the player sees.
    ui.menu().hideMenu();
    ui.hud().show();
    ui.hud().setCenterTextVisible(false);
    ui.hud().setScoreTableVisible(true);
}
