#pragma once

#include "app/TankInput.h"

#include <irrTypes.h>

class InputController;
struct InputFrame;
struct InputTargets;
class World;

// The game input's frame, read from the key states of the InputController: the menus'
// keys, the tank workshop's assembly (its keys act as they come, in the InputController),
// the chat, the HUD's keys and the cameras; the local tank's controls are the TankInput's.
// What the game server decides goes out as requests, and only while the network controller
// has a game link up; what is local (menus, camera) happens anyway. Main thread only.
class GameInput
{
public:
    GameInput(const InputController& keys, const InputTargets& targets);
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;

    // One frame of the active window; nothing without a local player. The caller ages
    // the key states afterwards.
    void update(irr::f32 deltaMs, World& world);

private:
    void escape(const InputFrame& frame);
    void escapeToInGameMenu(const InputFrame& frame);
    void leaveMenuForGame();
    void closeWorkshop(irr::u32 fadeMs);
    void restoreSoundVolume();
    void sendAssembledTank(const InputFrame& frame);
    void spectatorButtons();
    void sendChat();
    void inputKeys(const InputFrame& frame);
    void cameraKeys();
    void changeTank(const InputFrame& frame);
    void chatKeys(const InputFrame& frame);
    void openChat(const InputFrame& frame, irr::s32 mode);

    const InputController& keys;
    const InputTargets& targets;
    TankInput tankInput;
};
