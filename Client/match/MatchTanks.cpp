/*
 * Applies the server's tank events to the match: a tank set, respawned, moved, aimed or reported,
 * a team switch, and a tank deleted. A set tank is built from the announced parts, turned towards
 * the terrain's centre and kept hidden. The local tank shows on its respawn; another player's tank
 * shows on the first state that arrives more than two seconds after its set time. Setting a tank
 * starts the match clock once two players have one. Deleting the local player's tank takes the
 * user interface back to the workshop and the hangar music.
 */
#include "match/MatchTanks.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "core/Utilities.h"
#include "match/CombatSteps.h"
#include "match/MatchServices.h"
#include "match/MatchSteps.h"
#include "match/TankLifeSteps.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/RigidBody.h"
#include "world/Tank.h"
#include "world/TankBuilder.h"
#include "world/TankWorkshop.h"
#include "world/Team.h"
#include "world/WallClock.h"
#include "world/World.h"

#include <IBillboardTextSceneNode.h>
#include <IrrlichtDevice.h>
#include <matrix4.h>

#include <algorithm>

namespace
{
// A tank set this many seconds ago or less is still hidden (another player's tank shows on
// its first state after that; the own tank on its respawn).
constexpr irr::u32 kHiddenAfterSetSec = 2;
// Length of the fade into the workshop, in milliseconds.
constexpr irr::u32 kWorkshopFadeInMs = 1000;

// Only the platform and armor nodes are toggled, each only when it exists.
void setTankVisible(Tank& tank, bool visible)
{
    if (irr::scene::ISceneNode* platform = tank.getPlatform()->getNode())
        platform->setVisible(visible);
    if (irr::scene::ISceneNode* armor = tank.getArmor()->getNode())
        armor->setVisible(visible);
}

// In team deathmatch a player without a team joins the one the server names.
void joinAnnouncedTeam(Player& player, uint32_t teamId, World& world, UserInterface& ui)
{
    // A team id the World does not know leaves the player without a team and is only logged; the
    // second log then stays silent.
    if (Team* team = world.getTeam(static_cast<irr::s32>(teamId)))
    {
        player.setTeam(team);
        ui.messages().playerJoinedTeam(player, *team, false);
    }
    else
    {
        Logger::getInstance().logf(0, "Team with ID: %u not found", teamId);
    }
    if (const Team* team = player.getTeam())
        Logger::getInstance().logf(0, "Team ID: %d", team->getId());
}

// The match clock starts once two players have a tank.
void startMatchTimer(World& world, irr::u32 nowSec)
{
    Map* map = world.getMap();
    // A running clock keeps its start; without a map there is no clock.
    if (!map || map->isTimerRunning())
        return;
    const PlayerList& players = world.getPlayers();
    // Every player holding a tank counts, alive or not. For example, the first tank set gives 1
    // and nothing starts; the second gives 2, and the clock starts now with match time 0.
    const auto withTank = std::count_if(players.begin(), players.end(), [](const Player* p) { return p->getTank(); });
    if (withTank < 2)
        return;
    map->setTimerRunning(true);
    map->setTimerStart(nowSec);
    map->setMatchTimeAtTimerStart(0);
}

// The body goes where the platform node is, turned as the node is.
void moveBodyToNode(Tank& tank, const irr::scene::ISceneNode& platform)
{
    physics::RigidBody* body = tank.getBody();
    if (!body)
        return;
    irr::core::matrix4 transform;
    transform.setRotationDegrees(platform.getRotation());
    // The node's position, not its absolute one, which is the value the state event sets just
    // before.
    transform.setTranslation(platform.getPosition());
    body->setWorldTransform(transform);
}
} // namespace

void MatchTanks::apply(const event::TankSet& set) const
{
    World& world = services.world();
    UserInterface& ui = services.ui();
    Player& player = *set.player;
    // The old wreck goes before the new tank is built.
    MatchSteps::removeWreck(player);
    if (world.getGame()->isTeamGame() && !player.getTeam())
        joinAnnouncedTeam(player, set.teamId, world, ui);
    // The old tank goes even when no scene follows, so without a scene the player is left with no
    // tank.
    player.deleteTank();

    irr::scene::ISceneManager* scene = services.sceneManager();
    if (!scene)
        return;
    TankBuilder builder(scene, world.getCollisionModels());
    builder.setPhysicsWorld(world.getPhysicsWorld());
    builder.setSoundController(services.sound());
    builder.setAntialias(services.antialias());
    builder.setUseLevelOfDetail(true);
    const TankPartIndices& parts = set.parts;
    Logger::getInstance().logf(0,
                               "[Player: %d] New Tank -> Platform: %u   Armor: %u   Turret: %u   Primary weapon: %u"
                               "   Secondary weapon: %u   Kit: %u    Camouflage: %u",
                               player.getId(), parts.platform, parts.armor, parts.turret, parts.primaryWeapon,
                               parts.secondaryWeapon, parts.kit, parts.camouflage);
    std::unique_ptr<Tank> built = builder.build(parts);
    // A tank the server announces as dead starts with 0 hit points.
    if (!set.alive)
        built->getArmor()->setHitPoints(0);
    // Taken before the move, because the player owns the tank from the next line on.
    Tank& tank = *built;
    player.setTank(std::move(built));
    const irr::u32 now = wallClockSeconds();
    // The set time starts the two-second window in which another player's tank stays hidden.
    player.setTankSetTime(now);

    faceTerrainCentre(tank, world.getMapScene().getTerrainBounds());
    setTankVisible(tank, false);
    if (&player != world.getLocalPlayer())
        TankBuilder::createPlayerNameNode(player);
    // Runs after setTank, so the new tank already counts towards the two.
    startMatchTimer(world, now);
    // The workshop's hangar is drawn instead of the match: its own scene gets fixed there.
    if (ui.menu().getCurrentMenuId() != kMenuTankWorkshop)
        ui.scenery().fixSceneBumpMaps();
    Logger::getInstance().logf(0, "[Player: %d] Set Tank", player.getId());
}

void MatchTanks::apply(const event::TankRespawned& respawn) const
{
    World& world = services.world();
    Player& player = *respawn.player;
    Tank& tank = *respawn.tank;
    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    if (!platform)
        return; // a tank whose model did not load has nowhere to be put

    // The set time is renewed, so another player's respawned tank waits out the hidden window
    // again.
    player.setTankSetTime(wallClockSeconds());
    MatchSteps::removeWreck(player);
    // The node's shift to the respawn point is added to the body, which keeps its own offset from
    // the node. For example, a node at (10,0,10) respawned at (50,0,30) gives (40,0,20).
    const irr::core::vector3df moved = respawn.position - platform->getPosition();
    platform->setPosition(respawn.position);
    platform->setRotation(irr::core::vector3df(0.f, 0.f, 0.f));
    if (irr::scene::ISceneNode* turret = tank.getTurret()->getNode())
        turret->setRotation(irr::core::vector3df(0.f, 0.f, 0.f));
    tank.reset();
    if (physics::RigidBody* body = tank.getBody())
    {
        body->clearForces();
        irr::core::matrix4 transform = body->getWorldTransform();
        transform.setTranslation(transform.getTranslation() + moved);
        body->setWorldTransform(transform);
    }
    // Runs after the body was moved, so both are turned from the respawn point.
    faceTerrainCentre(tank, world.getMapScene().getTerrainBounds());
    if (physics::RigidBody* body = tank.getBody())
        body->setCollisionFlags(physics::kCharacterObject);
    if (&player == world.getLocalPlayer())
        showOwnRespawn(player, tank);
    // The respawned tank's secondary weapon is silent until it fires again.
    setSecondaryFireVolume(tank, 0.f);
    Logger::getInstance().logf(0, "[Player: %d] Respawned", player.getId());
}

void MatchTanks::showOwnRespawn(Player& player, Tank& tank) const
{
    UserInterface& ui = services.ui();
    ICameraDirector& view = ui.camera();
    const irr::s32 mode = view.getCameraMode();
    // A player already in first or third person returns to the last tank camera mode; from any
    // other mode, such as the free or death camera, the player starts in first person.
    const bool inTank = mode == kCameraFirstPerson || mode == kCameraThirdPerson;
    view.setCameraMode(inTank ? view.getLastTankCameraMode() : kCameraFirstPerson);
    setTankVisible(tank, true);
    ui.hud().resetIndicators();
    ui.menu().hideMenu();
    ui.hud().show();
    ui.hud().setTrackedPlayer(&player);
    ui.scenery().setNightVision(false);
}

void MatchTanks::apply(const event::TankMoved& move) const
{
    // The wheels take the drives in the World's next update; the body is left to them.
    if (irr::scene::ISceneNode* platform = move.tank->getPlatform()->getNode())
        platform->setPosition(move.position);
    move.tank->getPlatform()->setDrive(move.leftDrive, move.rightDrive);
}

void MatchTanks::apply(const event::TankAimed& aim) const
{
    aim.tank->setAim(aim.turretRotation, aim.barrelRotation);
}

void MatchTanks::apply(const event::TankStateReported& state) const
{
    Player& player = *state.player;
    // The ping is kept for every state, even one with no living tank.
    player.setPing(clampToS32(state.pingMs));
    Tank* tank = state.livingTank;
    irr::scene::ISceneNode* platform = tank ? tank->getPlatform()->getNode() : nullptr;
    if (!platform)
        return;

    tank->getArmor()->setHitPoints(clampToS32(state.hitPoints));
    tank->getPlatform()->setDrive(state.leftDrive, state.rightDrive);
    tank->getPlatform()->setBrake(state.brake);
    platform->setPosition(state.position);
    platform->setRotation(state.platformRotation);
    tank->setAim(state.turretRotation, state.barrelRotation);
    // The body follows the node only after the node has taken its new place and rotation.
    moveBodyToNode(*tank, *platform);
    // Another player's new tank shows once it has had time to arrive where it is driven.
    if (!platform->isVisible() && player.getTankSetTime() + kHiddenAfterSetSec < wallClockSeconds())
        setTankVisible(*tank, true);
}

void MatchTanks::apply(const event::TeamSwitched& change) const
{
    World& world = services.world();
    UserInterface& ui = services.ui();
    Player& player = *change.player;
    Team* oldTeam = player.getTeam();
    // Teams are numbered 1 and 2: team 1 switches to 2, and any other id switches to 1. The player
    // is taken to have a team.
    Team* newTeam = world.getTeam(oldTeam->getId() == 1 ? 2 : 1);
    oldTeam->removePlayer(&player);
    // Without the other team the player stays without one; no line names a team then.
    if (newTeam)
        player.setTeam(newTeam);
    const irr::u32 now = wallClockSeconds();
    // Every switch stamps a death time, whether the player asked for it or not.
    player.setDeathTime(now);
    if (newTeam)
        ui.messages().playerJoinedTeam(player, *newTeam, !change.requested);

    if (change.requested)
    {
        // Only a switch the player asked for ends the tank. The tank is counted, wrecked and
        // stilled, the local player gets the death camera, and the hit points drop to 0. A switch
        // the server imposes leaves the tank as it is.
        steps.destroyOwnTank(player, now);
        Tank* tank = player.getTank();
        MatchSteps::stillTank(*tank);
        if (&player == world.getLocalPlayer())
            startDeathCamera(*tank, *world.getGame(), ui.camera());
        tank->getArmor()->setHitPoints(0);
    }
    if (&player == world.getLocalPlayer())
        ui.camera().setCameraMode(kCameraFree);
    else if (irr::scene::IBillboardTextSceneNode* tag = player.getNameTag(); tag && newTeam)
        tag->setColor(newTeam->getColor(), newTeam->getColor());
    Logger::getInstance().logf(0, "[Player: %d] Switching team", player.getId());
}

void MatchTanks::apply(const event::TankDeleted& deleted) const
{
    World& world = services.world();
    UserInterface& ui = services.ui();
    Player& player = *deleted.player;
    // The player leaves the team before the tank is counted as destroyed.
    player.leaveTeam();
    // Only an existing tank is counted and wrecked; destroyOwnTank further skips one that was
    // already dead.
    if (player.getTank())
        steps.destroyOwnTank(player, wallClockSeconds());
    player.deleteTank();
    if (&player == world.getLocalPlayer())
    {
        // Back to the workshop to choose another tank.
        ui.scenery().fadeIn(kWorkshopFadeInMs);
        ui.hud().hide();
        ui.menu().showMenu(kMenuTankWorkshop);
        if (ISoundController* sound = services.sound())
        {
            sound->playMusic(ISoundController::hangarMusic);
            // The effect sounds are set to 0 while the hangar music plays.
            sound->setSoundVolume(0);
        }
        ui.camera().setCameraMode(kCameraFree);
    }
    Logger::getInstance().logf(0, "[Player: %d] Delete Tank", player.getId());
}
