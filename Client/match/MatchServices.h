#pragma once

#include "ui/UserInterface.h"

class ISoundController;
class World;

// What the match code applies the server's events to: the World, the live user interface
// (asked at every use: a device restart rebuilds its parts) and the sound (none: silent).
// The match host keeps one for the whole run and rewires it; everything of the match
// borrows it. Main thread only.
class MatchServices
{
public:
    void setWorld(World* value) { gameWorld = value; }
    void setUserInterface(UserInterface& value) { userInterface = &value; }
    void setSound(ISoundController* value) { soundController = value; }

    // Events reach the match only once the World is wired (the dispatcher sees to that).
    World& world() const { return *gameWorld; }
    bool hasWorld() const { return gameWorld != nullptr; }
    UserInterface& ui() const { return *userInterface; }
    ISoundController* sound() const { return soundController; }

private:
    World* gameWorld = nullptr;
    UserInterface* userInterface = &UserInterface::none();
    ISoundController* soundController = nullptr;
};
