#pragma once

#include "ui/IMatchEffects.h"
#include "view/EffectSurroundings.h"

#include <ESceneNodeTypes.h>
#include <SColor.h>
#include <vector3d.h>

#include <memory>
#include <set>

namespace irr
{
class IrrlichtDevice;
class ITimer;
namespace gui
{
class IGUIInOutFader;
}
namespace scene
{
class IMetaTriangleSelector;
class ISceneManager;
class ISceneNode;
namespace particle
{
class ParticleBufferPool;
}
} // namespace scene
namespace video
{
class IVideoDriver;
}
} // namespace irr

class DecalManager;
class ParticleManager;
class TankEffects;
class World;

// The effects of game events as the match code sees them: muzzle fire at a shot, explosions
// with their light, scorch marks and smoke, shell trails, the surfaces decals may lie on and
// the red flash of a hit; and, every frame, what the tanks show by themselves (TankEffects).
// Lives as long as the View; owns the ParticleManager, the DecalManager and the tank
// effects from createManagers() to releaseManagers(). Main thread only.
class MatchEffects : public IMatchEffects
{
public:
    // Ids of the short-lived lights of effects, and their damping in the bump shader.
    static constexpr irr::s32 kPrimaryShotLightId = 300000;
    static constexpr irr::s32 kSecondaryFireLightId = 300001;
    static constexpr irr::s32 kExplosionLightId = 300002;
    static constexpr irr::u32 kSecondaryFireFadeMs = 60;

    explicit MatchEffects(const EffectSurroundings& surroundings);
    ~MatchEffects() override;
    MatchEffects(const MatchEffects&) = delete;
    MatchEffects& operator=(const MatchEffects&) = delete;

    void setWorld(World* value);
    // The fader shows the red flash of a hit; the presets' drawers take their mesh buffers
    // from the device's pool. None: the effects have no device.
    void useDevice(irr::IrrlichtDevice* device, irr::gui::IGUIInOutFader* screenFader,
                   irr::scene::particle::ParticleBufferPool* buffers);
    void createManagers();
    void releaseManagers();

    void addMuzzleFlash(const Tank& tank, bool primary) override;
    void addExplosion(const irr::core::vector3df& position, const irr::core::vector3df& unused,
                      const irr::core::vector3df& scale, bool leaveScorch, const Projectile* projectile) override;
    // The terrain and the rocks, ice and boxes of the map become decal surfaces; the map's
    // placeholders become decals and the permanent ones are merged per texture.
    void addDecalMeshes() override;
    // Every particle system of the scene stops moving (the end-of-match statistics).
    void freezeParticleSystems() override;
    void setPresetsMap(Map* map) override;
    void forgetMap() override;
    irr::u32 getParticleEffectsLevel() const override;
    void addProjectileTrail(irr::scene::ISceneNode* node) override;
    irr::core::vector3df getTerrainNormal(const irr::core::vector3df& position) const override;
    std::optional<irr::core::vector3df> getGroundBelow(const irr::core::vector3df& position) const override;
    void flashDamage() override;

    // Every frame while the World is active: wind, damage and wreck smoke, splashes, the
    // secondary weapon's fire, dust, track prints and shadows of every tank.
    void updateTankEffects();
    // Engine time of the tank effects' last periodic pass (0 before the first).
    irr::u32 getLastEffectsTime() const;
    // The effect presets and the decals; none before createManagers and after releaseManagers.
    ParticleManager* getParticleManager() const { return particleManager.get(); }
    DecalManager* getDecalManager() const { return decalManager.get(); }

    // A light that fades out by itself over fadeMs; the tanks' effects light up with it too.
    static void addEffectLight(irr::scene::ISceneManager* scene, irr::scene::ISceneNode* parent,
                               const irr::core::vector3df& position, const irr::video::SColorf& colour, irr::f32 radius,
                               irr::s32 id, irr::u32 fadeMs);
    static irr::video::SColorf secondaryFireLightColour() { return irr::video::SColorf(0.35f, 0.22f, 0.18f, 1.0f); }

private:
    void addPrimaryMuzzleFlash(const Tank& tank);
    void addSecondaryMuzzleFlash(const Tank& tank);
    irr::core::vector3df explosionSurfaceNormal(const irr::core::vector3df& from,
                                                const irr::core::vector3df& end) const;
    void addScorch(const irr::core::vector3df& position, const irr::core::vector3df& scale,
                   const irr::core::vector3df& from, const irr::core::vector3df& end);
    void addDecalSurfaces(irr::scene::ISceneNode* node, irr::scene::IMetaTriangleSelector* selector);
    void addDecalSurface(irr::scene::ISceneNode* node, irr::scene::IMetaTriangleSelector* selector);

    const EffectSurroundings surroundings;
    World* world = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    irr::ITimer* timer = nullptr;
    // The barrels that flashed in the frame of flashFrameMs: one muzzle flash a frame each.
    std::set<const irr::scene::ISceneNode*> flashedBarrels;
    irr::u32 flashFrameMs = 0;
    irr::gui::IGUIInOutFader* fader = nullptr;
    irr::scene::particle::ParticleBufferPool* particleBuffers = nullptr;
    std::unique_ptr<ParticleManager> particleManager;
    std::unique_ptr<DecalManager> decalManager;
    std::unique_ptr<TankEffects> tankEffects;
};
