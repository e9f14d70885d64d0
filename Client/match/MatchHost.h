#pragma once

#include "match/MatchServices.h"
#include "match/SessionEvents.h"
#include "network/GameEvents.h"

#include <memory>

class ISoundController;
class Match;
class UserInterface;
class World;

// Where the network hands what a game server says. It applies what needs no match itself
// (players, chat, the loading screen, the game's settings), ends the running match and
// makes the next one when a map status is accepted (the match loads its map), hands the
// in-match events to the running match, and ends it with the game link.
//
// Owned by the Controller for the whole run; wired like the network controller. Main
// thread only.
class MatchHost : public IGameEvents
{
public:
    MatchHost();
    ~MatchHost() override;
    MatchHost(const MatchHost&) = delete;
    MatchHost& operator=(const MatchHost&) = delete;

    void setWorld(World* world) { services.setWorld(world); }
    void setUserInterface(UserInterface& ui) { services.setUserInterface(ui); }
    void setSoundController(ISoundController* sound) { services.setSound(sound); }

    bool isMatchRunning() const override { return match != nullptr; }
    // The running match, or null.
    Match* getMatch() const { return match.get(); }
    void apply(const HostEvent& event) override;
    // Handed to the running match, if any.
    void apply(const MatchEvent& event) override;
    // Once a frame, after the network's messages: the running match, if any, finishes the
    // shells that arrived.
    void finishArrivals();

    // A match on the World as it is, without a map status: for harnesses that feed
    // in-match messages to a World they set up themselves. The program never calls it.
    void startMatchWithoutMap();

private:
    void playerLeft(const event::PlayerLeft& left);
    void showLoadingScreen();
    void startMatch(const event::MapAnnounced& map);
    void changeGameStatus(const event::GameStatusChanged& status);
    void showAnnouncement(const event::Announcement& announcement);
    void leaveGame();

    MatchServices services;
    SessionEvents session{services};
    std::unique_ptr<Match> match;
};
