/*
 * Builds the game's particle effects from fixed recipes. Each create* call copies a preset's
 * drawer recipes, adjusts them from its arguments (colours, sizes, gravity, dropped drawers) and
 * passes them to build. build makes a CParticleSystem under the given parent or the scene root and
 * adds one drawer per recipe, each with its UV frames, emitter and affectors. It then gives every
 * material the atlas texture and alpha blending, and may attach a delete animator. Wind affectors
 * depend on the manager's map: they are skipped when there is no map or its wind strength is not a
 * positive number.
 */
#include "view/particles/ParticleManager.h"

#include "core/Logger.h"
#include "view/particles/CParticleSystem.h"
#include "view/particles/ColorAffector.h"
#include "view/particles/ColorAffectorQ.h"
#include "view/particles/GravityAffector.h"
#include "view/particles/IParticleDrawer.h"
#include "view/particles/ParticleRecipes.h"
#include "world/Map.h"

#include <ISceneManager.h>
#include <ISceneNodeAnimator.h>
#include <IVideoDriver.h>

#include <cmath>

using particle_recipes::AffectorKind;
using particle_recipes::AffectorRecipe;
using particle_recipes::DrawerKind;
using particle_recipes::DrawerRecipe;
using particle_recipes::PresetRecipe;

namespace
{
bool isFinite(const irr::core::vector3df& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

// Sizes and growth of every drawer times the factor.
void scaleSizes(DrawerRecipe& drawer, irr::f32 factor)
{
    // Speeds and lifetimes are left as they are; only the quads grow.
    drawer.minSize = drawer.minSize * factor;
    drawer.maxSize = drawer.maxSize * factor;
    drawer.growth = drawer.growth * factor;
}

void scaleGravity(DrawerRecipe& drawer, irr::f32 factor)
{
    // Only Gravity affectors scale; a Wind affector takes its vector from the map when the drawer
    // is built.
    for (AffectorRecipe& affector : drawer.affectors)
    {
        if (affector.kind == AffectorKind::Gravity)
            affector.vector *= factor;
    }
}

irr::scene::particle::IPsysAffector* makeAffector(const AffectorRecipe& recipe, const irr::core::vector3df& wind)
{
    switch (recipe.kind)
    {
    case AffectorKind::Colour:
        // Recipe colours are packed 32-bit values.
        return new irr::scene::particle::ColorAffector(irr::video::SColor(recipe.first));
    case AffectorKind::ColourQ:
        return new irr::scene::particle::ColorAffectorQ(irr::video::SColor(recipe.first),
                                                        irr::video::SColor(recipe.second));
    case AffectorKind::Gravity:
        return new irr::scene::particle::GravityAffector(recipe.vector);
    case AffectorKind::Wind:
        // The wind vector is fixed when the affector is made, so a later change of the map's wind
        // does not reach an effect already built.
        return new irr::scene::particle::GravityAffector(wind);
    case AffectorKind::None:
        break;
    }
    return nullptr;
}
} // namespace

ParticleManager::ParticleManager(irr::scene::ISceneManager* sceneManager,
                                 irr::scene::particle::ParticleBufferPool* buffers)
    : sceneManager(sceneManager), driver(sceneManager ? sceneManager->getVideoDriver() : nullptr), buffers(buffers)
{
}

ParticleManager::~ParticleManager() = default;

void ParticleManager::createExplosion(const irr::core::vector3df& position, const irr::core::vector3df& rotation,
                                      const irr::core::vector3df& scale)
{
    // The preset's own drawer list is used unchanged.
    build(particle_recipes::explosion(), particle_recipes::explosion().drawers, nullptr, position, rotation, scale);
}

void ParticleManager::createDust(const irr::core::vector3df& position, const irr::core::vector3df& rotation,
                                 const irr::core::vector3df& scale, irr::video::SColor colour1,
                                 irr::video::SColor colour2)
{
    Drawers drawers = particle_recipes::dust().drawers;
    // Only the first drawer takes the caller's colours: colour1 as the lowest start colour and
    // colour2 as the highest.
    drawers[0].minColour = colour1.color;
    drawers[0].maxColour = colour2.color;
    build(particle_recipes::dust(), drawers, nullptr, position, rotation, scale);
}

void ParticleManager::createSmoke(irr::scene::ISceneNode* parent, const irr::core::vector3df& position,
                                  const irr::core::vector3df& rotation, const irr::core::vector3df& scale,
                                  irr::video::SColor colour1, irr::video::SColor colour2)
{
    Drawers drawers = particle_recipes::smoke().drawers;
    drawers[0].minColour = colour1.color;
    drawers[0].maxColour = colour2.color;
    build(particle_recipes::smoke(), drawers, parent, position, rotation, scale);
}

void ParticleManager::createMuzzleFlash(irr::scene::ISceneNode* parent, const irr::core::vector3df& rotation,
                                        const irr::core::vector3df& scale, irr::f32 ringGrowth)
{
    Drawers drawers = particle_recipes::muzzleFlash().drawers;
    // A positive ringGrowth becomes the growth of drawer 2 in both width and height. Otherwise
    // that drawer is erased, and any drawers after it move down one place.
    if (ringGrowth > 0.f)
        drawers[2].growth = irr::core::dimension2df(ringGrowth, ringGrowth);
    else
        drawers.erase(drawers.begin() + 2);
    // A zero position puts the flash at the parent's origin.
    build(particle_recipes::muzzleFlash(), drawers, parent, irr::core::vector3df(0.f, 0.f, 0.f), rotation, scale);
}

void ParticleManager::createSecondaryMuzzleFlash(irr::scene::ISceneNode* parent, const irr::core::vector3df& rotation,
                                                 const irr::core::vector3df& scale)
{
    Drawers drawers = particle_recipes::secondaryMuzzleFlash().drawers;
    // Particle sizes follow scale.X only, while the whole scale vector also goes to the node.
    for (DrawerRecipe& drawer : drawers)
        scaleSizes(drawer, scale.X);
    build(particle_recipes::secondaryMuzzleFlash(), drawers, parent, irr::core::vector3df(0.f, 0.f, 0.f), rotation,
          scale);
}

void ParticleManager::createProjectileTrail(irr::scene::ISceneNode* parent, const irr::core::vector3df& offset)
{
    build(particle_recipes::projectileTrail(), particle_recipes::projectileTrail().drawers, parent, offset,
          irr::core::vector3df(0.f, 0.f, 0.f), irr::core::vector3df(1.f, 1.f, 1.f));
}

void ParticleManager::createBulletImpact(const irr::core::vector3df& position, const irr::core::vector3df& scale,
                                         irr::video::SColor colour)
{
    Drawers drawers = particle_recipes::bulletImpact().drawers;
    // Both ends take the caller's colour, so the particle finishes its life at that colour
    // whichever colour affector this is.
    drawers[0].affectors[0].first = colour.color;
    drawers[0].affectors[0].second = colour.color;
    // Only drawer 1's sizes follow scale.X; its growth and the other drawers keep their recipe
    // values, and the node itself gets unit scale.
    drawers[1].minSize = drawers[1].minSize * scale.X;
    drawers[1].maxSize = drawers[1].maxSize * scale.X;
    build(particle_recipes::bulletImpact(), drawers, nullptr, position, irr::core::vector3df(0.f, 0.f, 0.f),
          irr::core::vector3df(1.f, 1.f, 1.f));
}

void ParticleManager::createWaterSplash(const irr::core::vector3df& position, const irr::core::vector3df& rotation,
                                        const irr::core::vector3df& scale, bool small)
{
    Drawers drawers = particle_recipes::waterSplash().drawers;
    // A small splash keeps only the first two drawers.
    if (small)
        drawers.resize(2);
    // Gravity follows scale.Y: at 2, a gravity of (0,-10,0) becomes (0,-20,0).
    for (DrawerRecipe& drawer : drawers)
        scaleGravity(drawer, scale.Y);
    build(particle_recipes::waterSplash(), drawers, nullptr, position, rotation, scale);
}

void ParticleManager::build(const PresetRecipe& preset, const Drawers& drawers, irr::scene::ISceneNode* parent,
                            const irr::core::vector3df& position, const irr::core::vector3df& rotation,
                            const irr::core::vector3df& scale)
{
    if (!sceneManager)
        return;
    // Without a parent the effect hangs from the scene root and stays where it was placed.
    if (!parent)
        parent = sceneManager->getRootSceneNode();
    auto* node = keptByParent(
        new irr::scene::CParticleSystem(parent, sceneManager, preset.id, position, rotation, scale, buffers));
    // The node's first OnAnimate skips the base animation that would refresh its absolute
    // transformation. Updating it here makes the first render emit from the right place.
    node->updateAbsolutePosition();
    node->setLocalSpace(preset.localSpace);
    // Drawers move their particles only while drawn, so a culled always-drawn effect would
    // otherwise stand still off screen.
    if (preset.alwaysDrawn)
        node->setAutomaticCulling(irr::scene::EAC_OFF);
    // Drawers must exist before dressMaterials, which walks their materials.
    for (const DrawerRecipe& drawer : drawers)
        addDrawer(*node, drawer);
    dressMaterials(*node, preset.alwaysDrawn);
    // A removalMs of 0 keeps the node until something else removes it. Otherwise a delete animator
    // removes it that many milliseconds later.
    if (preset.removalMs != 0)
    {
        const EngineRef<irr::scene::ISceneNodeAnimator> removal =
            adoptRef(sceneManager->createDeleteAnimator(preset.removalMs));
        node->addAnimator(removal.get());
    }
}

void ParticleManager::addDrawer(irr::scene::CParticleSystem& node, const DrawerRecipe& recipe)
{
    irr::scene::particle::IParticleDrawer* drawer = nullptr;
    // Trail drawers are always made unstretched, unaligned and centred on the particle (mode 0).
    switch (recipe.kind)
    {
    case DrawerKind::Billboard:
        drawer = node.addBillboardDrawer();
        break;
    case DrawerKind::Oriented:
        drawer = node.addOrientedDrawer();
        break;
    case DrawerKind::Trail:
        drawer = node.addTrailDrawer(false, false, 0);
        break;
    }
    // Set before dressMaterials, which changes it only for presets drawn on both faces.
    drawer->getMaterial().BackfaceCulling = recipe.backFaceCulling;
    for (const irr::scene::particle::SParticleUV& frame : *recipe.frames)
        drawer->addUVCoords(frame);
    // Arguments follow createEmitter's order. turn is the largest random turn in degrees per axis,
    // and a minimum rate of 0 makes the emitter a burst.
    drawer->createEmitter(recipe.initialRotation, recipe.rotationSpeed, recipe.direction, recipe.turn, recipe.minRate,
                          recipe.maxRate, recipe.maxParticles, recipe.minLife, recipe.maxLife, recipe.minSize,
                          recipe.maxSize, recipe.growth, irr::video::SColor(recipe.minColour),
                          irr::video::SColor(recipe.maxColour));
    for (const AffectorRecipe& affectorRecipe : recipe.affectors)
    {
        // A wind that blows gets its affector even when it points nowhere.
        const bool wind = affectorRecipe.kind == AffectorKind::Wind;
        if (wind && !windBlows())
            continue;
        const EngineRef<irr::scene::particle::IPsysAffector> affector =
            adoptRef(makeAffector(affectorRecipe, wind ? windGravity() : irr::core::vector3df()));
        drawer->addAffector(affector.get());
    }
}

void ParticleManager::dressMaterials(irr::scene::CParticleSystem& node, bool bothFaces)
{
    // With no driver, or no such texture, the materials get a null texture.
    irr::video::ITexture* atlas = driver ? driver->getTexture(kAtlasPath) : nullptr;
    // On a new node no override is enabled, so this counts the drawers.
    for (irr::u32 i = 0; i < node.getMaterialCount(); ++i)
    {
        irr::video::SMaterial& material = node.getMaterial(i);
        material.MaterialType = irr::video::EMT_ONETEXTURE_BLEND;
        material.setTexture(0, atlas);
        material.Lighting = false;
        // With depth writes off, overlapping translucent quads do not hide one another, while
        // depth tests still let scenery hide them.
        material.ZWriteEnable = false;
        // Plain alpha blending, with alpha taken from both vertex colour and texture, so colour
        // affectors that lower alpha also fade the quad.
        material.MaterialTypeParam = irr::video::pack_textureBlendFunc(
            irr::video::EBF_SRC_ALPHA, irr::video::EBF_ONE_MINUS_SRC_ALPHA, irr::video::EMFN_MODULATE_1X,
            irr::video::EAS_VERTEX_COLOR | irr::video::EAS_TEXTURE);
        if (bothFaces)
            material.BackfaceCulling = false;
    }
}

bool ParticleManager::windBlows() const
{
    if (!map)
        return false;
    const irr::f32 strength = map->getWindStrength();
    // A NaN or infinite strength is logged and taken as no wind. windBlows runs once per Wind
    // affector, so the message repeats for each one.
    if (!std::isfinite(strength))
    {
        Logger::getInstance().log(1, "The map's wind strength is not a number: taken as 0, no wind on particles");
        return false;
    }
    return strength > 0.f;
}

irr::core::vector3df ParticleManager::windGravity() const
{
    // This is reached only after windBlows returned true, so there is a map and the strength is
    // finite and positive.
    const irr::f32 strength = map->getWindStrength();
    irr::core::vector3df direction = map->getWindDirection();
    if (!isFinite(direction))
    {
        Logger::getInstance().log(1, "The map's wind direction is not a number: no wind on particles");
        direction = irr::core::vector3df(0.f, 0.f, 0.f);
    }
    // A zero direction stays zero after normalize. Strength 2 towards (3,0,4) gives
    // (0.6,0,0.8)·2·5 = (6,0,8) units per second squared.
    return direction.normalize() * strength * 5.f;
}
