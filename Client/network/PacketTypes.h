#pragma once

#include "core/SourceKind.h"
#include "core/TankPartIndices.h"
#include "network/Packet.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The message catalogue: one constant per message type, and below it the message's wire
// layout as a structure of exactly its size. Offsets count from the start of the packet,
// header included; every structure is checked against them at compile time.
//
// Conventions: numbers little-endian; ids, counts, indices and times u32; a vector is three
// f32 (x, y, z, y up); a rotation is three f32 Euler angles in degrees; a text field is a
// fixed array of bytes holding a NUL-terminated string whose NUL lies inside the field.
// Bytes a sender does not fill are 0; where the client sends 0 in a player-id field, the
// server fills it in when it relays the message to the other players.
//
// Exchanges:
//   authentication link:  server AUTHENTICATE -> client LOGIN (automatic) or waits;
//                         client REGISTER -> ERROR_REGISTER | SUCCESS_REGISTER (-> LOGIN at once);
//                         client LOGIN -> ERROR_LOGIN | SUCCESS_LOGIN, then one SERVER_INFO per server.
//   status query:         server SERVER_STATUS on accept -> the client closes the link.
//   game link:            client PLAYER_JOIN -> MAP_STATUS -> client MAP_LOADED -> game messages;
//                         a refused join is ERROR_JOIN; PING is echoed at once; SHOW_STATS ends a match.

struct WireVector
{
    float x;
    float y;
    float z;
};
static_assert(sizeof(WireVector) == 12, "a vector is three f32");

#define BRAKMOR_CHECK_MESSAGE(Message, bytes)                                                                          \
    static_assert(sizeof(Message) == (bytes), #Message " has the wrong size");                                         \
    static_assert(std::is_standard_layout<Message>::value && std::is_trivially_copyable<Message>::value,               \
                  #Message " must be plain bytes")
#define BRAKMOR_CHECK_FIELD(Message, field, offset)                                                                    \
    static_assert(offsetof(Message, field) == (offset), #Message "::" #field " is not at +" #offset)

// ---------------------------------------------------------------------------------------
// Authentication server and server list

// 1, server -> client, 4 bytes, no body: the authentication server's greeting on a new link.
constexpr uint16_t PACKET_AUTHENTICATE = 1;

// 2 (game server: join refused), 6 (registration refused), 7 (login refused); 68 bytes.
//   +4 char[64] message shown to the player and logged
constexpr uint16_t PACKET_ERROR_JOIN = 2;
constexpr uint16_t PACKET_ERROR_REGISTER = 6;
constexpr uint16_t PACKET_ERROR_LOGIN = 7;
struct ErrorMessage
{
    PacketHeader header;
    char message[64];
};
BRAKMOR_CHECK_MESSAGE(ErrorMessage, 68);
BRAKMOR_CHECK_FIELD(ErrorMessage, message, 4);

// 4, client -> authentication server, 304 bytes: the register button.
//   +4 char[30] user name   +34 char[40] password MD5 (32 lowercase hex digits)   +74 char[230] e-mail
constexpr uint16_t PACKET_REGISTER = 4;
struct RegisterMessage
{
    PacketHeader header;
    char userName[30];
    char passwordDigest[40];
    char email[230];
};
BRAKMOR_CHECK_MESSAGE(RegisterMessage, 304);
BRAKMOR_CHECK_FIELD(RegisterMessage, userName, 4);
BRAKMOR_CHECK_FIELD(RegisterMessage, passwordDigest, 34);
BRAKMOR_CHECK_FIELD(RegisterMessage, email, 74);

// 5, client -> authentication server, 114 bytes: login button, automatic login, or right
// after a successful registration.
//   +4 char[30] user name   +34 char[40] password MD5   +74 char[40] client version (kVersion)
constexpr uint16_t PACKET_LOGIN = 5;
struct LoginMessage
{
    PacketHeader header;
    char userName[30];
    char passwordDigest[40];
    char version[40];
};
BRAKMOR_CHECK_MESSAGE(LoginMessage, 114);
BRAKMOR_CHECK_FIELD(LoginMessage, userName, 4);
BRAKMOR_CHECK_FIELD(LoginMessage, passwordDigest, 34);
BRAKMOR_CHECK_FIELD(LoginMessage, version, 74);

// 8, server -> client, 4 bytes, no body: registration accepted.
constexpr uint16_t PACKET_SUCCESS_REGISTER = 8;

// 9 (server -> client, login accepted) and 10 (PLAYER_JOIN, both directions), 40 bytes.
//   +4 u32 player id   +8 char[30] name   +38 u8 account flag (client sends 0)   +39 padding
// The client sends 10 on a new game link, after a login, with its own id and name.
constexpr uint16_t PACKET_SUCCESS_LOGIN = 9;
constexpr uint16_t PACKET_PLAYER_JOIN = 10;
struct PlayerIdentityMessage
{
    PacketHeader header;
    uint32_t playerId;
    char name[30];
    uint8_t accountFlag;
    uint8_t padding;
};
BRAKMOR_CHECK_MESSAGE(PlayerIdentityMessage, 40);
BRAKMOR_CHECK_FIELD(PlayerIdentityMessage, playerId, 4);
BRAKMOR_CHECK_FIELD(PlayerIdentityMessage, name, 8);
BRAKMOR_CHECK_FIELD(PlayerIdentityMessage, accountFlag, 38);
BRAKMOR_CHECK_FIELD(PlayerIdentityMessage, padding, 39);

// 5000, authentication server -> client, 276 bytes: one row of the server list.
//   +4 char[128] server name   +132 u32 players   +136 u32 maximum players
//   +140 char[64] map name   +204 u32 game mode   +208 u16 game server's TCP port
//   +210 2 bytes padding   +212 char[64] game server's host name or address
constexpr uint16_t PACKET_SERVER_INFO = 5000;
struct ServerInfoMessage
{
    PacketHeader header;
    char serverName[128];
    uint32_t players;
    uint32_t maxPlayers;
    char mapName[64];
    uint32_t gameMode;
    uint16_t port;
    uint8_t padding[2];
    char host[64];
};
BRAKMOR_CHECK_MESSAGE(ServerInfoMessage, 276);
BRAKMOR_CHECK_FIELD(ServerInfoMessage, serverName, 4);
BRAKMOR_CHECK_FIELD(ServerInfoMessage, players, 132);
BRAKMOR_CHECK_FIELD(ServerInfoMessage, maxPlayers, 136);
BRAKMOR_CHECK_FIELD(ServerInfoMessage, mapName, 140);
BRAKMOR_CHECK_FIELD(ServerInfoMessage, gameMode, 204);
BRAKMOR_CHECK_FIELD(ServerInfoMessage, port, 208);
BRAKMOR_CHECK_FIELD(ServerInfoMessage, host, 212);

// 5001, game server -> client, 216 bytes: the status a status-query link waits for.
//   +4 char[128] server name   +132 u32 players   +136 u32 maximum players
//   +140 char[64] map name   +204 u32 game mode   +208 8 bytes not read
constexpr uint16_t PACKET_SERVER_STATUS = 5001;
struct ServerStatusMessage
{
    PacketHeader header;
    char serverName[128];
    uint32_t players;
    uint32_t maxPlayers;
    char mapName[64];
    uint32_t gameMode;
    uint8_t unused[8];
};
BRAKMOR_CHECK_MESSAGE(ServerStatusMessage, 216);
BRAKMOR_CHECK_FIELD(ServerStatusMessage, serverName, 4);
BRAKMOR_CHECK_FIELD(ServerStatusMessage, players, 132);
BRAKMOR_CHECK_FIELD(ServerStatusMessage, maxPlayers, 136);
BRAKMOR_CHECK_FIELD(ServerStatusMessage, mapName, 140);
BRAKMOR_CHECK_FIELD(ServerStatusMessage, gameMode, 204);
BRAKMOR_CHECK_FIELD(ServerStatusMessage, unused, 208);

// ---------------------------------------------------------------------------------------
// Players and tanks

// 11, game server -> client, 48 bytes: a player already in the match when we joined.
//   +4 char[32] name   +36 u32 player id   +40 u32 kills   +44 u32 deaths
constexpr uint16_t PACKET_PLAYER_IN_GAME = 11;
struct PlayerInGameMessage
{
    PacketHeader header;
    char name[32];
    uint32_t playerId;
    uint32_t kills;
    uint32_t deaths;
};
BRAKMOR_CHECK_MESSAGE(PlayerInGameMessage, 48);
BRAKMOR_CHECK_FIELD(PlayerInGameMessage, name, 4);
BRAKMOR_CHECK_FIELD(PlayerInGameMessage, playerId, 36);
BRAKMOR_CHECK_FIELD(PlayerInGameMessage, kills, 40);
BRAKMOR_CHECK_FIELD(PlayerInGameMessage, deaths, 44);

// 16, game server -> client, 68 bytes: a player left.
//   +4 u32 player id   +8 char[60] reason, may be empty
constexpr uint16_t PACKET_PLAYER_LEAVE = 16;
struct PlayerLeaveMessage
{
    PacketHeader header;
    uint32_t playerId;
    char reason[60];
};
BRAKMOR_CHECK_MESSAGE(PlayerLeaveMessage, 68);
BRAKMOR_CHECK_FIELD(PlayerLeaveMessage, playerId, 4);
BRAKMOR_CHECK_FIELD(PlayerLeaveMessage, reason, 8);

// 17, both directions, 12 bytes.
//   +4 u32 player id (the client: its own)   +8 u8 server: 0 automatic balance, else asked
//   for; the client sends 0   +9 3 bytes padding
constexpr uint16_t PACKET_PLAYER_SWITCH_TEAM = 17;
struct PlayerSwitchTeamMessage
{
    PacketHeader header;
    uint32_t playerId;
    uint8_t requested;
    uint8_t padding[3];
};
BRAKMOR_CHECK_MESSAGE(PlayerSwitchTeamMessage, 12);
BRAKMOR_CHECK_FIELD(PlayerSwitchTeamMessage, playerId, 4);
BRAKMOR_CHECK_FIELD(PlayerSwitchTeamMessage, requested, 8);
BRAKMOR_CHECK_FIELD(PlayerSwitchTeamMessage, padding, 9);

// 18, client -> game server, 8 bytes, after the announced map was loaded.
// 21 DELETE_TANK, 74 TANK_SHOOT_SECONDARY_START, 75 TANK_SHOOT_SECONDARY_STOP,
// 76 TANK_RELOAD_SECONDARY, both directions, 8 bytes; 83 DELETE_POWER_UP, server -> client.
//   +4 u32 player id (the client: its own; for 83 the power-up id)
constexpr uint16_t PACKET_MAP_LOADED = 18;
constexpr uint16_t PACKET_DELETE_TANK = 21;
constexpr uint16_t PACKET_TANK_SHOOT_SECONDARY_START = 74;
constexpr uint16_t PACKET_TANK_SHOOT_SECONDARY_STOP = 75;
constexpr uint16_t PACKET_TANK_RELOAD_SECONDARY = 76;
constexpr uint16_t PACKET_DELETE_POWER_UP = 83;
struct IdMessage
{
    PacketHeader header;
    uint32_t id;
};
BRAKMOR_CHECK_MESSAGE(IdMessage, 8);
BRAKMOR_CHECK_FIELD(IdMessage, id, 4);

// 20, both directions, 44 bytes. The seven part indices (TankPartIndices, as it is) start
// with the armor.
//   +4 u32 player id (client: 0)   +8 armor   +12 platform   +16 turret (also the barrel)
//   +20 primary weapon   +24 secondary weapon   +28 kit   +32 camouflage (all u32)
//   +36 u32 team id (client: 0)   +40 u8 alive flag, 0 builds a wreck (client: 0)   +41 padding
constexpr uint16_t PACKET_SET_TANK = 20;
struct SetTankMessage
{
    PacketHeader header;
    uint32_t playerId;
    TankPartIndices parts;
    uint32_t teamId;
    uint8_t alive;
    uint8_t padding[3];
};
BRAKMOR_CHECK_MESSAGE(SetTankMessage, 44);
BRAKMOR_CHECK_FIELD(SetTankMessage, playerId, 4);
BRAKMOR_CHECK_FIELD(SetTankMessage, parts.armor, 8);
BRAKMOR_CHECK_FIELD(SetTankMessage, parts.platform, 12);
BRAKMOR_CHECK_FIELD(SetTankMessage, parts.turret, 16);
BRAKMOR_CHECK_FIELD(SetTankMessage, parts.primaryWeapon, 20);
BRAKMOR_CHECK_FIELD(SetTankMessage, parts.secondaryWeapon, 24);
BRAKMOR_CHECK_FIELD(SetTankMessage, parts.kit, 28);
BRAKMOR_CHECK_FIELD(SetTankMessage, parts.camouflage, 32);
BRAKMOR_CHECK_FIELD(SetTankMessage, teamId, 36);
BRAKMOR_CHECK_FIELD(SetTankMessage, alive, 40);

// 22, game server -> client, 20 bytes: +4 u32 player id   +8 vector spawn position
// 73 DELETE_PROJECTILE (+4 projectile id, +8 impact position), 79 DELETE_LAND_MINE (+4 mine
// id, +8 explosion position); 77 DEPLOY_LAND_MINE, client -> game server (+4 own player id,
// +8 the platform's absolute position). 20 bytes each.
constexpr uint16_t PACKET_TANK_RESPAWN = 22;
constexpr uint16_t PACKET_DELETE_PROJECTILE = 73;
constexpr uint16_t PACKET_DEPLOY_LAND_MINE = 77;
constexpr uint16_t PACKET_DELETE_LAND_MINE = 79;
struct IdPositionMessage
{
    PacketHeader header;
    uint32_t id;
    WireVector position;
};
BRAKMOR_CHECK_MESSAGE(IdPositionMessage, 20);
BRAKMOR_CHECK_FIELD(IdPositionMessage, id, 4);
BRAKMOR_CHECK_FIELD(IdPositionMessage, position, 8);

// 51, both directions, 28 bytes, when a drive value changed.
//   +4 u32 player id (client: 0)   +8 vector platform position   +20 f32 left drive
//   +24 f32 right drive
constexpr uint16_t PACKET_TANK_MOVE = 51;
struct TankMoveMessage
{
    PacketHeader header;
    uint32_t playerId;
    WireVector position;
    float leftDrive;
    float rightDrive;
};
BRAKMOR_CHECK_MESSAGE(TankMoveMessage, 28);
BRAKMOR_CHECK_FIELD(TankMoveMessage, playerId, 4);
BRAKMOR_CHECK_FIELD(TankMoveMessage, position, 8);
BRAKMOR_CHECK_FIELD(TankMoveMessage, leftDrive, 20);
BRAKMOR_CHECK_FIELD(TankMoveMessage, rightDrive, 24);

// 52, both directions, 32 bytes, every 16 ms of aiming.
//   +4 u32 player id (client: 0)   +8 rotation of the turret   +20 rotation of the barrel
constexpr uint16_t PACKET_TANK_AIM = 52;
struct TankAimMessage
{
    PacketHeader header;
    uint32_t playerId;
    WireVector turretRotation;
    WireVector barrelRotation;
};
BRAKMOR_CHECK_MESSAGE(TankAimMessage, 32);
BRAKMOR_CHECK_FIELD(TankAimMessage, playerId, 4);
BRAKMOR_CHECK_FIELD(TankAimMessage, turretRotation, 8);
BRAKMOR_CHECK_FIELD(TankAimMessage, barrelRotation, 20);

// 100, both directions, 76 bytes, every 100 ms from the client.
//   +4 u32 player id   +8 u32 the player's ping in ms   +12 u32 armor hit points (client:
//   +4 to +15 all 0)   +16 vector platform position   +28 f32 left drive   +32 f32 right drive
//   +36 u8 brake flag   +37 3 bytes padding   +40 platform rotation   +52 turret rotation
//   +64 barrel rotation
constexpr uint16_t PACKET_TANK_STATE = 100;
struct TankStateMessage
{
    PacketHeader header;
    uint32_t playerId;
    uint32_t ping;
    uint32_t armorHitPoints;
    WireVector position;
    float leftDrive;
    float rightDrive;
    uint8_t brake;
    uint8_t padding[3];
    WireVector platformRotation;
    WireVector turretRotation;
    WireVector barrelRotation;
};
BRAKMOR_CHECK_MESSAGE(TankStateMessage, 76);
BRAKMOR_CHECK_FIELD(TankStateMessage, playerId, 4);
BRAKMOR_CHECK_FIELD(TankStateMessage, ping, 8);
BRAKMOR_CHECK_FIELD(TankStateMessage, armorHitPoints, 12);
BRAKMOR_CHECK_FIELD(TankStateMessage, position, 16);
BRAKMOR_CHECK_FIELD(TankStateMessage, leftDrive, 28);
BRAKMOR_CHECK_FIELD(TankStateMessage, rightDrive, 32);
BRAKMOR_CHECK_FIELD(TankStateMessage, brake, 36);
BRAKMOR_CHECK_FIELD(TankStateMessage, platformRotation, 40);
BRAKMOR_CHECK_FIELD(TankStateMessage, turretRotation, 52);
BRAKMOR_CHECK_FIELD(TankStateMessage, barrelRotation, 64);

// ---------------------------------------------------------------------------------------
// Weapons, land mines, damage, score

// 71, client -> game server, 44 bytes: the primary weapon fires.
//   +4 u32 own player id   +8 vector start position   +20 vector direction (unit length)
//   +32 rotation of the projectile's node
constexpr uint16_t PACKET_SHOOT_PRIMARY = 71;
struct ShootPrimaryMessage
{
    PacketHeader header;
    uint32_t playerId;
    WireVector position;
    WireVector direction;
    WireVector rotation;
};
BRAKMOR_CHECK_MESSAGE(ShootPrimaryMessage, 44);
BRAKMOR_CHECK_FIELD(ShootPrimaryMessage, playerId, 4);
BRAKMOR_CHECK_FIELD(ShootPrimaryMessage, position, 8);
BRAKMOR_CHECK_FIELD(ShootPrimaryMessage, direction, 20);
BRAKMOR_CHECK_FIELD(ShootPrimaryMessage, rotation, 32);

// 72, game server -> client, 60 bytes.
//   +4 u32 shooter's player id   +8 u32 projectile id   +12 vector start position
//   +24 vector direction (unit length)   +36 rotation of the node   +48 12 bytes not read
constexpr uint16_t PACKET_NEW_PROJECTILE = 72;
struct NewProjectileMessage
{
    PacketHeader header;
    uint32_t shooterId;
    uint32_t projectileId;
    WireVector position;
    WireVector direction;
    WireVector rotation;
    uint8_t unused[12];
};
BRAKMOR_CHECK_MESSAGE(NewProjectileMessage, 60);
BRAKMOR_CHECK_FIELD(NewProjectileMessage, shooterId, 4);
BRAKMOR_CHECK_FIELD(NewProjectileMessage, projectileId, 8);
BRAKMOR_CHECK_FIELD(NewProjectileMessage, position, 12);
BRAKMOR_CHECK_FIELD(NewProjectileMessage, direction, 24);
BRAKMOR_CHECK_FIELD(NewProjectileMessage, rotation, 36);
BRAKMOR_CHECK_FIELD(NewProjectileMessage, unused, 48);

// 78, game server -> client, 24 bytes.
//   +4 u32 owner's player id   +8 u32 land-mine id   +12 vector position
constexpr uint16_t PACKET_NEW_LAND_MINE = 78;
struct NewLandMineMessage
{
    PacketHeader header;
    uint32_t ownerId;
    uint32_t landMineId;
    WireVector position;
};
BRAKMOR_CHECK_MESSAGE(NewLandMineMessage, 24);
BRAKMOR_CHECK_FIELD(NewLandMineMessage, ownerId, 4);
BRAKMOR_CHECK_FIELD(NewLandMineMessage, landMineId, 8);
BRAKMOR_CHECK_FIELD(NewLandMineMessage, position, 12);

// Source kinds of DAMAGE and SCORE: SourceKind (core/SourceKind.h).

// 80, game server -> client, 44 bytes.
//   +4 u32 victim   +8 u32 attacker   +12 u32 projectile id (land-mine id for kind 5)
//   +16 vector hit position   +28 u32 damage in hit points   +32 u8 remove-source flag
//   +33 3 bytes padding   +36 u32 weapon index (kinds 1, 2)   +40 u32 source kind
constexpr uint16_t PACKET_DAMAGE = 80;
struct DamageMessage
{
    PacketHeader header;
    uint32_t victimId;
    uint32_t attackerId;
    uint32_t sourceId;
    WireVector position;
    uint32_t damage;
    uint8_t removeSource;
    uint8_t padding[3];
    uint32_t weaponIndex;
    uint32_t sourceKind;
};
BRAKMOR_CHECK_MESSAGE(DamageMessage, 44);
BRAKMOR_CHECK_FIELD(DamageMessage, victimId, 4);
BRAKMOR_CHECK_FIELD(DamageMessage, attackerId, 8);
BRAKMOR_CHECK_FIELD(DamageMessage, sourceId, 12);
BRAKMOR_CHECK_FIELD(DamageMessage, position, 16);
BRAKMOR_CHECK_FIELD(DamageMessage, damage, 28);
BRAKMOR_CHECK_FIELD(DamageMessage, removeSource, 32);
BRAKMOR_CHECK_FIELD(DamageMessage, weaponIndex, 36);
BRAKMOR_CHECK_FIELD(DamageMessage, sourceKind, 40);

// 101, game server -> client, 20 bytes.
//   +4 u32 killer   +8 u32 victim   +12 u32 weapon index   +16 u32 source kind
constexpr uint16_t PACKET_SCORE = 101;
struct ScoreMessage
{
    PacketHeader header;
    uint32_t killerId;
    uint32_t victimId;
    uint32_t weaponIndex;
    uint32_t sourceKind;
};
BRAKMOR_CHECK_MESSAGE(ScoreMessage, 20);
BRAKMOR_CHECK_FIELD(ScoreMessage, killerId, 4);
BRAKMOR_CHECK_FIELD(ScoreMessage, victimId, 8);
BRAKMOR_CHECK_FIELD(ScoreMessage, weaponIndex, 12);
BRAKMOR_CHECK_FIELD(ScoreMessage, sourceKind, 16);

// ---------------------------------------------------------------------------------------
// Power-ups, chat, server messages, ping

// 81, game server -> client, 36 bytes. Kinds: 0 platform speed, 1 armor hit points,
// 2 primary damage, 3 primary reload time, 4 secondary damage, 5 repair; 6 and up ignored.
//   +4 u32 power-up id   +8 u32 kind   +12 vector position   +24 rotation
constexpr uint16_t PACKET_NEW_POWER_UP = 81;
struct NewPowerUpMessage
{
    PacketHeader header;
    uint32_t powerUpId;
    uint32_t kind;
    WireVector position;
    WireVector rotation;
};
BRAKMOR_CHECK_MESSAGE(NewPowerUpMessage, 36);
BRAKMOR_CHECK_FIELD(NewPowerUpMessage, powerUpId, 4);
BRAKMOR_CHECK_FIELD(NewPowerUpMessage, kind, 8);
BRAKMOR_CHECK_FIELD(NewPowerUpMessage, position, 12);
BRAKMOR_CHECK_FIELD(NewPowerUpMessage, rotation, 24);

// 82, both directions, 20 bytes.
//   +4 u32 power-up id (client: 0)   +8 u32 player id (client: its own)   +12 u32 kind 0..5
//   +16 u8 not 0: from a crate in the map, 0: bought with kills (client: 0)   +17 padding
constexpr uint16_t PACKET_TANK_USE_POWER_UP = 82;
struct TankUsePowerUpMessage
{
    PacketHeader header;
    uint32_t powerUpId;
    uint32_t playerId;
    uint32_t kind;
    uint8_t fromCrate;
    uint8_t padding[3];
};
BRAKMOR_CHECK_MESSAGE(TankUsePowerUpMessage, 20);
BRAKMOR_CHECK_FIELD(TankUsePowerUpMessage, powerUpId, 4);
BRAKMOR_CHECK_FIELD(TankUsePowerUpMessage, playerId, 8);
BRAKMOR_CHECK_FIELD(TankUsePowerUpMessage, kind, 12);
BRAKMOR_CHECK_FIELD(TankUsePowerUpMessage, fromCrate, 16);

// 501 CHAT, 502 TEAM_CHAT (both directions), 503 SERVER_MESSAGE (server -> client); 264 bytes.
//   +4 u32 sending player's id (client: 0)   +8 char[256] text
constexpr uint16_t PACKET_CHAT = 501;
constexpr uint16_t PACKET_TEAM_CHAT = 502;
constexpr uint16_t PACKET_SERVER_MESSAGE = 503;
struct ChatMessage
{
    PacketHeader header;
    uint32_t playerId;
    char text[256];
};
BRAKMOR_CHECK_MESSAGE(ChatMessage, 264);
BRAKMOR_CHECK_FIELD(ChatMessage, playerId, 4);
BRAKMOR_CHECK_FIELD(ChatMessage, text, 8);

// 1001, both directions, 16 bytes. The client returns the received packet byte for byte
// at once, on the network thread, whatever its size.
//   +4 u32 server data   +8 u32 server data   +12 u32 the local player's ping in ms
constexpr uint16_t PACKET_PING = 1001;
struct PingMessage
{
    PacketHeader header;
    uint32_t serverData1;
    uint32_t serverData2;
    uint32_t ping;
};
BRAKMOR_CHECK_MESSAGE(PingMessage, 16);
BRAKMOR_CHECK_FIELD(PingMessage, serverData1, 4);
BRAKMOR_CHECK_FIELD(PingMessage, serverData2, 8);
BRAKMOR_CHECK_FIELD(PingMessage, ping, 12);

// ---------------------------------------------------------------------------------------
// Map, game status, notices

// Game modes of MAP_STATUS, GAME_STATUS and SERVER_INFO.
enum class GameMode : uint32_t
{
    Deathmatch = 0,
    TeamDeathmatch = 1,
};

// 102, game server -> client, 264 bytes.
//   +4 char[64] server name   +68 char[64] map name   +132 char[64] map archive path
//   +196 char[36] MD5 of the map file (32 lowercase hex digits, NUL, padding)
//   +232 u32 maximum players   +236 u32 time limit s   +240 u32 seconds elapsed
//   +244 u32 respawn delay s   +248 u8 timer running   +249 u8 friendly fire
//   +250 u8 automatic team balance   +251 padding   +252 u32 game mode
//   +256 u32 red team's score   +260 u32 blue team's score
constexpr uint16_t PACKET_MAP_STATUS = 102;
struct MapStatusMessage
{
    PacketHeader header;
    char serverName[64];
    char mapName[64];
    char mapPath[64];
    char mapDigest[36];
    uint32_t maxPlayers;
    uint32_t timeLimit;
    uint32_t elapsed;
    uint32_t respawnDelay;
    uint8_t timerRunning;
    uint8_t friendlyFire;
    uint8_t autoTeamBalance;
    uint8_t padding;
    uint32_t gameMode;
    uint32_t redScore;
    uint32_t blueScore;
};
BRAKMOR_CHECK_MESSAGE(MapStatusMessage, 264);
BRAKMOR_CHECK_FIELD(MapStatusMessage, serverName, 4);
BRAKMOR_CHECK_FIELD(MapStatusMessage, mapName, 68);
BRAKMOR_CHECK_FIELD(MapStatusMessage, mapPath, 132);
BRAKMOR_CHECK_FIELD(MapStatusMessage, mapDigest, 196);
BRAKMOR_CHECK_FIELD(MapStatusMessage, maxPlayers, 232);
BRAKMOR_CHECK_FIELD(MapStatusMessage, timeLimit, 236);
BRAKMOR_CHECK_FIELD(MapStatusMessage, elapsed, 240);
BRAKMOR_CHECK_FIELD(MapStatusMessage, respawnDelay, 244);
BRAKMOR_CHECK_FIELD(MapStatusMessage, timerRunning, 248);
BRAKMOR_CHECK_FIELD(MapStatusMessage, friendlyFire, 249);
BRAKMOR_CHECK_FIELD(MapStatusMessage, autoTeamBalance, 250);
BRAKMOR_CHECK_FIELD(MapStatusMessage, gameMode, 252);
BRAKMOR_CHECK_FIELD(MapStatusMessage, redScore, 256);
BRAKMOR_CHECK_FIELD(MapStatusMessage, blueScore, 260);

// 103, game server -> client, 4 bytes, no body: the chosen tank was refused.
constexpr uint16_t PACKET_TANK_ERROR = 103;

// 105, game server -> client, 388 bytes: +4 char[128] title   +132 char[256] text
constexpr uint16_t PACKET_SHOW_AD = 105;
struct ShowAdMessage
{
    PacketHeader header;
    char title[128];
    char text[256];
};
BRAKMOR_CHECK_MESSAGE(ShowAdMessage, 388);
BRAKMOR_CHECK_FIELD(ShowAdMessage, title, 4);
BRAKMOR_CHECK_FIELD(ShowAdMessage, text, 132);

// 106, game server -> client, 28 bytes.
//   +4 u32 not read   +8 u32 time limit s   +12 u32 seconds elapsed   +16 u32 respawn delay s
//   +20 u8 friendly fire   +21 u8 automatic team balance   +22 2 bytes padding
//   +24 u32 game mode
constexpr uint16_t PACKET_GAME_STATUS = 106;
struct GameStatusMessage
{
    PacketHeader header;
    uint32_t unused;
    uint32_t timeLimit;
    uint32_t elapsed;
    uint32_t respawnDelay;
    uint8_t friendlyFire;
    uint8_t autoTeamBalance;
    uint8_t padding[2];
    uint32_t gameMode;
};
BRAKMOR_CHECK_MESSAGE(GameStatusMessage, 28);
BRAKMOR_CHECK_FIELD(GameStatusMessage, timeLimit, 8);
BRAKMOR_CHECK_FIELD(GameStatusMessage, elapsed, 12);
BRAKMOR_CHECK_FIELD(GameStatusMessage, respawnDelay, 16);
BRAKMOR_CHECK_FIELD(GameStatusMessage, friendlyFire, 20);
BRAKMOR_CHECK_FIELD(GameStatusMessage, autoTeamBalance, 21);
BRAKMOR_CHECK_FIELD(GameStatusMessage, gameMode, 24);

// 5002, game server -> client, 4 bytes, no body: the match is over.
constexpr uint16_t PACKET_SHOW_STATS = 5002;

#undef BRAKMOR_CHECK_FIELD
#undef BRAKMOR_CHECK_MESSAGE

// The highest type number of the catalogue, in either direction (checked against every
// row at compile time): tables indexed by type hold at least this many plus one.
constexpr uint16_t kHighestPacketType = PACKET_SHOW_STATS;

// Lookups over the catalogue, for dispatch tables and log lines.
enum class PacketDirection
{
    FromServer,
    FromClient,
};

// The one wire size of a type, or 0 when the type is not sent in that direction.
uint16_t packetSize(uint16_t type, PacketDirection direction);
// The constant's name ("PACKET_SET_TANK"), or "UNKNOWN" for a type outside the catalogue.
const char* packetName(uint16_t type);
