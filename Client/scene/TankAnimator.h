#pragma once

#include "scene/FinishingAnimator.h"

#include <vector3d.h>

namespace irr
{
namespace scene
{

// The tank workshop's assembly show for its preview tank. From its first step the node
// waits 1000 ms at Start, then rolls in a straight line to End in the travel time while
// the platform's track texture scrolls and, for the first 2000 ms of the roll, the turret
// turns back to heading 0; at the end it stands at End and has finished.
//
// TimeForWay is the travel time plus the 1000 ms wait; FinishTime keeps the travel time
// given. The workshop writes the platform and turret indices, which name the preview nodes
// "PLATFORM_<index>" and "TURRET_<index>", before it attaches the animator, and calls
// restart for each new preview tank. The preview node owns the animator.
class TankAnimator : public FinishingAnimator
{
public:
    static constexpr u32 kWaitMs = 1000;
    static constexpr u32 kTurretTurnMs = 2000;
    // Times stay exact as f32 up to here, which the track scroll's arithmetic relies on.
    static constexpr u32 kLongestTimeMs = 1u << 24;

    // A travel time above kLongestTimeMs is cut to it.
    TankAnimator(const core::vector3df& start, const core::vector3df& end, u32 travelTimeMs);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone(ISceneNode* node, ISceneManager* newManager = 0) override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }
    // "FinishTime", "HasFinished", "Start", "End", "TimeForWay", "startRotation".
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    // Missing keys read as the engine's defaults; a value out of range (a negative time, a
    // TimeForWay shorter than the wait or too long, a vector or angle that is not finite)
    // is logged and the current value kept.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    // Ready to play again from the next step; the timetable stays.
    void restart();
    // False when made or restarted; true from the first step at which time has passed since
    // the first step.
    bool isRunning() const { return Running; }

    void setPlatformIndex(u32 index) { PlatformIndex = index; }
    void setTurretIndex(u32 index) { TurretIndex = index; }
    u32 getTimeForWay() const { return TimeForWay; }

private:
    // Direction and speed from Start, End and the travel time; TimeForWay is the travel time
    // plus the wait.
    void setUp(u32 travelTimeMs);
    void scrollTracks(ISceneNode* node, f32 travelled) const;
    void turnTurret(ISceneNode* node, u32 rollingMs);

    core::vector3df Start;
    core::vector3df End;
    core::vector3df Direction;
    f32 StartRotation = 0.f; // 0 = not yet taken
    f32 Speed = 0.f; // units per ms
    u32 StartTimeMs = 0;
    u32 TimeForWay;
    u32 PlatformIndex = 0;
    u32 TurretIndex = 0;
    bool Started = false;
    bool Running = false;
};

} // namespace scene
} // namespace irr
