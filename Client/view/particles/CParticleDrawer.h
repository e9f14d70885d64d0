#pragma once

#include "view/particles/FreeParticleList.h"
#include "view/particles/IParticleDrawer.h"

#include <CMeshBuffer.h>
#include <irrArray.h>

#include <vector>

namespace irr
{
namespace scene
{
namespace particle
{

// What the three drawer kinds share: the particle records and their free list, the
// affectors, the texture frames, the emitter and a mesh buffer of four vertices and six
// 16-bit indices per particle slot. Mesh buffers outlive their drawers in a process-wide
// pool and only grow, so effects made one after another reuse them.
class CParticleDrawer : public IParticleDrawer
{
public:
    // 16-bit indices reach 65,536 vertices: four per particle.
    static constexpr u32 kMaxParticles = 16384;

    CParticleDrawer();
    ~CParticleDrawer() override;
    CParticleDrawer(const CParticleDrawer&) = delete;
    CParticleDrawer& operator=(const CParticleDrawer&) = delete;

    IParticleEmitter* createEmitter(const core::vector3df& initialRotation, const core::vector3df& rotationSpeed,
                                    const core::vector3df& direction, const core::vector3di& maxAngleDegrees,
                                    u32 minParticlesPerSecond, u32 maxParticlesPerSecond, u32 maxParticles,
                                    u32 minLifeTime, u32 maxLifeTime, const core::dimension2df& minStartSize,
                                    const core::dimension2df& maxStartSize, const core::dimension2df& sizeGrowth,
                                    video::SColor minStartColour, video::SColor maxStartColour) override;
    video::SMaterial& getMaterial() override { return Material; }
    void addUVCoords(const SParticleUV& frame) override { Frames.push_back(frame); }
    void update(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform, u32 timeMs, f32 dt) override;
    void render(const core::matrix4& world, video::IVideoDriver* driver, bool overrideMaterial) override;
    void setEmitter(IParticleEmitter* emitter) override;
    IParticleEmitter* getEmitter() const override { return Emitter; }
    void addAffector(IParticleAffector* affector) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void reallocate(u32 n) override;

    const core::array<SParticleUV>& getUVCoords() const { return Frames; }
    const std::vector<IParticleAffector*>& getAffectors() const { return Affectors; }
    const ParticleArray& getLiveParticles() const { return Live; }
    std::size_t getFreeParticleCount() const { return Free.size(); }
    u32 getDrawCount() const { return DrawCount; }
    const SMeshBuffer* getMeshBuffer() const { return MeshBuffer; }
    // Mesh buffers waiting in the pool for the next drawers.
    static u32 getPooledMeshBufferCount();

protected:
    // Writes the four corners of quad `index`, in corner order, with the particle's colour,
    // the normal -dir and the particle's texture corners.
    void writeQuad(u32 index, const Particle& particle, const core::vector3df& dir, const core::vector3df& corner0,
                   const core::vector3df& corner1, const core::vector3df& corner2, const core::vector3df& corner3)
    {
        video::S3DVertex* v = MeshBuffer->Vertices.pointer() + 4 * index;
        const core::vector3df normal = -dir;
        const auto write = [&](video::S3DVertex& vertex, const core::vector3df& corner, int i) {
            vertex.Pos = corner;
            vertex.Normal = normal;
            vertex.Color = particle.colour;
            vertex.TCoords = particle.uv.Corners[i];
        };
        write(v[0], corner0, 0);
        write(v[1], corner1, 1);
        write(v[2], corner2, 2);
        write(v[3], corner3, 3);
    }

private:
    void emitParticles(bool localSpace, const core::matrix4& transform, u32 timeMs, f32 dt);
    void age(Particle& particle, u32 timeMs, f32 dt);
    // Moves dead particles to the free list and ages the others.
    void ageParticles(u32 timeMs, f32 dt);
    // Writes a quad per live particle, as seen from the camera, and the box around them.
    void buildQuads(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform);

    SMeshBuffer* MeshBuffer;
    video::SMaterial Material;
    IParticleEmitter* Emitter = nullptr;
    ParticleArray Live;
    FreeParticleList Free;
    std::vector<IParticleAffector*> Affectors;
    core::array<SParticleUV> Frames;
    u32 DrawCount = 0;
    core::aabbox3df Box{-1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
};

} // namespace particle
} // namespace scene
} // namespace irr
