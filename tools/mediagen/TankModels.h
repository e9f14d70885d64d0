#pragma once

#include "B3DWriter.h"

namespace mediagen
{

// Dimensions of one tank part set. Axis convention: +Y up, forward +Z, left -X. The
// platform's origin sits above the ground by the wheels' rest length plus radius, so the
// physics wheels (hanging from the wheel joints) put the visual tracks on the ground.
struct TankShape
{
    int set = 0;
    float width = 3.2f; // over the tracks
    float length = 6.0f; // track length
    int roadWheels = 6; // per side
    float wheelJointY = 0.5f; // = groundY + suspension rest + wheel radius
    float groundY = -0.8f; // where the track bottom touches the ground
    float trackWidth = 0.6f;
    float roadWheelRadius = 0.36f;
    float armorMountY = 0.3f;
    float armorHeight = 0.75f;
    float turretWidth = 2.2f;
    float turretLength = 2.6f;
    float turretHeight = 0.8f;
    int turretSides = 8; // plan-view outline of the turret: 8 angular, 12 rounded
    float barrelLength = 3.5f;
    float barrelRadius = 0.11f;
    float trackCentreX() const { return width * 0.5f - trackWidth * 0.5f; }
};

TankShape tankShape(int set);

// Platform: tracks (material 0, tracks.png) and wheels plus lower hull (material 1,
// wheels.png); joints Skeleton, armor_mount, L_Anchor, R_Anchor, L_Wheel1.., R_Wheel1..
void buildPlatform(B3DWriter& model, const TankShape& shape);
void buildPlatformCollision(B3DWriter& model, const TankShape& shape);
// Upper hull: turret_mount, left_light, right_light.
void buildArmor(B3DWriter& model, const TankShape& shape);
void buildArmorCollision(B3DWriter& model, const TankShape& shape);
void buildArmorDestroyed(B3DWriter& model, const TankShape& shape);
// Turret: camera, barrel_mount, secondary_weapon_mount.
void buildTurret(B3DWriter& model, const TankShape& shape);
void buildTurretCollision(B3DWriter& model, const TankShape& shape);
void buildTurretDestroyed(B3DWriter& model, const TankShape& shape);
// Barrel along +Z: barrel_begin, barrel_exit.
void buildBarrel(B3DWriter& model, const TankShape& shape);
void buildBarrelCollision(B3DWriter& model, const TankShape& shape);
void buildBarrelDestroyed(B3DWriter& model, const TankShape& shape);
// Machine gun with weapon_end at the muzzle and a short recoil loop.
void buildSecondaryWeapon(B3DWriter& model, const TankShape& shape);

} // namespace mediagen
