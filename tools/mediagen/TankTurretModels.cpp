// Turret, main gun barrel and secondary weapon of the three tank part sets.
#include "MeshKit.h"
#include "TankModels.h"

#include <cmath>
#include <vector>

namespace mediagen
{

namespace
{

// Float approximation of pi used for the round turret rings and the cupola's vision-block angles.
constexpr float kPi = 3.14159265358979f;

// Plan-view outline (x, z) of the turret at height y, narrowing towards the roof.
std::vector<Vec3> turretRing(const TankShape& shape, float y, bool roof, float shrink)
{
    // shrink scales the whole outline uniformly. The collision turret passes 0.97 so its hull sits
    // just inside the visible one.
    float hw = shape.turretWidth * 0.5f * shrink, hl = shape.turretLength * 0.5f * shrink;
    std::vector<Vec3> ring;
    if (shape.turretSides == 8)
    {
        // Octagonal outline in units of half width and half length. The front edge (z = 1) spans
        // only ±0.45, while the rear corners reach ±0.75. This gives a turret that is narrower at
        // the gun end.
        const float outline[8][2] = {{-0.45f, 1.0f}, {0.45f, 1.0f},   {1.0f, 0.35f},  {1.0f, -0.6f},
                                     {0.75f, -1.0f}, {-0.75f, -1.0f}, {-1.0f, -0.6f}, {-1.0f, 0.35f}};
        for (const auto& p : outline)
            ring.push_back(Vec3(p[0] * hw, y, p[1] * hl));
    }
    else
    {
        for (int i = 0; i < shape.turretSides; ++i)
        {
            // Round turrets start at a = 0, which gives (0, y, hl), the front centre, and then
            // step around evenly. With 16 sides the step is 22.5 degrees.
            float a = 2 * kPi * i / shape.turretSides;
            float z = std::cos(a);
            // Points with z < 0 are pulled in to 90 % of the half length, so the rear ends 0.1·hl
            // closer to the centre than the front.
            ring.push_back(Vec3(std::sin(a) * hw, y, z * hl * (z > 0 ? 1.0f : 0.9f)));
        }
    }
    // The roof ring is narrowed to 85 % across. Its front is pulled in more (80 %) than its rear
    // (92 %), so the loft slopes most steeply at the front.
    if (roof)
        for (Vec3& p : ring)
        {
            p.X *= 0.85f;
            p.Z *= p.Z > 0 ? 0.8f : 0.92f;
        }
    return ring;
}

// The visible, collision and destroyed turrets all call this, so the same three joints exist at
// the same places in every variant. secondary_weapon_mount sits at the same x and z as the pintle
// built in turretRoofDetails.
void addTurretJoints(B3DWriter& model, const TankShape& shape)
{
    float hw = shape.turretWidth * 0.5f, hl = shape.turretLength * 0.5f, h = shape.turretHeight;
    model.root.add("camera", -0.42f * hw, h + 0.35f, 0.25f);
    model.root.add("barrel_mount", 0, h * 0.5f, hl + 0.25f);
    model.root.add("secondary_weapon_mount", 0.45f * hw, h + 0.12f, -0.25f * hl);
}

void turretRoofDetails(MeshKit& kit, const TankShape& shape)
{
    float hw = shape.turretWidth * 0.5f, hl = shape.turretLength * 0.5f, h = shape.turretHeight;
    // Commander's cupola with its hatch and vision blocks.
    Vec3 cupola(-0.42f * hw, h - 0.02f, -0.2f * hl);
    // Cupola body, with the hatch ring stacked on top from 0.24 to 0.29 above the roof.
    kit.cylinder(cupola, cupola + Vec3(0, 0.24f, 0), 0.32f, 0.3f, 16);
    kit.cylinder(cupola + Vec3(0, 0.24f, 0), cupola + Vec3(0, 0.29f, 0), 0.28f, 0.26f, 16);
    for (int i = 0; i < 5; ++i)
    {
        // For i = 0..4 the angle runs from -0.4π to +0.4π in 0.2π steps. cos(a) stays positive, so
        // the five blocks spread around the front half of the cupola at radius 0.3.
        float a = kPi * (0.1f + 0.2f * i) - kPi * 0.5f;
        Vec3 at = cupola + Vec3(std::sin(a) * 0.3f, 0.1f, std::cos(a) * 0.3f);
        kit.box(at - Vec3(0.06f, 0.05f, 0.06f), at + Vec3(0.06f, 0.05f, 0.06f));
    }
    // Gunner's sight, pintle of the secondary weapon, antenna.
    kit.bevelBox(Vec3(0.15f * hw, h - 0.02f, 0.35f * hl), Vec3(0.55f * hw, h + 0.22f, 0.7f * hl), 0.04f);
    Vec3 pintle(0.45f * hw, h - 0.02f, -0.25f * hl);
    kit.cylinder(pintle, pintle + Vec3(0, 0.14f, 0), 0.1f, 0.08f, 12);
    Vec3 antenna(0.7f * hw, h - 0.02f, -0.75f * hl);
    kit.cylinder(antenna, antenna + Vec3(0, 0.1f, 0), 0.06f, 0.05f, 8);
    // Mast tapers from radius 0.015 to 0.006 over 1.9 units, standing on a short base.
    kit.cylinder(antenna + Vec3(0, 0.1f, 0), antenna + Vec3(0, 2.0f, 0), 0.015f, 0.006f, 6);
}

void turretSideDetails(MeshKit& kit, const TankShape& shape)
{
    float hw = shape.turretWidth * 0.5f, hl = shape.turretLength * 0.5f, h = shape.turretHeight;
    for (float side : {-1.0f, 1.0f})
    {
        // Three smoke dischargers each side, pointing forward, up and out.
        for (int i = 0; i < 3; ++i)
        {
            // The three tubes on each side are 0.17 apart along z, starting just ahead of the
            // turret centre at about 92 % of the half width.
            Vec3 base(side * hw * 0.92f, h * 0.6f, 0.05f * hl + i * 0.17f);
            // (0.45, 0.45, 0.77) is already close to unit length. normalize keeps each tube
            // exactly 0.3 long.
            Vec3 dir = Vec3(side * 0.45f, 0.45f, 0.77f).normalize();
            kit.cylinder(base, base + dir * 0.3f, 0.065f, 0.065f, 8);
        }
        // Stowage bins on the turret flanks.
        kit.bevelBox(Vec3(side * hw * 0.95f - 0.18f, h * 0.2f, -0.85f * hl),
                     Vec3(side * hw * 0.95f + 0.18f, h * 0.7f, -0.2f * hl), 0.04f);
    }
    // Bustle rack at the back with some kit in it.
    float z0 = -hl * 0.95f, z1 = -hl - 0.45f;
    // The rack runs from z0, just inside the turret rear, to z1, 0.45 beyond it. This line builds
    // the rack floor; the next builds a thin back plate at z1.
    kit.box(Vec3(-0.8f * hw, h * 0.3f, z1), Vec3(0.8f * hw, h * 0.35f, z0));
    kit.box(Vec3(-0.8f * hw, h * 0.35f, z1), Vec3(0.8f * hw, h * 0.75f, z1 + 0.05f));
    for (float side : {-1.0f, 1.0f})
        kit.box(Vec3(side * 0.8f * hw - 0.03f, h * 0.35f, z1), Vec3(side * 0.8f * hw + 0.03f, h * 0.75f, z0));
    // Two bags of unequal height, inset from the back plate and the turret wall.
    kit.bevelBox(Vec3(-0.6f * hw, h * 0.35f, z1 + 0.07f), Vec3(-0.05f * hw, h * 0.65f, z0 - 0.02f), 0.05f);
    kit.bevelBox(Vec3(0.05f * hw, h * 0.35f, z1 + 0.07f), Vec3(0.6f * hw, h * 0.6f, z0 - 0.02f), 0.05f);
}

} // namespace

void buildTurret(B3DWriter& model, const TankShape& shape)
{
    MeshKit kit(model);
    // All parts of the hull use the first camouflage texture. The UV scale of 2.5 is applied to
    // every shape added after this call.
    kit.useBrush(model.addBrush("camouflage", model.addTexture("camouflage_0.png")));
    kit.setUvScale(2.5f);
    float hl = shape.turretLength * 0.5f, h = shape.turretHeight;
    // The turret body is a single loft from the floor ring at y = 0 to the narrowed roof ring at y
    // = h.
    kit.loft({turretRing(shape, 0, false, 1.0f), turretRing(shape, h, true, 1.0f)});
    // Turret ring below the floor, from y = -0.1 to 0.02, with radius 40 % of the turret width.
    kit.cylinder(Vec3(0, -0.1f, 0), Vec3(0, 0.02f, 0), shape.turretWidth * 0.4f, shape.turretWidth * 0.4f, 16);
    // Gun mantlet around the barrel mount.
    kit.bevelBox(Vec3(-0.5f, h * 0.15f, hl * 0.85f - 0.1f), Vec3(0.5f, h * 0.85f, hl + 0.25f), 0.05f);
    turretRoofDetails(kit, shape);
    turretSideDetails(kit, shape);
    addTurretJoints(model, shape);
}

void buildTurretCollision(B3DWriter& model, const TankShape& shape)
{
    MeshKit kit(model);
    // The collision brush is given texture -1, unlike the textured brushes of the visible parts.
    kit.useBrush(model.addBrush("collision", -1));
    // Starts at 0.02 and stops at 97 % of the height, with the 0.97 shrink. The collision hull is
    // a single loft without any details.
    kit.loft({turretRing(shape, 0.02f, false, 0.97f), turretRing(shape, shape.turretHeight * 0.97f, true, 0.97f)});
    addTurretJoints(model, shape);
}

void buildTurretDestroyed(B3DWriter& model, const TankShape& shape)
{
    MeshKit kit(model);
    // The wreck keeps the body, ring, mantlet and cupola in coarser 10-sided form, plus a
    // shortened bustle. It uses the burnt texture.
    kit.useBrush(model.addBrush("burnt", model.addTexture("destroyed.png")));
    kit.setUvScale(2.0f);
    float hw = shape.turretWidth * 0.5f, hl = shape.turretLength * 0.5f, h = shape.turretHeight;
    kit.loft({turretRing(shape, 0, false, 1.0f), turretRing(shape, h, true, 1.0f)});
    kit.cylinder(Vec3(0, -0.1f, 0), Vec3(0, 0.02f, 0), shape.turretWidth * 0.4f, shape.turretWidth * 0.4f, 10);
    kit.bevelBox(Vec3(-0.5f, h * 0.15f, hl * 0.85f - 0.1f), Vec3(0.5f, h * 0.85f, hl + 0.25f), 0.05f);
    Vec3 cupola(-0.42f * hw, h - 0.02f, -0.2f * hl);
    kit.cylinder(cupola, cupola + Vec3(0, 0.24f, 0), 0.32f, 0.3f, 10);
    kit.box(Vec3(-0.8f * hw, h * 0.3f, -hl - 0.3f), Vec3(0.3f * hw, h * 0.6f, -hl * 0.95f));
    addTurretJoints(model, shape);
}

void buildBarrel(B3DWriter& model, const TankShape& shape)
{
    MeshKit kit(model);
    kit.useBrush(model.addBrush("camouflage", model.addTexture("camouflage_0.png")));
    kit.setUvScale(2.5f);
    // The barrel lies along +z from the mount (z = 0) to the muzzle (z = L). Each section below
    // starts where the previous one ends. For example, with L = 6 the tube ends at z = 3.12 and
    // the fume extractor fills z = 3.12 to 4.32.
    float L = shape.barrelLength, r = shape.barrelRadius;
    const int sides = 24;
    auto tube = [&](float z0, float z1, float r0, float r1, bool caps) {
        // The caps flag closes both ends. Only the separate sleeve, straps and muzzle brake are
        // capped; the continuous tube sections are left open.
        kit.cylinder(Vec3(0, 0, z0), Vec3(0, 0, z1), r0, r1, sides, caps, caps);
    };
    tube(-0.3f, 0.45f, r * 1.9f, r * 1.7f, true); // sleeve coming out of the mantlet
    tube(0.45f, L * 0.52f, r * 1.05f, r, false); // tube
    // Fume extractor: it widens to 1.55·r over 0.04·L, stays wide until 0.68·L, then narrows back
    // to slightly under r.
    tube(L * 0.52f, L * 0.56f, r, r * 1.55f, false); // fume extractor
    tube(L * 0.56f, L * 0.68f, r * 1.55f, r * 1.55f, false);
    tube(L * 0.68f, L * 0.72f, r * 1.55f, r * 0.97f, false);
    tube(L * 0.72f, L - 0.4f, r * 0.97f, r * 0.95f, false);
    for (float z : {L * 0.3f, L * 0.8f})
        tube(z, z + 0.05f, r * 1.15f, r * 1.15f, true); // thermal sleeve straps
    tube(L - 0.42f, L, r * 1.45f, r * 1.45f, true); // muzzle brake
    // Two baffle plates on the muzzle brake, each 0.12 long, set 0.36 and 0.17 before the muzzle.
    for (float z : {L - 0.36f, L - 0.17f})
        kit.bevelBox(Vec3(-r * 1.75f, -r * 0.6f, z), Vec3(r * 1.75f, r * 0.6f, z + 0.12f), 0.015f);
    // barrel_begin at the pivot and barrel_exit at the muzzle tip. All three barrel variants add
    // these same two joints.
    model.root.add("barrel_begin", 0, 0, 0);
    model.root.add("barrel_exit", 0, 0, L);
}

void buildBarrelCollision(B3DWriter& model, const TankShape& shape)
{
    MeshKit kit(model);
    kit.useBrush(model.addBrush("collision", -1));
    // A six-sided tube, 15 % wider than the barrel, stopping at 97 % of its length.
    kit.cylinder(Vec3(0, 0, -0.2f), Vec3(0, 0, shape.barrelLength * 0.97f), shape.barrelRadius * 1.15f,
                 shape.barrelRadius * 1.15f, 6);
    model.root.add("barrel_begin", 0, 0, 0);
    model.root.add("barrel_exit", 0, 0, shape.barrelLength);
}

void buildBarrelDestroyed(B3DWriter& model, const TankShape& shape)
{
    MeshKit kit(model);
    kit.useBrush(model.addBrush("burnt", model.addTexture("destroyed.png")));
    kit.setUvScale(1.0f);
    float L = shape.barrelLength, r = shape.barrelRadius;
    kit.cylinder(Vec3(0, 0, -0.3f), Vec3(0, 0, 0.45f), r * 1.9f, r * 1.7f, 10);
    // The end of the tube is lowered by 0.08 so the wrecked barrel droops. The muzzle piece
    // continues that droop.
    kit.cylinder(Vec3(0, 0, 0.45f), Vec3(0, -0.08f, L - 0.4f), r, r * 0.95f, 10);
    kit.cylinder(Vec3(0, -0.08f, L - 0.42f), Vec3(0, -0.09f, L), r * 1.45f, r * 1.45f, 10);
    model.root.add("barrel_begin", 0, 0, 0);
    model.root.add("barrel_exit", 0, 0, L);
}

void buildSecondaryWeapon(B3DWriter& model, const TankShape&)
{
    MeshKit kit(model);
    kit.useBrush(model.addBrush("gun", model.addTexture("secondary_weapon.png")));
    kit.setUvScale(0.4f);
    // Fixed mount: post and ammunition box.
    kit.cylinder(Vec3(0, -0.12f, 0), Vec3(0, 0.04f, 0), 0.035f, 0.035f, 8);
    kit.bevelBox(Vec3(-0.2f, 0.02f, -0.12f), Vec3(-0.07f, 0.16f, 0.1f), 0.015f);
    // Counts the vertices written so far, so it relies on each MeshKit call appending to
    // model.vertices in order. Vertices below this index form the fixed mount; everything added
    // afterwards moves with the recoil joint.
    size_t fixedEnd = model.vertices.size();
    // Moving parts: receiver, jacket, barrel, flash hider, grips and sight.
    kit.bevelBox(Vec3(-0.06f, 0.04f, -0.25f), Vec3(0.06f, 0.17f, 0.2f), 0.015f);
    kit.cylinder(Vec3(0, 0.1f, 0.2f), Vec3(0, 0.1f, 0.6f), 0.04f, 0.04f, 12);
    kit.cylinder(Vec3(0, 0.1f, 0.6f), Vec3(0, 0.1f, 1.12f), 0.018f, 0.018f, 8);
    kit.cylinder(Vec3(0, 0.1f, 1.1f), Vec3(0, 0.1f, 1.2f), 0.028f, 0.028f, 8);
    for (float x : {-0.05f, 0.05f})
        kit.box(Vec3(x - 0.012f, 0.0f, -0.33f), Vec3(x + 0.012f, 0.1f, -0.25f));
    kit.box(Vec3(-0.012f, 0.17f, -0.05f), Vec3(0.012f, 0.22f, 0.02f));

    // Recoil: the moving part kicks back and returns, looped while firing (80 fps).
    for (size_t i = 0; i < fixedEnd; ++i)
        model.root.weights.push_back({static_cast<uint32_t>(i), 1.0f});
    B3DJoint& recoil = model.root.add("recoil", 0, 0, 0);
    for (size_t i = fixedEnd; i < model.vertices.size(); ++i)
        recoil.weights.push_back({static_cast<uint32_t>(i), 1.0f});
    // z offsets per frame. The parts jump 0.06 back on the second frame and ease forward to rest
    // by the sixth. With 6 frames at 80 fps, one loop lasts 0.075 s.
    const float kick[6] = {0.0f, -0.06f, -0.04f, -0.02f, -0.008f, 0.0f};
    for (int frame = 0; frame < 6; ++frame)
        recoil.keys.push_back({frame + 1, {0, 0, kick[frame]}});
    model.animationFrames = 6;
    model.animationFps = 80.0f;
    // Marks the front end of the flash hider (z = 1.2, at the barrel's height of 0.1).
    model.root.add("weapon_end", 0, 0.1f, 1.2f);
}

} // namespace mediagen
