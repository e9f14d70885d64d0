#pragma once

#include "network/Connection.h"
#include "network/Packet.h"

class HandlerContext;

// The people of a game session: players coming, going and changing sides, chat, team chat,
// server lines and the ping the server measured. Each decodes and validates its message,
// then hands a typed event to the match host. The dispatcher acts on them from the current
// game link only, with exactly their type's size.
class SessionHandlers
{
public:
    explicit SessionHandlers(HandlerContext& context) : context(context) {}

    void onPacketPlayerJoin(const Packet& packet, const ConnectionPtr& link);
    void onPacketPlayerInGame(const Packet& packet, const ConnectionPtr& link);
    void onPacketPlayerLeave(const Packet& packet, const ConnectionPtr& link);
    void onPacketPlayerSwitchTeam(const Packet& packet, const ConnectionPtr& link);
    void onPacketChat(const Packet& packet, const ConnectionPtr& link);
    void onPacketTeamChat(const Packet& packet, const ConnectionPtr& link);
    void onPacketServerMessage(const Packet& packet, const ConnectionPtr& link);
    void onPacketPing(const Packet& packet, const ConnectionPtr& link);

private:
    HandlerContext& context;
};
