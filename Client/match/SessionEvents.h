#pragma once

#include "network/GameEvents.h"

class MatchServices;

// What a game server says that needs no running match: players coming and going, chat,
// team chat and server lines, and the ping it measured. Main thread only.
class SessionEvents
{
public:
    explicit SessionEvents(const MatchServices& services) : services(services) {}

    void apply(const event::PlayerJoined& joined) const;
    void apply(const event::PlayerPresent& present) const;
    void apply(const event::PlayerLeft& left) const;
    void apply(const event::ChatLine& chat) const;
    void apply(const event::TeamChatLine& chat) const;
    void apply(const event::ServerLine& line) const;
    void apply(const event::PingMeasured& ping) const;

private:
    const MatchServices& services;
};
