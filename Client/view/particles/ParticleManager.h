#pragma once

#include <SColor.h>
#include <irrTypes.h>
#include <vector3d.h>

#include <vector>

namespace irr
{
namespace scene
{
class CParticleSystem;
class ISceneManager;
namespace particle
{
class ParticleBufferPool;
}
class ISceneNode;
} // namespace scene
namespace video
{
class IVideoDriver;
}
} // namespace irr

namespace particle_recipes
{
struct DrawerRecipe;
struct PresetRecipe;
} // namespace particle_recipes

class Map;

// The effect presets: each visual event of a match becomes one particle system node with a
// fixed recipe, textured from one atlas. The nodes belong to the scene graph and remove
// themselves after their time (the secondary muzzle flash lives as long as its parent).
// Whether an effect is wanted at all is the caller's decision. Main thread only.
class ParticleManager
{
public:
    static constexpr const char* kAtlasPath = "./media/textures/particles/explosion_particles_alpha.png";

    // The drawers take their mesh buffers from the device's pool (none: each its own).
    ParticleManager(irr::scene::ISceneManager* sceneManager, irr::scene::particle::ParticleBufferPool* buffers);
    virtual ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    void createExplosion(const irr::core::vector3df& position, const irr::core::vector3df& rotation,
                         const irr::core::vector3df& scale);
    void createDust(const irr::core::vector3df& position, const irr::core::vector3df& rotation,
                    const irr::core::vector3df& scale, irr::video::SColor colour1, irr::video::SColor colour2);
    void createSmoke(irr::scene::ISceneNode* parent, const irr::core::vector3df& position,
                     const irr::core::vector3df& rotation, const irr::core::vector3df& scale,
                     irr::video::SColor colour1, irr::video::SColor colour2);
    // Follows the barrel (local space); without ring growth above 0 there is no ring.
    void createMuzzleFlash(irr::scene::ISceneNode* parent, const irr::core::vector3df& rotation,
                           const irr::core::vector3df& scale, irr::f32 ringGrowth);
    // Emits for as long as it exists; its owner removes it when the firing stops.
    void createSecondaryMuzzleFlash(irr::scene::ISceneNode* parent, const irr::core::vector3df& rotation,
                                    const irr::core::vector3df& scale);
    void createProjectileTrail(irr::scene::ISceneNode* parent, const irr::core::vector3df& offset);
    // Only the scale's x is used, as the size of the debris.
    void createBulletImpact(const irr::core::vector3df& position, const irr::core::vector3df& scale,
                            irr::video::SColor colour);
    void createWaterSplash(const irr::core::vector3df& position, const irr::core::vector3df& rotation,
                           const irr::core::vector3df& scale, bool small);

    // The current map, for its wind; set by the map status and emptied when the game link
    // closes. Not owned.
    Map* map = nullptr;

private:
    using Drawers = std::vector<particle_recipes::DrawerRecipe>;

    void build(const particle_recipes::PresetRecipe& preset, const Drawers& drawers, irr::scene::ISceneNode* parent,
               const irr::core::vector3df& position, const irr::core::vector3df& rotation,
               const irr::core::vector3df& scale);
    void addDrawer(irr::scene::CParticleSystem& node, const particle_recipes::DrawerRecipe& recipe);
    void dressMaterials(irr::scene::CParticleSystem& node, bool bothFaces);
    // Whether the map has a wind strength above 0 (a value that is not a number counts
    // as 0, with a log line).
    bool windBlows() const;
    // The blowing wind as an acceleration: its direction normalised (left as it is when of
    // length 0) times five times its strength.
    irr::core::vector3df windGravity() const;

    irr::scene::ISceneManager* sceneManager;
    irr::video::IVideoDriver* driver;
    irr::scene::particle::ParticleBufferPool* buffers;
};
