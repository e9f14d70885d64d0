#pragma once

#include "ui/UserInterface.h"

#include <irrString.h>

#include <string>

class IAccountEvents;
class IGameEvents;
class NetworkController;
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

    // Shows a message in the login window as a refused login does (the map-status check
    // reports "Maps are not the same" this way). Acts on no link.
    void showLoginError(const std::string& message) const;
    // The start menu's yellow notice, shown for a few seconds (a lost link, a refused join).
    void showDisconnectNotice(const irr::core::stringw& text) const;

private:
    NetworkController& controller;
    World* world = nullptr;
    IGameEvents* gameEvents;
    IAccountEvents* account;
    UserInterface* userInterface = &UserInterface::none();
};
