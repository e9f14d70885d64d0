#pragma once

#include "support/RecordingUserInterface.h"
#include "tank/TankFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

// A null device with a World (not yet listing its local player), catalogue tanks, the
// camera the animators drive (at (0, 10, 0), looking at the origin, as the View makes it)
// and a recording HUD and view.
class CameraAnimatorFixture : public TankFixture
{
protected:
    static const irr::core::vector3df CAMERA_START;
    static const irr::core::vector3df CAMERA_START_TARGET;

    void SetUp() override;
    void TearDown() override;

    // A listed remote player with a catalogue tank whose platform stands at `at`.
    Player* addPlayer(irr::s32 id, const char* name, const irr::core::vector3df& at);
    // Lists the local player with a catalogue tank at `at` and activates the World.
    Tank* giveLocalTank(const irr::core::vector3df& at);
    // Lists the local player with a tank of plain nodes whose joints are known: the platform
    // at `at`, the turret 2 above it, the barrel at the turret's origin with its joint
    // "barrel_begin" at (0, 0, 0) and "barrel_exit" at `barrelExit`. Activates the World.
    Tank* giveLocalJointedTank(const irr::core::vector3df& at, const irr::core::vector3df& barrelExit);

    bool cameraUntouched() const;

    RecordingUserInterface ui;
    std::unique_ptr<World> gameWorld;
    irr::scene::ICameraSceneNode* camera = nullptr;
};

// Vectors equal within the tolerance, with both printed on failure.
::testing::AssertionResult near(const irr::core::vector3df& actual, const irr::core::vector3df& expected,
                                irr::f32 tolerance = 0.001f);
