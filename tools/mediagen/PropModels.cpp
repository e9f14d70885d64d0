/*
 * Builds the small prop meshes, the hangar room and the foliage and rock models into a B3DWriter
 * through MeshKit. Each builder wraps the writer in one MeshKit and, for every material, makes a
 * textured brush and passes it to useBrush before adding primitives, so the triangles that follow
 * land under that brush. The UV scale, UV origin and placement stay on the kit until changed,
 * which is why the hangar resets the origin after the walls and the jammer resets its placement.
 * The hangar also adds named nodes (camera, tank, end_pos, tank_parts) to the model root.
 */
#include "PropModels.h"

#include "Canvas.h"
#include "MeshKit.h"

#include <cmath>
#include <vector>

namespace mediagen
{

namespace
{

constexpr float kPi = 3.14159265358979f;
// The floor height shared by the hangar floor, walls, pillars, fittings and floor stripes.
constexpr float kFloorY = -4.8f;

// Adds the texture, then a brush that uses it, and returns the brush index for MeshKit::useBrush.
// flags goes to addTexture: foliage passes 2, all other callers the default 1.
int texturedBrush(B3DWriter& model, const std::string& name, const std::string& texture, int flags = 1)
{
    return model.addBrush(name, model.addTexture(texture, flags));
}

// A wall, floor or ceiling seen from inside the room, split into tiles so vertex
// lighting has points to work with.
void roomPanel(MeshKit& kit, const Vec3& origin, const Vec3& along, const Vec3& up, int nx, int ny, const Vec3& front)
{
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
        {
            // Tile (i, j) covers i/nx..(i+1)/nx of along and j/ny..(j+1)/ny of up. a, b, c, d go
            // round it, and face() takes front as the visible side, so the order of along and up
            // never affects winding.
            Vec3 a = origin + along * (float(i) / nx) + up * (float(j) / ny);
            Vec3 b = a + along * (1.0f / nx), c = b + up * (1.0f / ny), d = a + up * (1.0f / ny);
            kit.face({a, b, c, d}, front);
        }
}

void hangarShell(B3DWriter& model, MeshKit& kit)
{
    // Room extents: 60 wide in x, 64 deep in z, ceiling at y 10 and floor at kFloorY.
    const float x0 = -30, x1 = 30, z0 = -22, z1 = 42, top = 10;
    kit.useBrush(texturedBrush(model, "floor", "hangar_floor.jpg"));
    kit.setUvScale(6.0f);
    // A 6 x 6 floor, each tile 10 by about 10.7 units, facing up.
    roomPanel(kit, Vec3(x0, kFloorY, z0), Vec3(x1 - x0, 0, 0), Vec3(0, 0, z1 - z0), 6, 6, Vec3(0, 1, 0));
    kit.useBrush(texturedBrush(model, "wall", "hangar_wall.jpg"));
    kit.setUvScale(7.4f);
    // The wall UV origin is at ceiling height, so v is measured from the top of the walls. It is
    // reset to zero before the ceiling.
    kit.setUvOrigin(Vec3(0, top, 0));
    float h = top - kFloorY;
    // Four walls of 8 x 2 tiles, each 14.8 high and facing into the room.
    roomPanel(kit, Vec3(x0, kFloorY, z0), Vec3(0, 0, z1 - z0), Vec3(0, h, 0), 8, 2, Vec3(1, 0, 0));
    roomPanel(kit, Vec3(x1, kFloorY, z0), Vec3(0, 0, z1 - z0), Vec3(0, h, 0), 8, 2, Vec3(-1, 0, 0));
    roomPanel(kit, Vec3(x0, kFloorY, z0), Vec3(x1 - x0, 0, 0), Vec3(0, h, 0), 8, 2, Vec3(0, 0, 1));
    roomPanel(kit, Vec3(x0, kFloorY, z1), Vec3(x1 - x0, 0, 0), Vec3(0, h, 0), 8, 2, Vec3(0, 0, -1));
    kit.setUvOrigin(Vec3(0, 0, 0));
    kit.useBrush(texturedBrush(model, "metal", "hangar_metal.jpg"));
    kit.setUvScale(4.0f);
    roomPanel(kit, Vec3(x0, top, z0), Vec3(x1 - x0, 0, 0), Vec3(0, 0, z1 - z0), 4, 4, Vec3(0, -1, 0));
    // Pillars along the side walls and the roof trusses between them.
    for (float z : {-12.0f, 4.0f, 20.0f, 36.0f})
    {
        for (float x : {x0 + 0.6f, x1 - 0.6f})
            kit.box(Vec3(x - 0.6f, kFloorY, z - 0.6f), Vec3(x + 0.6f, top, z + 0.6f));
        // At each pillar z, a truss beam spans the full width, from 1.4 to 0.7 below the ceiling.
        kit.box(Vec3(x0, top - 1.4f, z - 0.35f), Vec3(x1, top - 0.7f, z + 0.35f));
    }
    // Big door in the far wall.
    kit.bevelBox(Vec3(-14, kFloorY, z1 - 0.5f), Vec3(14, 6, z1 - 0.05f), 0.1f);
    // Seven ribs 1.5 apart stand proud of the door face (z1 - 0.5). The top one's upper edge is at
    // kFloorY + 10.35 = 5.55, under the door's top at 6.
    for (int i = 0; i < 7; ++i)
        kit.box(Vec3(-14, kFloorY + 1.2f + i * 1.5f, z1 - 0.6f), Vec3(14, kFloorY + 1.35f + i * 1.5f, z1 - 0.45f));
}

void hangarFittings(B3DWriter& model, MeshKit& kit)
{
    // Turntable under the part carousel, with a hazard-striped rim.
    kit.useBrush(texturedBrush(model, "turntable", "hangar_metal.jpg"));
    kit.setUvScale(3.0f);
    // The turntable is a 32-sided cylinder tapering from 4.2 to 4.0, with its top at y -2.3.
    kit.cylinder(Vec3(0, kFloorY, 27), Vec3(0, -2.3f, 27), 4.2f, 4.0f, 32);
    kit.useBrush(texturedBrush(model, "hazard", "hangar_hazard.png"));
    kit.setUvScale(1.0f);
    // The hazard rim is wider at the base (4.6) and 0.2 high, so it shows around the turntable's
    // foot.
    kit.cylinder(Vec3(0, kFloorY, 27), Vec3(0, kFloorY + 0.2f, 27), 4.6f, 4.5f, 32);
    // Stripes along the preview tank's path and around its bay.
    for (float x : {-14.4f, -7.6f})
        kit.box(Vec3(x - 0.2f, kFloorY, -10), Vec3(x + 0.2f, kFloorY + 0.02f, 22));
    // The cross stripe at z 22 joins the two path stripes. All stripes are 0.02 high, so their
    // tops are not in the floor's plane.
    kit.box(Vec3(-14.6f, kFloorY, 22), Vec3(-7.4f, kFloorY + 0.02f, 22.4f));
    // Ceiling lamps (their texture is bright: they read as lit).
    kit.useBrush(texturedBrush(model, "lamp", "hangar_lamp.png"));
    kit.setUvScale(1.0f);
    for (float z : {-4.0f, 12.0f, 28.0f})
        for (float x : {-16.0f, 0.0f, 16.0f})
            kit.box(Vec3(x - 1.2f, 8.3f, z - 0.4f), Vec3(x + 1.2f, 8.6f, z + 0.4f));
    // Crates, drums and a workbench along the walls.
    kit.useBrush(texturedBrush(model, "crate", "hangar_crate.jpg"));
    kit.setUvScale(1.6f);
    // Each row holds x, z, edge length and base height. The third crate (base 1.6) spans x
    // 22.3..23.7 and so rests on the first two.
    const float crates[][4] = {{22, -16, 1.6f, 0}, {24.2f, -16, 1.6f, 0}, {23, -16, 1.4f, 1.6f},
                               {-25, 30, 1.8f, 0}, {-25, 32.2f, 1.8f, 0}, {25, 32, 1.5f, 0}};
    for (const auto& c : crates)
        kit.bevelBox(Vec3(c[0] - c[2] / 2, kFloorY + c[3], c[1] - c[2] / 2),
                     Vec3(c[0] + c[2] / 2, kFloorY + c[3] + c[2], c[1] + c[2] / 2), 0.06f);
    kit.useBrush(texturedBrush(model, "metal_parts", "hangar_metal.jpg"));
    kit.setUvScale(2.0f);
    // Three drums of radius 0.45 at 1.1 spacing leave 0.2 gaps between them.
    for (float z : {-2.0f, -0.9f, 0.2f})
        kit.cylinder(Vec3(26, kFloorY, z), Vec3(26, kFloorY + 1.3f, z), 0.45f, 0.45f, 16);
    // A workbench top 7 by 2.5 at height 1.0 to 1.2, with four legs just inside its corners.
    kit.box(Vec3(20, kFloorY + 1.0f, 12), Vec3(27, kFloorY + 1.2f, 14.5f));
    for (float x : {20.3f, 26.7f})
        for (float z : {12.3f, 14.2f})
            kit.box(Vec3(x - 0.1f, kFloorY, z - 0.1f), Vec3(x + 0.1f, kFloorY + 1.0f, z + 0.1f));
}

} // namespace

// Builds a shell along +z: body from -0.35 to 0.1, a cone nose to 0.4 (radius 0 still keeps
// MeshKit's tip ring), and a slightly wider band at -0.22..-0.16. With the UV origin at the base
// and 0.7 units per repeat, the 0.75 long shell spans the texture about once.
void buildProjectile(B3DWriter& model)
{
    MeshKit kit(model);
    kit.useBrush(texturedBrush(model, "shell", "projectile.png"));
    kit.setUvScale(0.7f);
    kit.setUvOrigin(Vec3(0, 0, -0.35f));
    kit.cylinder(Vec3(0, 0, -0.35f), Vec3(0, 0, 0.1f), 0.09f, 0.09f, 12);
    kit.cylinder(Vec3(0, 0, 0.1f), Vec3(0, 0, 0.4f), 0.09f, 0.0f, 12);
    kit.cylinder(Vec3(0, 0, -0.22f), Vec3(0, 0, -0.16f), 0.1f, 0.1f, 12);
}

void buildMine(B3DWriter& model)
{
    MeshKit kit(model);
    kit.useBrush(texturedBrush(model, "mine", "mine.png"));
    kit.setUvScale(1.0f);
    // UV origin at x, z -0.5 and scale 1 stretch the texture once across the one-unit top, as
    // mineTexture's layout expects.
    kit.setUvOrigin(Vec3(-0.5f, 0, -0.5f));
    // One unit across, beside a tank some three wide; its side high enough to show its stripes.
    kit.cylinder(Vec3(0, 0, 0), Vec3(0, 0.16f, 0), 0.5f, 0.46f, 20);
    kit.cylinder(Vec3(0, 0.16f, 0), Vec3(0, 0.21f, 0), 0.2f, 0.18f, 16);
    for (int i = 0; i < 4; ++i)
    {
        // Four bosses at 45, 135, 225 and 315 degrees, 0.33 from the axis, on the case top at y
        // 0.16.
        float a = kPi * 0.5f * i + kPi * 0.25f;
        Vec3 at(std::sin(a) * 0.33f, 0.16f, std::cos(a) * 0.33f);
        kit.cylinder(at, at + Vec3(0, 0.03f, 0), 0.04f, 0.035f, 8);
    }
}

void buildNightVision(B3DWriter& model)
{
    MeshKit kit(model);
    kit.useBrush(texturedBrush(model, "goggles", "night_vision.png"));
    kit.setUvScale(1.0f);
    for (float x : {-0.3f, 0.3f})
    {
        // Each eyepiece is a tube from z -0.2 to 0.4, flaring to 0.22, with a narrower 0.16 lens
        // ring in front.
        kit.cylinder(Vec3(x, 0.35f, -0.2f), Vec3(x, 0.35f, 0.4f), 0.2f, 0.22f, 16);
        kit.cylinder(Vec3(x, 0.35f, 0.4f), Vec3(x, 0.35f, 0.46f), 0.16f, 0.16f, 16);
    }
    kit.bevelBox(Vec3(-0.2f, 0.2f, -0.25f), Vec3(0.2f, 0.55f, 0.15f), 0.05f);
    kit.bevelBox(Vec3(-0.55f, 0.25f, -0.6f), Vec3(0.55f, 0.45f, -0.25f), 0.05f);
    kit.box(Vec3(-0.06f, 0, -0.1f), Vec3(0.06f, 0.2f, 0.1f));
}

void buildRadarJammer(B3DWriter& model)
{
    MeshKit kit(model);
    kit.useBrush(texturedBrush(model, "jammer", "radar_jammer.png"));
    kit.setUvScale(1.0f);
    kit.bevelBox(Vec3(-0.5f, 0, -0.4f), Vec3(0.5f, 0.5f, 0.4f), 0.05f);
    kit.cylinder(Vec3(0, 0.5f, 0), Vec3(0, 1.3f, 0), 0.07f, 0.06f, 10);
    // Dish facing forward and up, and two whip antennas.
    kit.setPlacement(Vec3(0, 1.35f, 0), Vec3(-30, 0, 0));
    // The dish is a cone opening from radius 0.05 to 0.5 along local +z.
    kit.cylinder(Vec3(0, 0, -0.1f), Vec3(0, 0, 0.2f), 0.05f, 0.5f, 16);
    kit.cylinder(Vec3(0, 0, 0.0f), Vec3(0, 0, 0.45f), 0.02f, 0.02f, 6);
    kit.resetPlacement();
    for (float x : {-0.4f, 0.4f})
        kit.cylinder(Vec3(x, 0.5f, -0.3f), Vec3(x, 1.6f, -0.3f), 0.02f, 0.008f, 6);
}

void buildPowerupCrate(B3DWriter& model)
{
    MeshKit kit(model);
    kit.useBrush(texturedBrush(model, "crate", "POWERUP.JPG"));
    kit.setUvScale(1.2f);
    // The UV origin at the crate's corner and a scale equal to its 1.2 side map the texture once
    // across each face.
    kit.setUvOrigin(Vec3(-0.6f, 0, -0.6f));
    kit.bevelBox(Vec3(-0.6f, 0, -0.6f), Vec3(0.6f, 1.2f, 0.6f), 0.05f);
}

void buildHangar(B3DWriter& model)
{
    MeshKit kit(model);
    hangarShell(model, kit);
    hangarFittings(model, kit);
    // Named nodes on the model root. hangar.b3d's registration requires these same names as
    // joints.
    model.root.add("camera", 0, 2, 3);
    model.root.add("tank", -11, -4, 18);
    model.root.add("end_pos", -11, -4, -6);
    model.root.add("tank_parts", 0, -2, 27);
}

void buildFoliage(B3DWriter& model, const std::string& texture, float width, float height, int cards)
{
    MeshKit kit(model);
    kit.useBrush(texturedBrush(model, "foliage", texture, 2));
    kit.crossedQuads(width, height, cards);
}

// Lofts five rings of 10 points from -0.25 * size to 0.72 * size. Each ring's radius, scaled by
// size, shrinks towards the top to 0.12 and is jittered per point to 75 %..125 % by hash01. x is
// stretched by 1.2, and the loft caps both ends.
void buildRock(B3DWriter& model, const std::string& texture, float size, unsigned seed)
{
    MeshKit kit(model);
    kit.useBrush(texturedBrush(model, "rock", texture));
    kit.setUvScale(size * 0.6f);
    const int sides = 10;
    const float heights[] = {-0.25f, 0.0f, 0.3f, 0.55f, 0.72f};
    const float radii[] = {0.42f, 0.5f, 0.46f, 0.34f, 0.12f};
    std::vector<std::vector<Vec3>> rings;
    for (int r = 0; r < 5; ++r)
    {
        std::vector<Vec3> ring;
        for (int i = 0; i < sides; ++i)
        {
            float a = 2 * kPi * i / sides;
            float lump = 0.75f + 0.5f * hash01(i, r, seed);
            float rad = radii[r] * size * lump;
            // sin gives x and cos gives z, so point 0 of each ring lies on +z.
            ring.push_back(Vec3(std::sin(a) * rad * 1.2f, heights[r] * size, std::cos(a) * rad));
        }
        rings.push_back(ring);
    }
    kit.loft(rings);
}

} // namespace mediagen
