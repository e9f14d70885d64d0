#pragma once

#include "network/Connection.h"
#include "network/GameEvents.h"
#include "network/Packet.h"

#include <string>

class HandlerContext;

// A match coming in and going out. The game status, the end-of-match table and the loading
// screen's announcement are decoders: each returns its event and the dispatcher hands it
// on. The map status is a handler of its own: it shows the loading screen, checks the
// server's map against the local file, then either starts the match and answers the server
// or refuses the map and closes the link. The refused tank is only logged. The dispatcher
// acts on them from the current game link only, with exactly their type's size.
class MatchStatusDecoders
{
public:
    explicit MatchStatusDecoders(HandlerContext& context) : context(context) {}

    void onPacketMapStatus(const Packet& packet, const ConnectionPtr& link);
    void onPacketTankError(const Packet& packet, const ConnectionPtr& link);
    event::GameStatusChanged gameStatus(const Packet& packet) const;
    event::MatchOver showStats(const Packet& packet) const;
    event::Announcement announcement(const Packet& packet) const;

private:
    // The server's map is not ours: the player is told and the link closes.
    void refuseAnnouncedMap(const std::string& mapPath, const std::string& announcedDigest,
                            const std::string& ownDigest, const ConnectionPtr& link);

    HandlerContext& context;
};
