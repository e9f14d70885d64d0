#pragma once

#include "core/EngineRef.h"
#include "view/particles/IParticleDrawer.h"
#include "view/particles/IPsysAffector.h"
#include "view/particles/ParticleArray.h"
#include "view/particles/ParticleBufferPool.h"
#include "view/particles/ParticleMath.h"

#include <CMeshBuffer.h>
#include <ICameraSceneNode.h>
#include <irrArray.h>

#include <type_traits>
#include <vector>

namespace irr
{
namespace scene
{
namespace particle
{

// What the three drawer kinds share: the particle records, the affectors, the texture frames,
// the emitter and a mesh buffer of four vertices and six 16-bit indices per particle slot.
// Mesh buffers outlive their drawers in the device's pool and only grow, so effects made one
// after another reuse them.
class CParticleDrawer : public IParticleDrawer
{
public:
    // 16-bit indices reach 65,536 vertices: four per particle.
    static constexpr u32 kMaxParticles = 16384;

    // Takes its mesh buffer from the pool and gives it back there at its end; without a
    // pool (tests) the buffer ends with the drawer.
    explicit CParticleDrawer(ParticleBufferPool* pool = nullptr);
    ~CParticleDrawer() override;
    CParticleDrawer(const CParticleDrawer&) = delete;
    CParticleDrawer& operator=(const CParticleDrawer&) = delete;

    IPsysEmitter* createEmitter(const core::vector3df& initialRotation, const core::vector3df& rotationSpeed,
                                const core::vector3df& direction, const core::vector3di& maxAngleDegrees,
                                u32 minParticlesPerSecond, u32 maxParticlesPerSecond, u32 maxParticles, u32 minLifeTime,
                                u32 maxLifeTime, const core::dimension2df& minStartSize,
                                const core::dimension2df& maxStartSize, const core::dimension2df& sizeGrowth,
                                video::SColor minStartColour, video::SColor maxStartColour) override;
    video::SMaterial& getMaterial() override { return Material; }
    void addUVCoords(const SParticleUV& frame) override { Frames.push_back(frame); }
    void update(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform, u32 timeMs, f32 dt) override;
    void render(const core::matrix4& world, video::IVideoDriver* driver, bool overrideMaterial) override;
    void setEmitter(IPsysEmitter* emitter) override;
    IPsysEmitter* getEmitter() const override { return Emitter.get(); }
    void addAffector(IPsysAffector* affector) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void reallocate(u32 n) override;

    const core::array<SParticleUV>& getUVCoords() const { return Frames; }
    const std::vector<EngineRef<IPsysAffector>>& getAffectors() const { return Affectors; }
    const ParticleArray& getLiveParticles() const { return Live; }
    std::size_t getFreeParticleCount() const { return Live.getSpareCount(); }
    u32 getDrawCount() const { return DrawCount; }
    const SMeshBuffer* getMeshBuffer() const { return MeshBuffer.get(); }

protected:
    // The four vertices of quad `index`.
    video::S3DVertex* quadVertices(u32 index) { return MeshBuffer->Vertices.pointer() + 4 * index; }
    // Writes the four corners of quad `index`, in corner order, with the particle's colour,
    // the normal -dir and the particle's texture corners.
    void writeQuad(u32 index, const Particle& particle, const core::vector3df& dir, const core::vector3df& corner0,
                   const core::vector3df& corner1, const core::vector3df& corner2, const core::vector3df& corner3)
    {
        video::S3DVertex* v = quadVertices(index);
        const core::vector3df normal = -dir;
        // Read once: the compiler cannot tell that the vertex writes leave the record alone.
        const video::SColor colour = particle.colour;
        const SParticleUV uv = particle.uv;
        const auto write = [&](video::S3DVertex& vertex, const core::vector3df& corner, int i) {
            vertex.Pos = corner;
            vertex.Normal = normal;
            vertex.Color = colour;
            vertex.TCoords = uv.Corners[i];
        };
        write(v[0], corner0, 0);
        write(v[1], corner1, 1);
        write(v[2], corner2, 2);
        write(v[3], corner3, 3);
    }

    // The frame's pass over the live particles, made by each drawer kind with its own quad
    // code so that the loop calls no virtual function per particle.
    virtual void ageAndBuild(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform, u32 timeMs,
                             f32 dt) = 0;
    // Drops the dead particles, ages the others and writes their quads, as seen from the
    // camera, with makeQuad(index, particle, dir), and the box around them.
    template <class MakeQuad>
    void ageAndBuildWith(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform, u32 timeMs, f32 dt,
                         MakeQuad&& makeQuad);
    // The camera's view matrix; identity without a camera.
    static core::matrix4 viewMatrixOf(ICameraSceneNode* camera)
    {
        return camera ? camera->getViewMatrix() : core::matrix4();
    }

private:
    void emitParticles(bool localSpace, const core::matrix4& transform, u32 timeMs, f32 dt);
    // `affect`: whether dt is not 0 and there are affectors, worked out once a frame.
    void age(Particle& particle, u32 timeMs, f32 dt, bool affect)
    {
        particle.age += dt;
        if (affect)
        {
            for (const EngineRef<IPsysAffector>& affector : Affectors)
                affector->affect(particle, timeMs, dt);
        }
        particle.position += particle.velocity * dt;
        particle.size += particle.growth * dt;
        particle.rotation += particle.rotationSpeed * dt;
    }

    EngineRef<ParticleBufferPool> Pool;
    EngineRef<SMeshBuffer> MeshBuffer;
    video::SMaterial Material;
    EngineRef<IPsysEmitter> Emitter;
    ParticleArray Live;
    // Each live particle's view direction in the frame's pass; as long as the records.
    std::vector<core::vector3df> Directions;
    std::vector<EngineRef<IPsysAffector>> Affectors;
    core::array<SParticleUV> Frames;
    u32 DrawCount = 0;
    core::aabbox3df Box{-1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
};

// Two passes, the ageing with each particle's view direction and then the quads, rather than
// one: each loop is then short enough for the processor to work on several particles at once,
// where a single long loop waits on each particle's square root. The dead are dropped in the
// first. Each particle's steps touch only that particle, so the order of the work between
// particles changes nothing.
template <class MakeQuad>
void CParticleDrawer::ageAndBuildWith(bool localSpace, ICameraSceneNode* camera, const core::matrix4& transform,
                                      u32 timeMs, f32 dt, MakeQuad&& makeQuad)
{
    core::vector3df cameraPosition;
    if (camera)
        cameraPosition = camera->getAbsolutePosition();
    const core::vector3df translation = transform.getTranslation();
    if (localSpace)
        cameraPosition -= translation;
    const E_PARTICLE_DRAWER_TYPE type = getDrawerType();
    const core::vector3df nodeRotation =
        localSpace && type == EPDT_ORIENTED ? transform.getRotationDegrees() : core::vector3df();
    // In local space the quad is built from a copy carried into the node's frame; in world
    // space the record itself is what is drawn.
    Particle inNodeFrame;
    const auto shown = [&](const Particle& particle) -> const Particle& {
        inNodeFrame = particle;
        transform.rotateVect(inNodeFrame.position);
        if (type == EPDT_TRAIL)
            transform.rotateVect(inNodeFrame.velocity);
        if (type == EPDT_ORIENTED)
            inNodeFrame.rotation += nodeRotation;
        return inNodeFrame;
    };

    core::vector3df* const directions = Directions.data();
    const bool affect = dt != 0.f && !Affectors.empty();
    // Each pass has a loop for each space: the world's, the one that matters, then keeps all
    // it needs in registers.
    const auto ageAndAim = [&](auto inLocalSpace) {
        Live.sweep([&](Particle& particle, std::size_t kept) {
            if (particle.age >= particle.life && dt != 0.f)
                return false;
            // One made in this update is drawn as it was made.
            if (particle.startTime != timeMs)
                age(particle, timeMs, dt, affect);
            core::vector3df position = particle.position;
            if (decltype(inLocalSpace)::value)
                transform.rotateVect(position);
            directions[kept] = normalized(position - cameraPosition);
            return true;
        });
    };
    if (localSpace)
        ageAndAim(std::true_type());
    else
        ageAndAim(std::false_type());

    // Kept in registers by the loop, and widened lane by lane as addInternalPoint would:
    // min(p, edge) and max(p, edge) give the edge when they are equal or p is not a number.
    __m128 boxMin = lanesOf(Box.MinEdge);
    __m128 boxMax = lanesOf(Box.MaxEdge);
    const __m128 offset = lanesOf(translation);
    const u32 count = static_cast<u32>(Live.size());
    const auto buildAll = [&](auto inLocalSpace) {
        for (u32 index = 0; index < count; ++index)
        {
            const Particle& particle = decltype(inLocalSpace)::value ? shown(Live[index]) : Live[index];
            makeQuad(index, particle, directions[index]);
            const __m128 position = lanesOf(particle.position);
            const __m128 boxPoint = decltype(inLocalSpace)::value ? position : _mm_sub_ps(position, offset);
            if (index == 0)
            {
                boxMin = boxPoint;
                boxMax = boxPoint;
            }
            else
            {
                boxMin = _mm_min_ps(boxPoint, boxMin);
                boxMax = _mm_max_ps(boxPoint, boxMax);
            }
        }
    };
    if (localSpace)
        buildAll(std::true_type());
    else
        buildAll(std::false_type());
    Box = core::aabbox3df(vectorOf(boxMin), vectorOf(boxMax));
    DrawCount = count;
}

} // namespace particle
} // namespace scene
} // namespace irr
