// Tanks: a new tank for a player, a respawn, and the moves, aims and full states that keep
// every tank where its driver has it. Each handler decodes its message into a struct,
// validates it, then applies it; the dispatcher has checked the size and that the message
// came from the current game link. Positions, rotations and drives are finite numbers by
// the time they are applied: the reader refuses anything else.

#include "network/NetworkController.h"

#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "network/CombatEvents.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "network/PlayerEvents.h"
#include "platform/physics/RigidBody.h"
#include "ui/Line.h"
#include "world/Tank.h"
#include "world/TankBuilder.h"
#include "world/TankWorkshop.h"
#include "world/WallClock.h"
#include "world/World.h"

#include <IrrlichtDevice.h>
#include <matrix4.h>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace
{
// A tank set this many seconds ago or less is still hidden (another player's tank shows on
// its first state after that; the own tank on its respawn).
constexpr irr::u32 kHiddenAfterSetSec = 2;
// Bullet's character-object flag: the respawned tank collides again.
constexpr int kLivingTankCollisionFlags = 16;

irr::s32 clampToS32(uint32_t value)
{
    return static_cast<irr::s32>(std::min<uint32_t>(value, std::numeric_limits<irr::s32>::max()));
}

// ---- decoded messages ----

// 20
struct SetTank
{
    uint32_t playerId = 0;
    TankPartIndices parts;
    uint32_t teamId = 0; // the team to join in team deathmatch, when the player has none yet
    bool alive = true; // false: the tank is built destroyed
};

// 22
struct Respawn
{
    uint32_t playerId = 0;
    irr::core::vector3df position;
};

// 51
struct TankMove
{
    uint32_t playerId = 0;
    irr::core::vector3df position;
    irr::f32 leftDrive = 0.f;
    irr::f32 rightDrive = 0.f;
};

// 52
struct TankAim
{
    uint32_t playerId = 0;
    irr::core::vector3df turretRotation;
    irr::core::vector3df barrelRotation;
};

// 100
struct TankState
{
    uint32_t playerId = 0;
    uint32_t pingMs = 0;
    uint32_t hitPoints = 0;
    irr::core::vector3df position;
    irr::f32 leftDrive = 0.f;
    irr::f32 rightDrive = 0.f;
    bool brake = false;
    irr::core::vector3df platformRotation;
    irr::core::vector3df turretRotation;
    irr::core::vector3df barrelRotation;
};

SetTank decodeSetTank(const Packet& packet)
{
    PacketReader reader(packet);
    SetTank message;
    message.playerId = reader.readU32();
    message.parts.armor = reader.readU32();
    message.parts.platform = reader.readU32();
    message.parts.turret = reader.readU32();
    message.parts.primaryWeapon = reader.readU32();
    message.parts.secondaryWeapon = reader.readU32();
    message.parts.kit = reader.readU32();
    message.parts.camouflage = reader.readU32();
    message.teamId = reader.readU32();
    message.alive = reader.readFlag();
    return message;
}

// Every index names an entry of its catalogue list (the barrel takes the turret's).
void validateSetTank(const SetTank& message, const Packet& packet)
{
    const PacketValidator check(packet);
    check.partIndex(TankPartList::Armor, message.parts.armor, offsetof(SetTankMessage, armor));
    check.partIndex(TankPartList::Platform, message.parts.platform, offsetof(SetTankMessage, platform));
    check.partIndex(TankPartList::Turret, message.parts.turret, offsetof(SetTankMessage, turret));
    check.partIndex(TankPartList::PrimaryWeapon, message.parts.primaryWeapon, offsetof(SetTankMessage, primaryWeapon));
    check.partIndex(TankPartList::SecondaryWeapon, message.parts.secondaryWeapon,
                    offsetof(SetTankMessage, secondaryWeapon));
    check.partIndex(TankPartList::Kit, message.parts.kit, offsetof(SetTankMessage, kit));
    check.partIndex(TankPartList::Camouflage, message.parts.camouflage, offsetof(SetTankMessage, camouflage));
}

Respawn decodeRespawn(const Packet& packet)
{
    PacketReader reader(packet);
    Respawn message;
    message.playerId = reader.readU32();
    message.position = reader.readFiniteVector();
    return message;
}

TankMove decodeTankMove(const Packet& packet)
{
    PacketReader reader(packet);
    TankMove message;
    message.playerId = reader.readU32();
    message.position = reader.readFiniteVector();
    message.leftDrive = reader.readFiniteF32();
    message.rightDrive = reader.readFiniteF32();
    return message;
}

TankAim decodeTankAim(const Packet& packet)
{
    PacketReader reader(packet);
    TankAim message;
    message.playerId = reader.readU32();
    message.turretRotation = reader.readFiniteVector();
    message.barrelRotation = reader.readFiniteVector();
    return message;
}

TankState decodeTankState(const Packet& packet)
{
    PacketReader reader(packet);
    TankState message;
    message.playerId = reader.readU32();
    message.pingMs = reader.readU32();
    message.hitPoints = reader.readU32();
    message.position = reader.readFiniteVector();
    message.leftDrive = reader.readFiniteF32();
    message.rightDrive = reader.readFiniteF32();
    message.brake = reader.readFlag();
    reader.skip(sizeof(TankStateMessage::padding));
    message.platformRotation = reader.readFiniteVector();
    message.turretRotation = reader.readFiniteVector();
    message.barrelRotation = reader.readFiniteVector();
    return message;
}

bool readAntialias()
{
    ScopedSettings settings;
    return settings && getValueAsBool(*settings, Setting::kAntialias);
}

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
    if (Team* team = world.getTeam(static_cast<irr::s32>(teamId)))
    {
        player.setTeam(team);
        auto line = std::make_unique<Line>(0);
        line->addText(widenText(player.getName()) + L" joined team ", irr::video::SColor(kWhiteText));
        line->addText(team->getName(), team->getColor());
        ui.hud().getChatArea().addLine(std::move(line));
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
    if (!map || map->isTimerRunning())
        return;
    const PlayerList& players = world.getPlayers();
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
    transform.setTranslation(platform.getPosition());
    body->setWorldTransform(transform);
}
} // namespace

void NetworkController::onPacketSetTank(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketSetTank()");
    const SetTank message = decodeSetTank(packet);
    validateSetTank(message, packet);
    if (!world)
        return;
    Player* player = world->getPlayer(static_cast<irr::s32>(message.playerId));
    if (!player)
    {
        Logger::getInstance().logf(0, "[Player: %u] Set Tank but Player does not exist in World", message.playerId);
        return;
    }

    removeTankHusk(*player);
    if (world->getGame()->isTeamGame() && !player->getTeam())
        joinAnnouncedTeam(*player, message.teamId, *world, ui());
    player->deleteTank();

    TankBuilder builder(world->getDevice()->getSceneManager());
    builder.setPhysicsWorld(world->getPhysicsWorld());
    builder.setSoundController(sound);
    builder.setAntialias(readAntialias());
    builder.setUseLevelOfDetail(true);
    const TankPartIndices& parts = message.parts;
    Logger::getInstance().logf(0,
                               "[Player: %d] New Tank -> Platform: %u   Armor: %u   Turret: %u   Primary weapon: %u"
                               "   Secondary weapon: %u   Kit: %u    Camouflage: %u",
                               player->getId(), parts.platform, parts.armor, parts.turret, parts.primaryWeapon,
                               parts.secondaryWeapon, parts.kit, parts.camouflage);
    std::unique_ptr<Tank> built = builder.build(parts);
    if (!message.alive)
        built->getArmor()->setHitPoints(0);
    Tank& tank = *built;
    player->setTank(std::move(built));
    const irr::u32 now = wallClockSeconds();
    player->setTankSetTime(now);

    faceTerrainCentre(tank, world->getTerrainBounds());
    setTankVisible(tank, false);
    if (player != world->getLocalPlayer())
        TankBuilder::createPlayerNameNode(*player);
    startMatchTimer(*world, now);
    // The workshop's hangar is drawn instead of the match: its own scene gets fixed there.
    if (ui().menu().getCurrentMenuId() != kMenuTankWorkshop)
        ui().scenery().fixSceneBumpMaps();
    Logger::getInstance().logf(0, "[Player: %d] Set Tank", player->getId());
}

void NetworkController::onPacketTankRespawn(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankRespawn()");
    const Respawn message = decodeRespawn(packet);
    Player* player = world ? world->getPlayer(static_cast<irr::s32>(message.playerId)) : nullptr;
    Tank* tank = player ? player->getTank() : nullptr;
    irr::scene::ISceneNode* platform = tank ? tank->getPlatform()->getNode() : nullptr;
    if (!platform)
        return;

    player->setTankSetTime(wallClockSeconds());
    removeTankHusk(*player);
    const irr::core::vector3df moved = message.position - platform->getPosition();
    platform->setPosition(message.position);
    platform->setRotation(irr::core::vector3df(0.f, 0.f, 0.f));
    if (irr::scene::ISceneNode* turret = tank->getTurret()->getNode())
        turret->setRotation(irr::core::vector3df(0.f, 0.f, 0.f));
    tank->reset();
    if (physics::RigidBody* body = tank->getBody())
    {
        body->clearForces();
        irr::core::matrix4 transform = body->getWorldTransform();
        transform.setTranslation(transform.getTranslation() + moved);
        body->setWorldTransform(transform);
    }
    faceTerrainCentre(*tank, world->getTerrainBounds());
    if (physics::RigidBody* body = tank->getBody())
        body->setCollisionFlags(kLivingTankCollisionFlags);

    if (player == world->getLocalPlayer())
    {
        ICameraDirector& view = ui().camera();
        const irr::s32 mode = view.getCameraMode();
        const bool inTank = mode == kCameraFirstPerson || mode == kCameraThirdPerson;
        view.setCameraMode(inTank ? view.getLastTankCameraMode() : kCameraFirstPerson);
        setTankVisible(*tank, true);
        ui().hud().resetIndicators();
        ui().menu().hideMenu();
        ui().hud().show();
        ui().hud().setTrackedPlayer(player);
        ui().scenery().setNightVision(false);
    }
    // The respawned tank's secondary weapon is silent until it fires again.
    setSecondaryFireVolume(*tank, 0.f);
    Logger::getInstance().logf(0, "[Player: %d] Respawned", player->getId());
}

void NetworkController::onPacketTankMove(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().logDetail("onPacketTankMove()");
    const TankMove message = decodeTankMove(packet);
    Tank* tank = world ? livingTank(world->getPlayer(static_cast<irr::s32>(message.playerId))) : nullptr;
    if (!tank)
        return;
    // The wheels take the drives in the World's next update; the body is left to them.
    if (irr::scene::ISceneNode* platform = tank->getPlatform()->getNode())
        platform->setPosition(message.position);
    tank->getPlatform()->setDrive(message.leftDrive, message.rightDrive);
}

void NetworkController::onPacketTankAim(const Packet& packet, const ConnectionPtr&)
{
    const TankAim message = decodeTankAim(packet);
    Tank* tank = world ? livingTank(world->getPlayer(static_cast<irr::s32>(message.playerId))) : nullptr;
    if (tank)
        tank->setAim(message.turretRotation, message.barrelRotation);
}

void NetworkController::onPacketTankState(const Packet& packet, const ConnectionPtr&)
{
    const TankState message = decodeTankState(packet);
    Player* player = world ? world->getPlayer(static_cast<irr::s32>(message.playerId)) : nullptr;
    if (!player)
        return;
    player->setPing(clampToS32(message.pingMs));
    Tank* tank = livingTank(player);
    irr::scene::ISceneNode* platform = tank ? tank->getPlatform()->getNode() : nullptr;
    if (!platform)
        return;

    tank->getArmor()->setHitPoints(clampToS32(message.hitPoints));
    tank->getPlatform()->setDrive(message.leftDrive, message.rightDrive);
    tank->getPlatform()->setBrake(message.brake);
    platform->setPosition(message.position);
    platform->setRotation(message.platformRotation);
    tank->setAim(message.turretRotation, message.barrelRotation);
    moveBodyToNode(*tank, *platform);
    // Another player's new tank shows once it has had time to arrive where it is driven.
    if (!platform->isVisible() && player->getTankSetTime() + kHiddenAfterSetSec < wallClockSeconds())
        setTankVisible(*tank, true);
}
