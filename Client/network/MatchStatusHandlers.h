#pragma once

#include "network/Connection.h"
#include "network/Packet.h"

#include <string>

class HandlerContext;

// A match coming in and going out: the map status (checked here, loaded by the match), the
// game status, the end-of-match table, the loading screen's announcement and the refused
// tank. Each hands a typed event to the match host; the dispatcher acts on them from the
// current game link only, with exactly their type's size.
class MatchStatusHandlers
{
public:
    explicit MatchStatusHandlers(HandlerContext& context) : context(context) {}

    void onPacketMapStatus(const Packet& packet, const ConnectionPtr& link);
    void onPacketGameStatus(const Packet& packet, const ConnectionPtr& link);
    void onPacketShowStats(const Packet& packet, const ConnectionPtr& link);
    void onPacketShowAd(const Packet& packet, const ConnectionPtr& link);
    void onPacketTankError(const Packet& packet, const ConnectionPtr& link);

private:
    // The server's map is not ours: the player is told and the link closes.
    void refuseAnnouncedMap(const std::string& mapPath, const std::string& announcedDigest,
                            const std::string& ownDigest, const ConnectionPtr& link);

    HandlerContext& context;
};
