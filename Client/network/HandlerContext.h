#pragma once

#include "network/Refusal.h"
#include "ui/UserInterface.h"

#include <irrString.h>

#include <string>

class IAccountEvents;
class IGameEvents;
class NetworkController;
class RefusedPacketLog;
class World;

// What every family of packet handlers shares: the game state it validates against, where
// its typed events go (the match host for a game server's, the menus' queue for an
// authentication server's), the user interface and the network controller, whose
// sendToGameServer/sendToAuthServer is the one send path. The NetworkController owns the
// one context and keeps it wired; the handlers ask it at every use, so a rewiring (after a
// device restart) reaches them at once. Main thread only.
class HandlerContext
{
public:
    explicit HandlerContext(NetworkController& network);
    HandlerContext(const HandlerContext&) = delete;
    HandlerContext& operator=(const HandlerContext&) = delete;

    void setWorld(World* value) { world = value; }
    bool hasWorld() const { return world != nullptr; }
    // The game state; the dispatcher acts on no message before the World is wired.
    World& state() const { return *world; }
    void setGameEvents(IGameEvents& sink) { gameEvents = &sink; }
    IGameEvents& events() const { return *gameEvents; }
    void setAccountEvents(IAccountEvents& sink) { account = &sink; }
    IAccountEvents& accountEvents() const { return *account; }
    // The View's live user interface, asked at every use.
    void setUserInterface(UserInterface& value) { userInterface = &value; }
    UserInterface& ui() const { return *userInterface; }
    NetworkController& network() const { return controller; }

    // While the dispatcher runs a handler: the log of the link its packet came from, where
    // the lines a server could repeat at will are kept to one per type and reason. Null
    // otherwise (a harness that calls a handler itself).
    void setLinkLog(RefusedPacketLog* log) { linkLog = log; }
    RefusedPacketLog* getLinkLog() const { return linkLog; }
    // True when the line of that kind about a message of that type is to be written: the
    // first on the link (later ones are counted for its closing line), or any without one.
    bool firstOnLink(Refusal kind, uint16_t type) const;

    // Shows a message in the login window as a refused login does (the map-status check
    // reports "Maps are not the same" this way), and its line when writeLine is set (the
    // callers keep it to one per link). Acts on no link.
    void showLoginError(const std::string& message, bool writeLine) const;
    // The start menu's yellow notice, shown for a few seconds (a lost link, a refused join).
    void showDisconnectNotice(const irr::core::stringw& text) const;

private:
    NetworkController& controller;
    World* world = nullptr;
    IGameEvents* gameEvents;
    IAccountEvents* account;
    UserInterface* userInterface = &UserInterface::none();
    RefusedPacketLog* linkLog = nullptr;
};
