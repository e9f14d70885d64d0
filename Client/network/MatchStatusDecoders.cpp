// A match coming in and going out: the map status that checks the server's map (the match
// loads it), the game status that resets the clock, the end-of-match table, the loading
// screen's announcement and the refused tank. The dispatcher has checked the size and that
// the message came from the current game link.

#include "network/MatchStatusDecoders.h"

#include "core/Logger.h"
#include "core/MD5.h"
#include "network/GameEvents.h"
#include "network/HandlerContext.h"
#include "network/NetworkController.h"
#include "network/PacketBuilders.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "world/Game.h"
#include "world/MapScene.h"
#include "world/Player.h"
#include "world/World.h"

namespace
{
const char* const kMapsDiffer = "Maps are not the same";

// 102: the map as the match loads it, and its digest, which is checked here.
event::MapAnnounced decodeMapStatus(const Packet& packet, std::string& digest)
{
    PacketReader reader(packet);
    event::MapAnnounced map;
    map.serverName = reader.readText(sizeof(MapStatusMessage::serverName));
    map.mapName = reader.readText(sizeof(MapStatusMessage::mapName));
    map.mapPath = reader.readText(sizeof(MapStatusMessage::mapPath));
    digest = reader.readText(sizeof(MapStatusMessage::mapDigest));
    map.maxPlayers = reader.readU32();
    map.timeLimitSec = reader.readU32();
    map.elapsedSec = reader.readU32();
    map.respawnDelaySec = reader.readU32();
    map.timerRunning = reader.readFlag();
    map.friendlyFire = reader.readFlag();
    map.autoBalance = reader.readFlag();
    reader.skip(sizeof(MapStatusMessage::padding));
    map.gameMode = reader.readU32();
    map.redScore = reader.readU32();
    map.blueScore = reader.readU32();
    return map;
}

// The digest of the local file the server names, or "" when the path is not one a server
// may name (see MapScene::isAllowedMapPath) or the file cannot be read: no digest is never
// the server's.
std::string localMapDigest(const std::string& path)
{
    if (!MapScene::isAllowedMapPath(path.c_str()))
        return "";
    return getFileHash(path.c_str()).c_str();
}

// However long a server wants its players to wait after a death, no longer than the game
// allows; the line of a cut delay is written once per type on the link.
uint32_t boundedRespawnDelay(uint32_t announcedSec, const HandlerContext& context, uint16_t type)
{
    if (announcedSec <= Game::kLongestRespawnDelaySec)
        return announcedSec;
    if (context.firstOnLink(Refusal::ValueReplaced, type))
        Logger::getInstance().logf(1, "Respawn delay of %u s cut to %u s", announcedSec, Game::kLongestRespawnDelaySec);
    return Game::kLongestRespawnDelaySec;
}

} // namespace

void MatchStatusDecoders::onPacketMapStatus(const Packet& packet, const ConnectionPtr& link)
{
    Logger::getInstance().log(0, "onPacketMapStatus()");
    std::string digest;
    event::MapAnnounced map = decodeMapStatus(packet, digest);
    map.respawnDelaySec = boundedRespawnDelay(map.respawnDelaySec, context, packet.type);
    // The loading screen stays on screen while the map is checked and loaded.
    context.events().apply(event::MapLoading{});
    const std::string ownDigest = localMapDigest(map.mapPath);
    if (ownDigest.empty() || ownDigest != digest)
        return refuseAnnouncedMap(map.mapPath, digest, ownDigest, link);
    context.events().apply(map);
    context.network().sendToGameServer(
        buildMapLoaded(static_cast<uint32_t>(context.state().getLocalPlayer()->getId())));
    Logger::getInstance().log(0, "[Server] Map Status");
}

// The server's map is not ours (or not one we may read): the player is told, and the link
// closes once what is queued on it was written. The world stays as it was. The map
// statuses that came behind it in the same delivery are refused alike, with no lines of
// their own.
void MatchStatusDecoders::refuseAnnouncedMap(const std::string& mapPath, const std::string& announcedDigest,
                                             const std::string& ownDigest, const ConnectionPtr& link)
{
    const bool writeLines = context.firstOnLink(Refusal::Repeated, PACKET_MAP_STATUS);
    if (writeLines)
    {
        Logger& logger = Logger::getInstance();
        if (!MapScene::isAllowedMapPath(mapPath.c_str()))
            logger.logf(1, "Map path refused: '%s'", mapPath.c_str());
        logger.log(1, kMapsDiffer);
        logger.logf(0, "Receiving Hash: %s", announcedDigest.c_str());
        logger.logf(0, "Own hash: %s", ownDigest.c_str());
    }
    context.showLoginError(kMapsDiffer, writeLines);
    link->close(true, Connection::kClosedByClient);
}

event::GameStatusChanged MatchStatusDecoders::gameStatus(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketGameStatus()");
    PacketReader reader(packet);
    event::GameStatusChanged status;
    reader.skip(sizeof(GameStatusMessage::unused));
    status.timeLimitSec = reader.readU32();
    status.elapsedSec = reader.readU32();
    status.respawnDelaySec = reader.readU32();
    status.friendlyFire = reader.readFlag();
    status.autoBalance = reader.readFlag();
    reader.skip(sizeof(GameStatusMessage::padding));
    status.gameMode = reader.readU32();
    status.respawnDelaySec = boundedRespawnDelay(status.respawnDelaySec, context, packet.type);
    return status;
}

event::MatchOver MatchStatusDecoders::showStats(const Packet&) const
{
    Logger::getInstance().log(0, "onPacketShowStats()");
    Logger::getInstance().log(0, "[Server] Show Stats");
    return event::MatchOver{};
}

event::Announcement MatchStatusDecoders::announcement(const Packet& packet) const
{
    Logger::getInstance().log(0, "onPacketShowAd()");
    PacketReader reader(packet);
    event::Announcement announcement;
    announcement.title = reader.readText(sizeof(ShowAdMessage::title));
    announcement.text = reader.readText(sizeof(ShowAdMessage::text));
    return announcement;
}

void MatchStatusDecoders::onPacketTankError(const Packet&, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "[Server] Tank Error");
}
