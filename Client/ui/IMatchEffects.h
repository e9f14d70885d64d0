#pragma once

#include <irrTypes.h>
#include <vector3d.h>

#include <optional>

class Map;
class Projectile;
class Tank;

namespace irr
{
namespace scene
{
class ISceneNode;
}
} // namespace irr

// The effects of game events as the match code sees them: particles, decals, lights.
class IMatchEffects
{
public:
    virtual ~IMatchEffects() = default;
    // The effect presets work on this map from now on (forgetMap drops it).
    virtual void setPresetsMap(Map* map) = 0;
    // Drops the effect presets' reference to the map that was left, and the decals' surfaces
    // in its scene.
    virtual void forgetMap() = 0;
    // The current map's meshes that decals may lie on.
    virtual void addDecalMeshes() = 0;
    // Every particle system of the scene stops moving (the end-of-match table).
    virtual void freezeParticleSystems() = 0;
    // The muzzle fire and its short light at the primary's barrel exit, or at the secondary
    // weapon's bullet spray.
    virtual void addMuzzleFlash(const Tank& tank, bool primary) = 0;
    // An explosion (a splash in the water volume) with its light; with leaveScorch a scorch
    // mark that smokes near the camera. The unused vector is kept for the callers' layout;
    // the projectile, when given, sets the direction the scorch is looked for along.
    virtual void addExplosion(const irr::core::vector3df& position, const irr::core::vector3df& unused,
                              const irr::core::vector3df& scale, bool leaveScorch, const Projectile* projectile) = 0;
    // The [video] particle effect level (0 leaves out the optional effects).
    virtual irr::u32 getParticleEffectsLevel() const = 0;
    // A smoke trail that follows the node (a flying shell); it outlives the node once moved
    // under the scene's root.
    virtual void addProjectileTrail(irr::scene::ISceneNode* node) = 0;
    // The unit normal of the ground under the position; straight up where nothing is found.
    virtual irr::core::vector3df getTerrainNormal(const irr::core::vector3df& position) const = 0;
    // Where something laid at the position lies on the map's ground (terrain, rocks, boxes):
    // straight below it; none where no ground is found.
    virtual std::optional<irr::core::vector3df> getGroundBelow(const irr::core::vector3df& position) const = 0;
    // The own tank was hit: a short red flash over the screen, unless a fade still runs.
    virtual void flashDamage() = 0;
};

// Stands in while no effects are built: nothing shows, the ground is flat and nowhere.
class NoMatchEffects final : public IMatchEffects
{
public:
    void setPresetsMap(Map*) override {}
    void forgetMap() override {}
    void addDecalMeshes() override {}
    void freezeParticleSystems() override {}
    void addMuzzleFlash(const Tank&, bool) override {}
    void addExplosion(const irr::core::vector3df&, const irr::core::vector3df&, const irr::core::vector3df&, bool,
                      const Projectile*) override
    {
    }
    irr::u32 getParticleEffectsLevel() const override { return 0; }
    void addProjectileTrail(irr::scene::ISceneNode*) override {}
    irr::core::vector3df getTerrainNormal(const irr::core::vector3df&) const override
    {
        return irr::core::vector3df(0.f, 1.f, 0.f);
    }
    std::optional<irr::core::vector3df> getGroundBelow(const irr::core::vector3df&) const override
    {
        return std::nullopt;
    }
    void flashDamage() override {}
};
