#pragma once

#include "world/TankPart.h"

// The hull with tracks and wheels. The drive values and the brake are the current track
// inputs; the World turns them into wheel forces.
class Platform : public TankPart
{
public:
    static constexpr irr::f32 kDefaultEngineForce = 4600.0f;

    Platform() = default;
    explicit Platform(irr::f32 engineForce) : engineForce(engineForce) {}

    std::unique_ptr<TankPart> clone() const override;

    irr::f32 getLeftDrive() const { return leftDrive; }
    irr::f32 getRightDrive() const { return rightDrive; }
    void setDrive(irr::f32 left, irr::f32 right)
    {
        leftDrive = left;
        rightDrive = right;
    }
    irr::f32 getEngineForce() const { return engineForce; }
    void setEngineForce(irr::f32 force) { engineForce = force; }
    bool getBrake() const { return brake; }
    void setBrake(bool value) { brake = value; }

private:
    irr::f32 leftDrive = 0.0f;
    irr::f32 rightDrive = 0.0f;
    irr::f32 engineForce = kDefaultEngineForce;
    bool brake = false;
};
