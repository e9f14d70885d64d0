#pragma once

#include "ui/UserInterface.h"

class ISoundController;
class World;

namespace irr
{
namespace scene
{
class ISceneManager;
}
} // namespace irr

// What the match code applies the server's events to: the World, the live user interface
// (asked at every use: a device restart rebuilds its parts), the sound (none: silent), the
// engine's scene through the World's device, and the settings a match reads once when it
// starts. The match host keeps one for the whole run and rewires it; everything of the match
// borrows it. Main thread only.
class MatchServices
{
public:
    void setWorld(World* value) { gameWorld = value; }
    void setUserInterface(UserInterface& value) { userInterface = &value; }
    void setSound(ISoundController* value) { soundController = value; }
    // Reads what a match takes from the settings file, at its start: a change in the options
    // applies from the next match on.
    void readMatchSettings();

    // Events reach the match only once the World is wired (the dispatcher sees to that).
    World& world() const { return *gameWorld; }
    bool hasWorld() const { return gameWorld != nullptr; }
    UserInterface& ui() const { return *userInterface; }
    ISoundController* sound() const { return soundController; }
    // The scene of the World's device; none while the World has no device.
    irr::scene::ISceneManager* sceneManager() const;
    // The device's anti-aliasing, which the tanks' materials follow.
    bool antialias() const { return antialiasOn; }

private:
    World* gameWorld = nullptr;
    UserInterface* userInterface = &UserInterface::none();
    ISoundController* soundController = nullptr;
    bool antialiasOn = false;
};
