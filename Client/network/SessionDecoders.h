#pragma once

#include "network/GameEvents.h"
#include "network/Packet.h"

class HandlerContext;

// The people of a game session: players coming, going and changing sides, chat, team chat,
// server lines and the ping the server measured. Each decoder reads its message straight
// into its event, with the players it names resolved against the World, or throws
// PacketError before anything changed. The dispatcher hands the team switch to the running
// match and the rest to the match host; it acts on them from the current game link only,
// with exactly their type's size.
class SessionDecoders
{
public:
    explicit SessionDecoders(const HandlerContext& context) : context(context) {}

    event::PlayerJoined playerJoin(const Packet& packet) const;
    event::PlayerPresent playerInGame(const Packet& packet) const;
    event::PlayerLeft playerLeave(const Packet& packet) const;
    event::TeamSwitched switchTeam(const Packet& packet) const;
    event::ChatLine chat(const Packet& packet) const;
    event::TeamChatLine teamChat(const Packet& packet) const;
    event::ServerLine serverMessage(const Packet& packet) const;
    event::PingMeasured ping(const Packet& packet) const;

private:
    const HandlerContext& context;
};
