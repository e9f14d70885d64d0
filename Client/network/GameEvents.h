#pragma once

// What a game server says, as its decoder read and validated it: plain structs the match
// host and the match apply to the World, the cameras, the effects and the HUD. Every pointer or
// reference names an object the validator found in the World a moment ago; a pointer that
// may be none says so. Nothing here outlives the call that applies it.

#include "core/SourceKind.h"
#include "core/TankPartIndices.h"

#include <irrTypes.h>
#include <vector3d.h>

#include <cstdint>
#include <string>
#include <variant>

class LandMine;
class Player;
class PowerUp;
class Projectile;
class Tank;
class Team;

namespace event
{
using irr::core::vector3df;

// ---- players (10, 11, 16, 17, 21) ----
struct PlayerJoined
{
    uint32_t id = 0;
    std::string name;
};
struct PlayerPresent // already in the match when the own player came
{
    uint32_t id = 0;
    std::string name;
    uint32_t kills = 0;
    uint32_t deaths = 0;
};
struct PlayerLeft
{
    Player* player = nullptr;
    std::string reason;
};
struct TeamSwitched // team deathmatch; the player has a team and a tank
{
    Player* player = nullptr;
    bool requested = false; // the player asked; otherwise the server balanced the teams
};
struct TankDeleted
{
    Player* player = nullptr;
};

// ---- tanks (20, 22, 51, 52, 100) ----
struct TankSet
{
    Player* player = nullptr;
    TankPartIndices parts;
    uint32_t teamId = 0; // the team to join in team deathmatch, when the player has none yet
    bool alive = true; // false: the tank is built destroyed
};
struct TankRespawned
{
    Player* player = nullptr;
    Tank* tank = nullptr;
    vector3df position;
};
struct TankMoved // a living tank
{
    Tank* tank = nullptr;
    vector3df position;
    irr::f32 leftDrive = 0.f;
    irr::f32 rightDrive = 0.f;
};
struct TankAimed // a living tank
{
    Tank* tank = nullptr;
    vector3df turretRotation;
    vector3df barrelRotation;
};
struct TankStateReported
{
    Player* player = nullptr;
    Tank* livingTank = nullptr; // none: only the ping is news
    uint32_t pingMs = 0;
    uint32_t hitPoints = 0;
    vector3df position;
    irr::f32 leftDrive = 0.f;
    irr::f32 rightDrive = 0.f;
    bool brake = false;
    vector3df platformRotation;
    vector3df turretRotation;
    vector3df barrelRotation;
};

// ---- weapons, mines, damage and score (72-80, 101) ----
struct ProjectileFired
{
    Player* shooter = nullptr;
    Tank* tank = nullptr;
    uint32_t projectileId = 0;
    vector3df position;
    vector3df direction;
    vector3df rotation;
};
struct ProjectileDetonated
{
    Projectile* projectile = nullptr;
    vector3df position;
};
struct SecondaryFireStarted
{
    uint32_t playerId = 0;
    Tank* tank = nullptr;
};
struct SecondaryFireStopped
{
    uint32_t playerId = 0;
    Tank* tank = nullptr;
};
struct SecondaryReloaded // a living tank
{
    uint32_t playerId = 0;
    Tank* tank = nullptr;
};
struct LandMineLaid // the owner's tank carries a kit
{
    Player* owner = nullptr;
    Tank* tank = nullptr;
    uint32_t mineId = 0;
    vector3df position;
};
struct LandMineDetonated
{
    LandMine* mine = nullptr;
    vector3df position;
};
struct DamageDealt // the victim has a tank
{
    Player* victim = nullptr;
    Player* attacker = nullptr;
    uint32_t sourceId = 0; // the projectile, or the land mine for kind 5
    vector3df position;
    uint32_t damage = 0;
    bool removeSource = false;
    uint32_t weaponIndex = 0;
    SourceKind kind = SourceKind::PrimaryWeapon;
};
struct TankDestroyed // the score message
{
    Player* killer = nullptr;
    Player* victim = nullptr;
    uint32_t weaponIndex = 0;
    SourceKind kind = SourceKind::PrimaryWeapon;
};

// ---- power-ups (81-83) ----
struct PowerUpPlaced
{
    uint32_t powerUpId = 0;
    const PowerUp* kindTemplate = nullptr; // the catalogue's power-up of its kind
    vector3df position;
    vector3df rotation;
};
struct PowerUpUsed // a living tank; a kind the catalogue has
{
    Player* player = nullptr;
    Tank* tank = nullptr;
    uint32_t kind = 0;
    bool fromCrate = false;
    PowerUp* crate = nullptr; // the crate taken, when the World still lists it
};
struct PowerUpRemoved
{
    PowerUp* crate = nullptr;
};

// ---- chat, server lines and ping (501-503, 1001) ----
struct ChatLine
{
    const Player* sender = nullptr;
    std::string text;
};
struct TeamChatLine // the sender is in a team
{
    const Player* sender = nullptr;
    const Team* team = nullptr;
    std::string text;
};
struct ServerLine
{
    const Player* player = nullptr; // may be none: the line is shown without a name
    std::string text;
};
struct PingMeasured
{
    uint32_t pingMs = 0;
};

// ---- map and match (102, 104, 105, 106) and the game link ----
struct MapLoading // a map status arrived: the loading screen shows while it is checked and loaded
{
};
struct MapAnnounced // a map whose digest is the local file's
{
    std::string serverName;
    std::string mapName;
    std::string mapPath;
    uint32_t maxPlayers = 0;
    uint32_t timeLimitSec = 0;
    uint32_t elapsedSec = 0;
    uint32_t respawnDelaySec = 0;
    bool timerRunning = false;
    bool friendlyFire = false;
    bool autoBalance = false;
    uint32_t gameMode = 0;
    uint32_t redScore = 0;
    uint32_t blueScore = 0;
};
struct GameStatusChanged
{
    uint32_t timeLimitSec = 0;
    uint32_t elapsedSec = 0;
    uint32_t respawnDelaySec = 0;
    bool friendlyFire = false;
    bool autoBalance = false;
    uint32_t gameMode = 0;
};
struct MatchOver // the end-of-match table
{
};
struct Announcement // the loading screen's text
{
    std::string title;
    std::string text;
};
struct GameLinkClosed
{
    bool byError = false;
};
} // namespace event

// What needs no running match: the match host applies it (players coming and going, chat,
// server lines, the ping, the loading screen, the map that starts a match, the game's
// settings, the announcement, the end of the game link).
using HostEvent =
    std::variant<event::PlayerJoined, event::PlayerPresent, event::PlayerLeft, event::ChatLine, event::TeamChatLine,
                 event::ServerLine, event::PingMeasured, event::MapLoading, event::MapAnnounced,
                 event::GameStatusChanged, event::Announcement, event::GameLinkClosed>;

// What lives in a running match: the match applies it (team switches, tanks, the fight,
// power-ups, the end-of-match table). The dispatcher refuses these messages while no match
// runs.
using MatchEvent =
    std::variant<event::TeamSwitched, event::TankDeleted, event::TankSet, event::TankRespawned, event::TankMoved,
                 event::TankAimed, event::TankStateReported, event::ProjectileFired, event::ProjectileDetonated,
                 event::SecondaryFireStarted, event::SecondaryFireStopped, event::SecondaryReloaded,
                 event::LandMineLaid, event::LandMineDetonated, event::DamageDealt, event::TankDestroyed,
                 event::PowerUpPlaced, event::PowerUpUsed, event::PowerUpRemoved, event::MatchOver>;

// Where the network hands what a game server says, once checked. The application's match
// host implements it; the network knows nothing of scenes, bodies or sounds. Each event
// type belongs to one of the two variants, so a call names its destination by its type.
class IGameEvents
{
public:
    virtual ~IGameEvents() = default;
    // A match runs from an accepted map status until the next one or the game link's end;
    // the dispatcher refuses the messages that need one while none runs.
    virtual bool isMatchRunning() const = 0;
    virtual void apply(const HostEvent& event) = 0;
    // For the running match; the dispatcher hands these over only while one runs.
    virtual void apply(const MatchEvent& event) = 0;
    // Nobody listening: no match, nothing applied (before the wiring, and in harnesses).
    static IGameEvents& none();
};
