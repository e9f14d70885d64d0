#pragma once

#include "view/particles/IPsysEmitter.h"
#include "view/particles/Particle.h"
#include "view/particles/SParticleUV.h"

#include <IReferenceCounted.h>
#include <SColor.h>
#include <SMaterial.h>
#include <aabbox3d.h>
#include <dimension2d.h>
#include <matrix4.h>
#include <vector3d.h>

namespace irr
{
namespace video
{
class IVideoDriver;
}
namespace scene
{
class ICameraSceneNode;

namespace particle
{

class IPsysAffector;

// What getDrawerType returns for each kind.
enum E_PARTICLE_DRAWER_TYPE
{
    EPDT_BILLBOARD = 0,
    EPDT_ORIENTED = 1,
    EPDT_TRAIL = 2
};

// One layer of a particle effect: one material, one emitter, its affectors and one way of
// turning a particle into a quad, drawn with a single draw call per frame.
class IParticleDrawer : public IReferenceCounted
{
public:
    ~IParticleDrawer() override = default;

    // Makes the drawer's emitter from the fourteen values; the drawer keeps the only
    // reference and the returned pointer is borrowed.
    virtual IPsysEmitter* createEmitter(const core::vector3df& initialRotation, const core::vector3df& rotationSpeed,
                                        const core::vector3df& direction, const core::vector3di& maxAngleDegrees,
                                        u32 minParticlesPerSecond, u32 maxParticlesPerSecond, u32 maxParticles,
                                        u32 minLifeTime, u32 maxLifeTime, const core::dimension2df& minStartSize,
                                        const core::dimension2df& maxStartSize, const core::dimension2df& sizeGrowth,
                                        video::SColor minStartColour, video::SColor maxStartColour) = 0;
    virtual video::SMaterial& getMaterial() = 0;
    virtual void addUVCoords(const SParticleUV& frame) = 0;
    // Emits, ages, moves and affects the particles and writes their quads (once a frame).
    virtual void update(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform, u32 timeMs,
                        f32 dt) = 0;
    virtual void buildQuad(u32 index, const Particle& particle, const core::vector3df& dir,
                           const core::matrix4& view) = 0;
    virtual void render(const core::matrix4& world, video::IVideoDriver* driver, bool overrideMaterial) = 0;
    virtual void setEmitter(IPsysEmitter* emitter) = 0;
    virtual IPsysEmitter* getEmitter() const = 0;
    virtual void addAffector(IPsysAffector* affector) = 0;
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual E_PARTICLE_DRAWER_TYPE getDrawerType() const = 0;
    // Room for n particles (0: as many as are alive).
    virtual void reallocate(u32 n) = 0;
};

} // namespace particle
} // namespace scene
} // namespace irr
