// Registry entries of every model and of the textures that belong to these models.
#include "EntryHelpers.h"
#include "ModelTextures.h"
#include "PropModels.h"
#include "TankModels.h"

#include <functional>
#include <string>
#include <vector>

namespace mediagen
{

namespace
{

using Builder = std::function<void(B3DWriter&)>;

// Registers one model. Its required joints are the given names with "Skeleton" inserted first, and
// its generator builds a fresh B3DWriter through build and writes it to the entry's output path.
// joints is taken by value, so the insert leaves the caller's list as it was.
void addModel(MediaRegistry& registry, const std::string& path, std::vector<std::string> joints, Builder build,
              bool platform = false)
{
    MediaEntry entry = fileEntry(path, MediaKind::Model);
    joints.insert(joints.begin(), "Skeleton");
    entry.requiredJoints = joints;
    entry.platformModel = platform;
    // build is captured by copy, so any shape bound into it lives on in the registered lambda;
    // nothing is built until the registry calls it.
    registry.add(entry, [build](const GenContext& context, const MediaEntry& e) {
        B3DWriter model;
        build(model);
        model.write(outputPath(context, e));
    });
}

// Registers one image. width and height only describe the entry, so paint must itself return a
// canvas of that size, e.g. destroyedTexture paints 256 x 256 to match. A new canvas is painted on
// every run and written with quality.
void addTexture(MediaRegistry& registry, const std::string& path, int width, int height, std::function<Canvas()> paint,
                int quality = 85)
{
    MediaEntry entry = imageEntry(path, width, height);
    registry.add(entry, [paint, quality](const GenContext& context, const MediaEntry& e) {
        paint().write(context.device, outputPath(context, e), quality);
    });
}

// Registers one tank's part set: platform, armor, turret, barrel and secondary weapon, with
// collision models for the first four and destroyed models for armor, turret and barrel, plus the
// set's destroyed texture. Each builder captures the same TankShape by value.
void registerTankSet(MediaRegistry& registry, int set)
{
    // set 0 gives "media/models/tank_parts_0/".
    const std::string dir = "media/models/tank_parts_" + std::to_string(set) + "/";
    TankShape shape = tankShape(set);
    std::vector<std::string> wheels = {"armor_mount", "L_Anchor", "R_Anchor", "L_Wheel1", "R_Wheel1"};
    // Only the platform is flagged as a platform model. With the prefix its joints become
    // Skeleton, armor_mount, L_Anchor, R_Anchor, L_Wheel1, R_Wheel1.
    addModel(
        registry, dir + "tank_platform.b3d", wheels, [shape](B3DWriter& m) { buildPlatform(m, shape); }, true);
    addModel(registry, dir + "tank_platform_collision.b3d", {},
             [shape](B3DWriter& m) { buildPlatformCollision(m, shape); });
    addModel(registry, dir + "tank_armor.b3d", {"turret_mount", "left_light", "right_light"},
             [shape](B3DWriter& m) { buildArmor(m, shape); });
    // The collision and destroyed models pass no names, so "Skeleton" is their only required
    // joint.
    addModel(registry, dir + "tank_armor_collision.b3d", {}, [shape](B3DWriter& m) { buildArmorCollision(m, shape); });
    addModel(registry, dir + "tank_armor_destroyed.b3d", {}, [shape](B3DWriter& m) { buildArmorDestroyed(m, shape); });
    std::vector<std::string> turretJoints = {"camera", "barrel_mount", "secondary_weapon_mount"};
    addModel(registry, dir + "tank_turret.b3d", turretJoints, [shape](B3DWriter& m) { buildTurret(m, shape); });
    addModel(registry, dir + "tank_turret_collision.b3d", {},
             [shape](B3DWriter& m) { buildTurretCollision(m, shape); });
    addModel(registry, dir + "tank_turret_destroyed.b3d", {},
             [shape](B3DWriter& m) { buildTurretDestroyed(m, shape); });
    addModel(registry, dir + "tank_barrel.b3d", {"barrel_begin", "barrel_exit"},
             [shape](B3DWriter& m) { buildBarrel(m, shape); });
    addModel(registry, dir + "tank_barrel_collision.b3d", {},
             [shape](B3DWriter& m) { buildBarrelCollision(m, shape); });
    addModel(registry, dir + "tank_barrel_destroyed.b3d", {},
             [shape](B3DWriter& m) { buildBarrelDestroyed(m, shape); });
    addModel(registry, dir + "secondary_weapon.b3d", {"weapon_end"},
             [shape](B3DWriter& m) { buildSecondaryWeapon(m, shape); });
    // Seed 17 + set gives each set its own burnt texture: 17, 18 and 19.
    addTexture(registry, dir + "destroyed.png", 256, 256, [set] { return destroyedTexture(17u + set); });
}

void registerHangar(MediaRegistry& registry)
{
    // These joint names are the nodes buildHangar adds to its model root.
    addModel(registry, "media/models/hangar.b3d", {"camera", "tank", "end_pos", "tank_parts"}, buildHangar);
    addTexture(registry, "media/models/hangar_floor.jpg", 512, 512, hangarFloorTexture);
    addTexture(registry, "media/models/hangar_wall.jpg", 512, 512, hangarWallTexture);
    // The metal and crate textures use the same painter with different base colours.
    addTexture(registry, "media/models/hangar_metal.jpg", 256, 256,
               [] { return hangarMetalTexture(0.55f, 0.58f, 0.6f); });
    addTexture(registry, "media/models/hangar_crate.jpg", 256, 256,
               [] { return hangarMetalTexture(0.42f, 0.48f, 0.3f); });
    addTexture(registry, "media/models/hangar_hazard.png", 128, 128, hazardStripeTexture);
    addTexture(registry, "media/models/hangar_lamp.png", 64, 64, lampTexture);
}

void registerVegetationModels(MediaRegistry& registry)
{
    const std::string dir = "media/models/vegetation/";
    // Each foliage model names one of the PNGs registered below in the same directory, followed by
    // its width, its height and the number of crossed cards.
    addModel(registry, dir + "grass.b3d", {}, [](B3DWriter& m) { buildFoliage(m, "grass.png", 1.6f, 0.9f, 2); });
    addModel(registry, dir + "flowers.b3d", {}, [](B3DWriter& m) { buildFoliage(m, "flowers.png", 1.1f, 0.8f, 2); });
    addModel(registry, dir + "bush.b3d", {}, [](B3DWriter& m) { buildFoliage(m, "bush.png", 2.6f, 1.9f, 3); });
    addModel(registry, dir + "reeds.b3d", {}, [](B3DWriter& m) { buildFoliage(m, "reeds.png", 1.0f, 1.8f, 2); });
    addTexture(registry, dir + "grass.png", 128, 128, [] { return grassTexture(171, false); });
    addTexture(registry, dir + "flowers.png", 128, 128, [] { return grassTexture(172, true); });
    addTexture(registry, dir + "bush.png", 128, 128, bushTexture);
    addTexture(registry, dir + "reeds.png", 64, 128, reedsTexture);
}

} // namespace

void registerModels(MediaRegistry& registry)
{
    // Three tank sets, numbered 0 to 2.
    for (int set = 0; set < 3; ++set)
        registerTankSet(registry, set);
    addModel(registry, "media/models/projectile.b3d", {}, buildProjectile);
    addTexture(registry, "media/models/projectile.png", 128, 128, projectileTexture);
    addModel(registry, "media/models/mine.b3d", {}, buildMine);
    addTexture(registry, "media/models/mine.png", 128, 128, mineTexture);
    addModel(registry, "media/models/night_vision.b3d", {}, buildNightVision);
    addTexture(registry, "media/models/night_vision.png", 128, 128, nightVisionTexture);
    addModel(registry, "media/models/radar_jammer.b3d", {}, buildRadarJammer);
    addTexture(registry, "media/models/radar_jammer.png", 128, 128, radarJammerTexture);
    // The crate model uses POWERUP.JPG as its texture, and no texture is registered next to it
    // here.
    addModel(registry, "media/models/powerup_pickup.b3d", {}, buildPowerupCrate);
    registerHangar(registry);
    registerVegetationModels(registry);
}

} // namespace mediagen
