#pragma once

#include "view/particles/SParticleUV.h"

#include <SColor.h>
#include <dimension2d.h>
#include <vector3d.h>

#include <vector>

// The effect presets as data: per preset its node's id, space and removal time and a table
// of drawers, each with its texture frames, the fourteen emitter values and its affectors.
// ParticleManager reads these and patches in what the caller's arguments change.
namespace particle_recipes
{

enum class DrawerKind
{
    Billboard,
    Oriented,
    Trail // created without stretching or alignment, trail mode 0
};

enum class AffectorKind
{
    None,
    Colour, // ColorAffector towards `first`
    ColourQ, // ColorAffectorQ through `first` to `second`
    Gravity, // GravityAffector with `vector`
    Wind // the map's wind, when it blows
};

struct AffectorRecipe
{
    AffectorKind kind = AffectorKind::None;
    irr::u32 first = 0;
    irr::u32 second = 0;
    irr::core::vector3df vector;
};

struct DrawerRecipe
{
    DrawerKind kind;
    bool backFaceCulling;
    const std::vector<irr::scene::particle::SParticleUV>* frames;
    irr::core::vector3df initialRotation;
    irr::core::vector3df rotationSpeed;
    irr::core::vector3df direction;
    irr::core::vector3di turn;
    irr::u32 minRate; // 0: burst
    irr::u32 maxRate;
    irr::u32 maxParticles;
    irr::u32 minLife; // ms
    irr::u32 maxLife;
    irr::core::dimension2df minSize;
    irr::core::dimension2df maxSize;
    irr::core::dimension2df growth;
    irr::u32 minColour;
    irr::u32 maxColour;
    AffectorRecipe affectors[2];
};

struct PresetRecipe
{
    irr::s32 id;
    bool localSpace;
    irr::u32 removalMs; // 0: the node lives until it or its parent is removed
    // Projectile trails: never culled, both faces drawn.
    bool alwaysDrawn;
    std::vector<DrawerRecipe> drawers;
};

const PresetRecipe& explosion();
// Colours are the caller's.
const PresetRecipe& dust();
const PresetRecipe& smoke();
// Drawer 3 is the ring, left out when the ring does not grow; its growth is the caller's.
const PresetRecipe& muzzleFlash();
// Sizes and growth are multiples of the caller's scale.
const PresetRecipe& secondaryMuzzleFlash();
const PresetRecipe& projectileTrail();
// Drawer 1 fades to the caller's colour; drawer 2's sizes are multiples of its scale.
const PresetRecipe& bulletImpact();
// Gravity is a multiple of the caller's y scale; drawers 3 and 4 only for a big splash.
const PresetRecipe& waterSplash();

} // namespace particle_recipes
