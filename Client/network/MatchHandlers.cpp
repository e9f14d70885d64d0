// A match coming in and going out: the map status that checks the server's map (the match
// loads it), the game status that resets the clock, the end-of-match table, the loading
// screen's announcement and the refused tank. Each handler decodes its message into a
// struct and hands it to the match; the dispatcher has checked the size and that the
// message came from the current game link.

#include "network/NetworkController.h"

#include "core/Logger.h"
#include "core/MD5.h"
#include "network/GameEvents.h"
#include "network/PacketBuilders.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "world/Player.h"
#include "world/World.h"

namespace
{
const char* const kMapsDiffer = "Maps are not the same";

// ---- decoded messages ----

// 102
struct MapStatus
{
    std::string serverName;
    std::string mapName;
    std::string mapPath;
    std::string digest;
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

// 106
struct GameStatus
{
    uint32_t timeLimitSec = 0;
    uint32_t elapsedSec = 0;
    uint32_t respawnDelaySec = 0;
    bool friendlyFire = false;
    bool autoBalance = false;
    uint32_t gameMode = 0;
};

// 105
struct Announcement
{
    std::string title;
    std::string text;
};

MapStatus decodeMapStatus(const Packet& packet)
{
    PacketReader reader(packet);
    MapStatus status;
    status.serverName = reader.readText(sizeof(MapStatusMessage::serverName));
    status.mapName = reader.readText(sizeof(MapStatusMessage::mapName));
    status.mapPath = reader.readText(sizeof(MapStatusMessage::mapPath));
    status.digest = reader.readText(sizeof(MapStatusMessage::mapDigest));
    status.maxPlayers = reader.readU32();
    status.timeLimitSec = reader.readU32();
    status.elapsedSec = reader.readU32();
    status.respawnDelaySec = reader.readU32();
    status.timerRunning = reader.readFlag();
    status.friendlyFire = reader.readFlag();
    status.autoBalance = reader.readFlag();
    reader.skip(sizeof(MapStatusMessage::padding));
    status.gameMode = reader.readU32();
    status.redScore = reader.readU32();
    status.blueScore = reader.readU32();
    return status;
}

GameStatus decodeGameStatus(const Packet& packet)
{
    PacketReader reader(packet);
    GameStatus status;
    reader.skip(sizeof(GameStatusMessage::unused));
    status.timeLimitSec = reader.readU32();
    status.elapsedSec = reader.readU32();
    status.respawnDelaySec = reader.readU32();
    status.friendlyFire = reader.readFlag();
    status.autoBalance = reader.readFlag();
    reader.skip(sizeof(GameStatusMessage::padding));
    status.gameMode = reader.readU32();
    return status;
}

Announcement decodeAnnouncement(const Packet& packet)
{
    PacketReader reader(packet);
    Announcement announcement;
    announcement.title = reader.readText(sizeof(ShowAdMessage::title));
    announcement.text = reader.readText(sizeof(ShowAdMessage::text));
    return announcement;
}

// The digest of the local file the server names, or "" when the path is not one a server
// may name (see World::isAllowedMapPath) or the file cannot be read: no digest is never
// the server's.
std::string localMapDigest(const std::string& path)
{
    if (!World::isAllowedMapPath(path.c_str()))
    {
        Logger::getInstance().logf(1, "Map path refused: '%s'", path.c_str());
        return "";
    }
    return getFileHash(path.c_str()).c_str();
}

} // namespace

void NetworkController::onPacketMapStatus(const Packet& packet, const ConnectionPtr& link)
{
    Logger::getInstance().log(0, "onPacketMapStatus()");
    const MapStatus status = decodeMapStatus(packet);
    // The loading screen stays on screen while the map is checked and loaded.
    events->apply(event::MapLoading{});
    const std::string ownDigest = localMapDigest(status.mapPath);
    if (ownDigest.empty() || ownDigest != status.digest)
        return refuseAnnouncedMap(status.digest, ownDigest, link);

    event::MapAnnounced announced;
    announced.serverName = status.serverName;
    announced.mapName = status.mapName;
    announced.mapPath = status.mapPath;
    announced.maxPlayers = status.maxPlayers;
    announced.timeLimitSec = status.timeLimitSec;
    announced.elapsedSec = status.elapsedSec;
    announced.respawnDelaySec = status.respawnDelaySec;
    announced.timerRunning = status.timerRunning;
    announced.friendlyFire = status.friendlyFire;
    announced.autoBalance = status.autoBalance;
    announced.gameMode = status.gameMode;
    announced.redScore = status.redScore;
    announced.blueScore = status.blueScore;
    events->apply(announced);
    sendToGameServer(buildMapLoaded(static_cast<uint32_t>(state().getLocalPlayer()->getId())));
    Logger::getInstance().log(0, "[Server] Map Status");
}

// The server's map is not ours (or not one we may read): the player is told, and the link
// closes once what is queued on it was written. The world stays as it was.
void NetworkController::refuseAnnouncedMap(const std::string& announcedDigest, const std::string& ownDigest,
                                           const ConnectionPtr& link)
{
    Logger& logger = Logger::getInstance();
    logger.log(1, kMapsDiffer);
    logger.logf(0, "Receiving Hash: %s", announcedDigest.c_str());
    logger.logf(0, "Own hash: %s", ownDigest.c_str());
    showLoginError(kMapsDiffer);
    link->close(true, Connection::kClosedByClient);
}

void NetworkController::onPacketGameStatus(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketGameStatus()");
    const GameStatus status = decodeGameStatus(packet);
    events->apply(event::GameStatusChanged{status.timeLimitSec, status.elapsedSec, status.respawnDelaySec,
                                           status.friendlyFire, status.autoBalance, status.gameMode});
}

void NetworkController::onPacketShowStats(const Packet&, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketShowStats()");
    events->apply(event::MatchOver{});
    Logger::getInstance().log(0, "[Server] Show Stats");
}

void NetworkController::onPacketShowAd(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketShowAd()");
    const Announcement announcement = decodeAnnouncement(packet);
    events->apply(event::Announcement{announcement.title, announcement.text});
}

void NetworkController::onPacketTankError(const Packet&, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "[Server] Tank Error");
}
