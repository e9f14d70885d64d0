/*
 * Holds the effect presets as constant tables. Each function builds its PresetRecipe once, on
 * first call, as a function-local static, and returns a reference that stays valid for the rest of
 * the program. Each row is one drawer. Its frames column points at one of the frame lists below,
 * which live at namespace scope, and its two affector slots come from the small makers, with kNone
 * filling a slot that is not used. ParticleManager reads the rows and patches in what the caller's
 * arguments change.
 */
#include "view/particles/ParticleRecipes.h"

namespace particle_recipes
{
namespace
{
using irr::core::dimension2df;
using irr::core::vector2df;
using irr::core::vector3df;
using irr::core::vector3di;
using irr::scene::particle::SParticleUV;
using Frames = std::vector<SParticleUV>;

// Packs eight numbers as the u, v pairs of corners 0 to 3 in that order, so each frame line reads
// as four corners from left to right.
SParticleUV frame(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3)
{
    return SParticleUV(vector2df(u0, v0), vector2df(u1, v1), vector2df(u2, v2), vector2df(u3, v3));
}

// Frames of the atlas "explosion_particles_alpha.png".
const Frames kSpark = {frame(0.75f, 1.f, 0.75f, 0.75f, 1.f, 1.f, 1.f, 0.75f)};
// The spark and streak frames give corners 0 and 2 the larger v and corners 0 and 1 the smaller u.
// That is a quarter turn from the default corner order, which the other lists keep; only trail
// rows use these two lists. The streak frames are half the atlas wide and stacked in v steps of
// 0.125, from 0.5 to 0.875.
const Frames kStreak = {frame(0.f, 0.625f, 0.f, 0.5f, 0.5f, 0.625f, 0.5f, 0.5f),
                        frame(0.f, 0.75f, 0.f, 0.625f, 0.5f, 0.75f, 0.5f, 0.625f),
                        frame(0.f, 0.875f, 0.f, 0.75f, 0.5f, 0.875f, 0.5f, 0.75f)};
// Five cells, each 0.0833 wide, from a 3-by-3 block whose corner is at (0.5, 0.5): three along its
// top row, then two down its first column.
const Frames kDebris = {frame(0.5f, 0.5f, 0.5833f, 0.5f, 0.5f, 0.5833f, 0.5833f, 0.5833f),
                        frame(0.5833f, 0.5f, 0.6666f, 0.5f, 0.5833f, 0.5833f, 0.6666f, 0.5833f),
                        frame(0.6666f, 0.5f, 0.7499f, 0.5f, 0.6666f, 0.5833f, 0.7499f, 0.5833f),
                        frame(0.5f, 0.5833f, 0.5833f, 0.5833f, 0.5f, 0.6666f, 0.5833f, 0.6666f),
                        frame(0.5f, 0.6666f, 0.5833f, 0.6666f, 0.5f, 0.7499f, 0.5833f, 0.7499f)};
const Frames kRing = {frame(0.75f, 0.5f, 1.f, 0.5f, 0.75f, 0.75f, 1.f, 0.75f)};
// Four quarter-atlas cells from the top-left half square, listed out of row order: (0, 0), (0.25,
// 0.25), (0.25, 0), then (0, 0.25).
const Frames kSmoke = {
    frame(0.f, 0.f, 0.25f, 0.f, 0.f, 0.25f, 0.25f, 0.25f), frame(0.25f, 0.25f, 0.5f, 0.25f, 0.25f, 0.5f, 0.5f, 0.5f),
    frame(0.25f, 0.f, 0.5f, 0.f, 0.25f, 0.25f, 0.5f, 0.25f), frame(0.f, 0.25f, 0.25f, 0.25f, 0.f, 0.5f, 0.25f, 0.5f)};
const Frames kGlow = {frame(0.5f, 0.75f, 0.75f, 0.75f, 0.5f, 1.f, 0.75f, 1.f)};
const Frames kFlash = {frame(0.5f, 0.f, 0.75f, 0.f, 0.5f, 0.25f, 0.75f, 0.25f),
                       frame(0.75f, 0.f, 1.f, 0.f, 0.75f, 0.25f, 1.f, 0.25f)};

// Zero values for the vector, turn and growth columns of rows that need none.
const vector3df kZero(0.f, 0.f, 0.f);
const vector3di kNoTurn(0, 0, 0);
const dimension2df kNoGrowth(0.f, 0.f);

// Equal width and height; for example, square(2.5f) is 2.5 by 2.5.
dimension2df square(float side)
{
    return dimension2df(side, side);
}

// Only `first` is set; `second` and `vector` stay zero for this kind.
AffectorRecipe colour(irr::u32 target)
{
    return {AffectorKind::Colour, target, 0, kZero};
}

AffectorRecipe colourQ(irr::u32 first, irr::u32 second)
{
    return {AffectorKind::ColourQ, first, second, kZero};
}

// Only the vector is set; both colour fields stay 0.
AffectorRecipe gravity(float x, float y, float z)
{
    return {AffectorKind::Gravity, 0, 0, vector3df(x, y, z)};
}

// Carries no values of its own: the acceleration comes from the current map's wind when the node
// is built, and the slot adds nothing when no wind blows.
const AffectorRecipe kWind{AffectorKind::Wind, 0, 0, kZero};
// Value-initialised to kind None, for a row's unused affector slot.
const AffectorRecipe kNone{};
constexpr DrawerKind kBillboard = DrawerKind::Billboard;
constexpr DrawerKind kOriented = DrawerKind::Oriented;
constexpr DrawerKind kTrail = DrawerKind::Trail;
} // namespace

// The tables keep one drawer to a row, as the recipes are read and compared.
// Columns: kind, back-face culling, frames, start rotation, rotation speed, direction, turn,
// rates, max, lives, start sizes, growth, colours, affectors.
// clang-format off

const PresetRecipe& explosion()
{
    // Id 6, world space, node removed after 2000 ms. The first three rows are bursts (min rate 0).
    // The ring row keeps exactly one particle with a life of exactly 500 ms, growing to 15, and
    // has back-face culling off so it shows from both sides. Smoke, glow and flash emit at their
    // rates.
    static const PresetRecipe recipe{6, false, 2000, false, {
        {kTrail, true, &kSpark, kZero, kZero, {0.f, 15.f, 0.f}, {180, 0, 180}, 0, 500, 30, 500, 1200,
         square(1.f), square(1.5f), kNoGrowth, 0xFFFFFF00, 0xFFFFFF00, {colour(0x00643200), kNone}},
        {kTrail, true, &kStreak, kZero, kZero, {0.f, 10.f, 0.f}, {180, 0, 180}, 0, 500, 10, 400, 600,
         {0.25f, 1.f}, {0.25f, 1.f}, square(2.f), 0xFFFF3C32, 0xFFFF3C32, {colourQ(0x80808032, 0), kNone}},
        {kBillboard, true, &kDebris, kZero, {1.f, 0.f, 0.f}, {0.f, 12.f, 0.f}, {45, 0, 45}, 0, 400, 10, 2000, 3000,
         square(0.2f), square(0.5f), kNoGrowth, 0xFFFF6400, 0xFFFF6400,
         {colourQ(0xFF323232, 0xFF323232), gravity(0.f, -15.f, 0.f)}},
        {kOriented, false, &kRing, kZero, kZero, kZero, kNoTurn, 20, 50, 1, 500, 500,
         square(2.5f), square(2.5f), square(15.f), 0xFFC86400, 0xFFC88000, {colour(0x00640A00), kNone}},
        {kBillboard, true, &kSmoke, kZero, {1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {0, 180, 0}, 200, 400, 50, 1000, 1200,
         square(1.f), square(2.f), square(2.f), 0xFFC8B400, 0xFFC8B400,
         {colourQ(0xFF640000, 0), gravity(0.f, 10.f, 0.f)}},
        {kBillboard, true, &kGlow, kZero, kZero, {0.f, 6.f, 0.f}, {90, 0, 90}, 20, 50, 10, 1000, 1200,
         square(1.5f), square(2.f), square(1.f), 0xFFFF8000, 0xFFFF8000,
         {gravity(0.f, 0.8f, 0.f), colour(0x00FF8000)}},
        {kBillboard, true, &kFlash, kZero, kZero, kZero, kNoTurn, 20, 50, 5, 200, 300,
         square(1.f), square(1.f), square(3.f), 0xFFFFFF64, 0xFFFFFF64, {colour(0x00FFFF64), kNone}},
    }};
    return recipe;
}

const PresetRecipe& dust()
{
    // Id 7, a burst of at most one particle that lives 1000 to 1200 ms. The node goes after 3000
    // ms, well after the particle. Gravity comes before the wind slot.
    static const PresetRecipe recipe{7, false, 3000, false, {
        {kBillboard, true, &kSmoke, kZero, {2.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {0, 180, 0}, 0, 2, 1, 1000, 1200,
         square(1.f), square(2.f), square(2.f), 0, 0, {gravity(0.f, 1.f, -2.f), kWind}},
    }};
    return recipe;
}

const PresetRecipe& smoke()
{
    // Id 8. Up to four particles at rates 1 to 5, living 3000 to 7000 ms. The node's 7500 ms
    // outlasts the longest life by 500 ms.
    static const PresetRecipe recipe{8, false, 7500, false, {
        {kBillboard, true, &kSmoke, {0.f, 0.5f, 0.f}, {0.f, 0.5f, 0.f}, kZero, kNoTurn, 1, 5, 4, 3000, 7000,
         square(1.f), square(2.f), square(2.f), 0, 0, {gravity(0.f, 0.8f, 0.f), kWind}},
    }};
    return recipe;
}

const PresetRecipe& muzzleFlash()
{
    // Local space, so the particles move with the parent barrel. The last three rows differ only
    // in sizes and colours and draw over one another; the third row, the ring, has no growth of
    // its own here.
    static const PresetRecipe recipe{6, true, 1500, false, {
        {kTrail, false, &kSpark, kZero, kZero, {0.f, 10.f, 0.f}, {40, 0, 40}, 0, 500, 30, 500, 900,
         square(0.25f), square(0.5f), square(0.1f), 0xFFFFFF00, 0xFFFFFF00, {colour(0x00643200), kNone}},
        {kTrail, false, &kStreak, kZero, kZero, {0.f, 6.f, 0.f}, {40, 0, 40}, 0, 500, 10, 400, 600,
         {0.25f, 1.f}, {0.25f, 1.f}, square(2.f), 0xFFFF3C32, 0xFFFF3C32, {colourQ(0x80808032, 0), kNone}},
        {kOriented, false, &kRing, kZero, kZero, kZero, kNoTurn, 20, 50, 1, 500, 500,
         square(1.5f), square(2.5f), kNoGrowth, 0xFFC86400, 0xFFC88000, {colour(0x00640A00), kNone}},
        {kBillboard, true, &kSmoke, kZero, {1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {0, 180, 0}, 200, 400, 30, 200, 300,
         square(1.f), square(1.2f), square(2.f), 0xFFC8B400, 0xFFC8B400,
         {colourQ(0xFF640000, 0x00640000), gravity(0.f, 10.f, 0.f)}},
        {kBillboard, true, &kFlash, kZero, kZero, kZero, kNoTurn, 20, 50, 5, 200, 300,
         square(1.f), square(1.f), square(3.f), 0x64F00000, 0xC8FF0000, {kNone, kNone}},
        {kBillboard, true, &kFlash, kZero, kZero, kZero, kNoTurn, 20, 50, 5, 200, 300,
         square(0.8f), square(0.9f), square(3.f), 0xFFF0C85A, 0xFFFFFF64, {kNone, kNone}},
        {kBillboard, true, &kFlash, kZero, kZero, kZero, kNoTurn, 20, 50, 5, 200, 300,
         square(0.3f), square(0.4f), square(2.f), 0xFFC8C8C8, 0xFFFFFFFF, {kNone, kNone}},
    }};
    return recipe;
}

const PresetRecipe& secondaryMuzzleFlash()
{
    // Removal time 0, so the node lasts as long as it or its parent does. The small sizes are
    // multiplied by the caller's scale, and the smoke's gravity points along z.
    static const PresetRecipe recipe{6, true, 0, false, {
        {kBillboard, true, &kSmoke, kZero, {1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {0, 180, 0}, 200, 400, 0, 200, 500,
         square(0.15f), square(0.2f), square(0.1f), 0x96C8B400, 0xFFC8B400,
         {colourQ(0xFF640000, 0x00640000), gravity(0.f, 0.f, 10.f)}},
        {kBillboard, true, &kFlash, kZero, kZero, kZero, kNoTurn, 20, 50, 0, 200, 300,
         square(0.136f), square(0.16f), square(3.f), 0x64F00000, 0xC8FF0000, {kNone, kNone}},
        {kBillboard, true, &kFlash, kZero, kZero, kZero, kNoTurn, 20, 50, 0, 200, 300,
         square(0.12f), square(0.152f), square(3.f), 0xFFF0C85A, 0xFFFFFF64, {kNone, kNone}},
        {kBillboard, true, &kFlash, kZero, kZero, kZero, kNoTurn, 20, 50, 0, 200, 300,
         square(0.056f), square(0.072f), square(2.f), 0xFFC8C8C8, 0xFFFFFFFF, {kNone, kNone}},
    }};
    return recipe;
}

const PresetRecipe& projectileTrail()
{
    // The one preset with alwaysDrawn set. It is one trail row at a steady rate of 150 with up to
    // 600 particles living 3000 to 4000 ms, in a node removed after 8000 ms. Like most presets it
    // shares id 6; only dust and smoke have their own ids.
    static const PresetRecipe recipe{6, false, 8000, true, {
        {kTrail, true, &kSmoke, {0.f, 90.f, 0.f}, {0.3f, 0.6f, 0.3f}, kZero, kNoTurn, 150, 150, 600, 3000, 4000,
         square(0.05f), square(0.15f), square(0.5f), 0xC8646464, 0xFF8C6E64,
         {gravity(0.f, 0.02f, 0.f), colourQ(0x00646464, 0x00646464)}},
    }};
    return recipe;
}

const PresetRecipe& bulletImpact()
{
    // Row 1 is smoke at a fixed rate of 5 with up to 10 particles; its colourQ(0, 0) end is where
    // the caller's colour is patched in. Row 2 is a one-particle debris burst.
    static const PresetRecipe recipe{6, false, 500, false, {
        {kBillboard, true, &kSmoke, {4.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, {180, 0, 180}, 5, 5, 10, 300, 500,
         square(0.25f), square(0.45f), square(2.f), 0x3732282D, 0x5532282D,
         {colourQ(0, 0), gravity(0.f, 10.f, 0.f)}},
        {kBillboard, true, &kDebris, kZero, {1.f, 0.f, 0.f}, {0.f, 6.f, 0.f}, {45, 0, 45}, 0, 1, 1, 300, 500,
         square(0.05f), square(0.08f), kNoGrowth, 0xFFFF6400, 0xFFFF6400,
         {colourQ(0xFF323232, 0xFF323232), gravity(0.f, -15.f, 0.f)}},
    }};
    return recipe;
}

const PresetRecipe& waterSplash()
{
    // The ring and glow rows always run; the streak and smoke rows are the ones a small splash
    // leaves out. The gravity values -5 and -25 are scaled by the caller's y scale.
    static const PresetRecipe recipe{6, false, 2000, false, {
        {kOriented, false, &kRing, kZero, kZero, kZero, kNoTurn, 20, 50, 1, 500, 500,
         square(2.5f), square(3.f), square(15.f), 0xFFFFFFFF, 0x64EBFAF5, {colour(0x00FFFFFF), kNone}},
        {kBillboard, true, &kGlow, kZero, {3.f, 0.f, 3.f}, {0.f, 4.f, 0.f}, {90, 0, 90}, 10, 20, 15, 600, 800,
         square(1.5f), square(3.f), square(2.f), 0xC8C8F0EB, 0x8CFFFFFF,
         {gravity(0.f, -5.f, 0.f), colour(0x00FFFFFF)}},
        {kTrail, true, &kStreak, kZero, kZero, {0.f, 5.f, 0.f}, {90, 0, 90}, 0, 500, 10, 400, 600,
         {0.25f, 1.f}, {0.25f, 1.f}, square(2.f), 0xFFFFFFFF, 0xC8FFFFFF, {colourQ(0x64FFFFFF, 0x00FFFFFF), kNone}},
        {kBillboard, true, &kSmoke, kZero, kZero, {0.f, 15.f, 0.f}, kNoTurn, 200, 400, 50, 1000, 1200,
         {1.f, 1.5f}, {2.f, 4.f}, square(2.f), 0xC8FFFFFF, 0x8CE1F5EB,
         {colourQ(0x96FFFFFF, 0x00FFFFFF), gravity(0.f, -25.f, 0.f)}},
    }};
    return recipe;
}

// clang-format on

} // namespace particle_recipes
