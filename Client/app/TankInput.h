#pragma once

#include <irrTypes.h>

class InputController;
struct InputFrame;
struct InputTargets;
struct PartInfo;
class Tank;

// The game input for the local tank: tracks, brake, reload, kit, power-ups, both weapons
// and the aim, read from the key states of the InputController. The server decides what
// really happens; what goes out here are requests. Main thread only.
class TankInput
{
public:
    // Kills since the last request that buy a power-up.
    static constexpr irr::u32 kPowerUpKills = 3;
    // The aim request goes out at most once per this much frame time of moving cursor.
    static constexpr irr::f32 kAimIntervalMs = 16.0f;

    TankInput(const InputController& keys, const InputTargets& targets) : keys(keys), targets(targets) {}
    TankInput(const TankInput&) = delete;
    TankInput& operator=(const TankInput&) = delete;

    // One frame, outside the menus: nothing for a tank that is missing, destroyed, just
    // set, or outside an active match.
    void update(const InputFrame& frame);

private:
    void drive(Tank& tank);
    void reloadBrakeKitPowerUp(const InputFrame& frame, Tank& tank);
    void useKit(const InputFrame& frame, Tank& tank);
    void switchNightVision(const PartInfo* kitEntry);
    void requestPowerUp(const InputFrame& frame, const Tank& tank);
    void firePrimary(const InputFrame& frame, Tank& tank);
    void fireSecondary(const InputFrame& frame, Tank& tank);
    void aim(const InputFrame& frame, Tank& tank);

    const InputController& keys;
    const InputTargets& targets;
    // Frame time of moving cursor since the last aim request.
    irr::f32 aimAccumulator = 0.0f;
};
