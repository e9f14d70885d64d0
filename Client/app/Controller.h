#pragma once

#include "app/AccountEventQueue.h"
#include "network/IFrameController.h"

#include <irrTypes.h>

#include <memory>

class IMenuController;
class InputController;
class MatchHost;
class NetworkController;
class SoundController;
class World;

// The frame-level coordinator: once per frame it runs the network work queued for the main
// thread and then has the menus act on the account events it posted, then advances the game (the own tank's state report, the server-list refresh,
// the physics step and the World's update). It owns the menu and network controllers and
// the match host, and carries the quit flag.
//
// Lives from the Client's construction to its destruction; main thread only.
class Controller : public IFrameController
{
public:
    static constexpr irr::f32 kTankStateIntervalMs = 100.0f;
    static constexpr irr::f32 kServerListIntervalMs = 30000.0f;

    Controller();
    ~Controller() override;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // The menu actions; the Controller owns them from now on (deleted after the network
    // controller, so that no network callback finds them gone).
    void setMenuController(std::unique_ptr<IMenuController> menu);
    IMenuController* getMenuController() const { return menuController.get(); }
    NetworkController* getNetworkController() const override { return networkController.get(); }
    // Where the game servers' events are applied; for the whole run.
    MatchHost& getMatchHost() const { return *matchHost; }

    void setWorld(World* value) { world = value; }
    World* getWorld() const { return world; }
    void setInputController(InputController* value) { inputController = value; }
    void setSoundController(SoundController* value) { soundController = value; }

    // Runs every handler the network threads have posted, then has the menus act on the
    // account events those handlers posted; false once quit was asked for.
    bool pollNetwork();
    // One frame of game work; frame time in milliseconds.
    void update(irr::f32 deltaMs);
    // The own tank's state report to the server it plays on.
    void sendTankState();

    void reloadSettings(irr::io::IrrIni* settings) override;
    void quit() override { quitRequested = true; }
    bool isQuitRequested() const { return quitRequested; }

private:
    bool quitRequested = false;
    World* world = nullptr;
    InputController* inputController = nullptr;
    SoundController* soundController = nullptr;
    std::unique_ptr<IMenuController> menuController;
    // What the authentication handlers ask of the menus, until pollNetwork drains it.
    AccountEventQueue accountEvents;
    // Declared before the network controller, which hands it events: it goes after it.
    std::unique_ptr<MatchHost> matchHost;
    std::unique_ptr<NetworkController> networkController;
    // Frame time not yet spent on periodic sends (ms); only advance while in a game.
    irr::f32 tankStateAccumulator = 0.0f;
    irr::f32 serverListAccumulator = 0.0f;
};
