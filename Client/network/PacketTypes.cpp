/*
 * Maps each message type to its name and to its wire size in each direction through one constant
 * table, searched row by row. packetSize and packetName both go through findRow, so a type missing
 * from the table reads as not sent (0) and as "UNKNOWN". A compile-time check ties the table to
 * kHighestPacketType, so that tables indexed by type stay large enough for every row.
 */
#include "network/PacketTypes.h"

namespace
{
// One row per message type. Each size is the whole message, header included, or kBare for a
// message with no body.
struct CatalogueRow
{
    uint16_t type;
    const char* name;
    uint16_t fromServerSize; // 0: the server never sends it
    uint16_t fromClientSize; // 0: the client never sends it
};

// The 4-byte header alone, which is all that AUTHENTICATE, SUCCESS_REGISTER, TANK_ERROR and
// SHOW_STATS carry.
constexpr uint16_t kBare = kPacketHeaderSize;

// Sizes come from sizeof of the layouts, which the header checks against their wire sizes, so a
// changed layout changes its row too. Order does not matter to the lookups; a type listed twice
// would only ever yield its first row.
constexpr CatalogueRow kCatalogue[] = {
    {PACKET_AUTHENTICATE, "PACKET_AUTHENTICATE", kBare, 0},
    {PACKET_ERROR_JOIN, "PACKET_ERROR_JOIN", sizeof(ErrorMessage), 0},
    {PACKET_REGISTER, "PACKET_REGISTER", 0, sizeof(RegisterMessage)},
    {PACKET_LOGIN, "PACKET_LOGIN", 0, sizeof(LoginMessage)},
    {PACKET_ERROR_REGISTER, "PACKET_ERROR_REGISTER", sizeof(ErrorMessage), 0},
    {PACKET_ERROR_LOGIN, "PACKET_ERROR_LOGIN", sizeof(ErrorMessage), 0},
    {PACKET_SUCCESS_REGISTER, "PACKET_SUCCESS_REGISTER", kBare, 0},
    {PACKET_SUCCESS_LOGIN, "PACKET_SUCCESS_LOGIN", sizeof(PlayerIdentityMessage), 0},
    {PACKET_PLAYER_JOIN, "PACKET_PLAYER_JOIN", sizeof(PlayerIdentityMessage), sizeof(PlayerIdentityMessage)},
    {PACKET_PLAYER_IN_GAME, "PACKET_PLAYER_IN_GAME", sizeof(PlayerInGameMessage), 0},
    {PACKET_PLAYER_LEAVE, "PACKET_PLAYER_LEAVE", sizeof(PlayerLeaveMessage), 0},
    {PACKET_PLAYER_SWITCH_TEAM, "PACKET_PLAYER_SWITCH_TEAM", sizeof(PlayerSwitchTeamMessage),
     sizeof(PlayerSwitchTeamMessage)},
    {PACKET_MAP_LOADED, "PACKET_MAP_LOADED", 0, sizeof(IdMessage)},
    {PACKET_SET_TANK, "PACKET_SET_TANK", sizeof(SetTankMessage), sizeof(SetTankMessage)},
    {PACKET_DELETE_TANK, "PACKET_DELETE_TANK", sizeof(IdMessage), sizeof(IdMessage)},
    {PACKET_TANK_RESPAWN, "PACKET_TANK_RESPAWN", sizeof(IdPositionMessage), 0},
    {PACKET_TANK_MOVE, "PACKET_TANK_MOVE", sizeof(TankMoveMessage), sizeof(TankMoveMessage)},
    {PACKET_TANK_AIM, "PACKET_TANK_AIM", sizeof(TankAimMessage), sizeof(TankAimMessage)},
    {PACKET_SHOOT_PRIMARY, "PACKET_SHOOT_PRIMARY", 0, sizeof(ShootPrimaryMessage)},
    {PACKET_NEW_PROJECTILE, "PACKET_NEW_PROJECTILE", sizeof(NewProjectileMessage), 0},
    {PACKET_DELETE_PROJECTILE, "PACKET_DELETE_PROJECTILE", sizeof(IdPositionMessage), 0},
    {PACKET_TANK_SHOOT_SECONDARY_START, "PACKET_TANK_SHOOT_SECONDARY_START", sizeof(IdMessage), sizeof(IdMessage)},
    {PACKET_TANK_SHOOT_SECONDARY_STOP, "PACKET_TANK_SHOOT_SECONDARY_STOP", sizeof(IdMessage), sizeof(IdMessage)},
    {PACKET_TANK_RELOAD_SECONDARY, "PACKET_TANK_RELOAD_SECONDARY", sizeof(IdMessage), sizeof(IdMessage)},
    {PACKET_DEPLOY_LAND_MINE, "PACKET_DEPLOY_LAND_MINE", 0, sizeof(IdPositionMessage)},
    {PACKET_NEW_LAND_MINE, "PACKET_NEW_LAND_MINE", sizeof(NewLandMineMessage), 0},
    {PACKET_DELETE_LAND_MINE, "PACKET_DELETE_LAND_MINE", sizeof(IdPositionMessage), 0},
    {PACKET_DAMAGE, "PACKET_DAMAGE", sizeof(DamageMessage), 0},
    {PACKET_NEW_POWER_UP, "PACKET_NEW_POWER_UP", sizeof(NewPowerUpMessage), 0},
    {PACKET_TANK_USE_POWER_UP, "PACKET_TANK_USE_POWER_UP", sizeof(TankUsePowerUpMessage),
     sizeof(TankUsePowerUpMessage)},
    {PACKET_DELETE_POWER_UP, "PACKET_DELETE_POWER_UP", sizeof(IdMessage), 0},
    {PACKET_TANK_STATE, "PACKET_TANK_STATE", sizeof(TankStateMessage), sizeof(TankStateMessage)},
    {PACKET_SCORE, "PACKET_SCORE", sizeof(ScoreMessage), 0},
    {PACKET_MAP_STATUS, "PACKET_MAP_STATUS", sizeof(MapStatusMessage), 0},
    {PACKET_TANK_ERROR, "PACKET_TANK_ERROR", kBare, 0},
    {PACKET_SHOW_AD, "PACKET_SHOW_AD", sizeof(ShowAdMessage), 0},
    {PACKET_GAME_STATUS, "PACKET_GAME_STATUS", sizeof(GameStatusMessage), 0},
    {PACKET_CHAT, "PACKET_CHAT", sizeof(ChatMessage), sizeof(ChatMessage)},
    {PACKET_TEAM_CHAT, "PACKET_TEAM_CHAT", sizeof(ChatMessage), sizeof(ChatMessage)},
    {PACKET_SERVER_MESSAGE, "PACKET_SERVER_MESSAGE", sizeof(ChatMessage), 0},
    {PACKET_PING, "PACKET_PING", sizeof(PingMessage), sizeof(PingMessage)},
    {PACKET_SERVER_INFO, "PACKET_SERVER_INFO", sizeof(ServerInfoMessage), 0},
    {PACKET_SERVER_STATUS, "PACKET_SERVER_STATUS", sizeof(ServerStatusMessage), 0},
    {PACKET_SHOW_STATS, "PACKET_SHOW_STATS", kBare, 0},
};

// constexpr so that the static_assert below runs this loop at compile time: a row added with a
// type above 5002 stops the build until kHighestPacketType is raised.
constexpr bool noTypeAboveTheHighest()
{
    for (const CatalogueRow& row : kCatalogue)
        if (row.type > kHighestPacketType)
            return false;
    return true;
}
static_assert(noTypeAboveTheHighest(), "kHighestPacketType is below a type of the catalogue");

// Linear scan that returns null for a type not in the table, e.g. 7777, which the callers turn
// into 0 or "UNKNOWN".
const CatalogueRow* findRow(uint16_t type)
{
    for (const CatalogueRow& row : kCatalogue)
    {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}
} // namespace

// E.g. PACKET_SET_TANK gives 44 in either direction; PACKET_MAP_LOADED gives 0 from the server and
// 8 from the client.
uint16_t packetSize(uint16_t type, PacketDirection direction)
{
    const CatalogueRow* row = findRow(type);
    // An unknown type and a type not sent in this direction both come back as 0, so callers cannot
    // tell them apart.
    if (!row)
        return 0;
    return direction == PacketDirection::FromServer ? row->fromServerSize : row->fromClientSize;
}

// The result points to a string literal that lives as long as the program, so a log line may keep
// it.
const char* packetName(uint16_t type)
{
    const CatalogueRow* row = findRow(type);
    return row ? row->name : "UNKNOWN";
}
