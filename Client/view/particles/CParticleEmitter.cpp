/*
 * Makes particles for a drawer. emit asks canEmit whether one is due, either a burst counted up to
 * maxParticles or a rate drawn anew on each call. createParticle then fills a fresh record at the
 * region's point with velocity, rotation, size, colour, life and texture frame, carried through
 * the node's scale and rotation. The random draws come in a fixed order: the rate in canEmit, then
 * life, mix, the x, y and z angles and the frame. Each draw is skipped when its bounds leave no
 * choice.
 */
#include "view/particles/CParticleEmitter.h"

#include "core/GameRandom.h"
#include "view/particles/CPointRegion.h"

namespace irr
{
namespace scene
{
namespace particle
{
namespace
{
// Low + (draw modulo (high - low)), in unsigned arithmetic as the rates and lives are
// given; equal bounds draw nothing.
u32 drawBetween(u32 low, u32 high)
{
    if (low == high)
        return low;
    // Low 2 and high 5 give 2 plus a draw modulo 3, so 2, 3 or 4; high itself is never drawn.
    return low + static_cast<u32>(gameRand()) % (high - low);
}

s32 drawAngle(s32 maximum)
{
    if (maximum == 0)
        return 0;
    return gameRand() % (2 * maximum) - maximum;
}
} // namespace

CParticleEmitter::CParticleEmitter(const EmitterParameters& parameters)
    : IPsysEmitter(parameters), Region(adoptRef<IEmitterRegion>(new CPointRegion()))
{
}

// Here, where the region's type is complete.
CParticleEmitter::~CParticleEmitter() = default;

bool CParticleEmitter::canEmit(f32 dt)
{
    const EmitterParameters& p = Parameters;
    if (p.maxParticles != 0 && EmittedCount == p.maxParticles)
        return false;
    if (p.maxParticles == 0 && p.minParticlesPerSecond == 0)
        return false;
    // With maxParticles nonzero and no rate, this is a burst: each call succeeds and counts, so
    // 200 allowed particles give 200 true returns.
    if (p.minParticlesPerSecond == 0)
    {
        ++EmittedCount;
        return true;
    }
    TimeSinceEmission += dt;
    // The rate is redrawn each call, and the waited time is reset rather than reduced, so at most
    // one particle comes per call; at 20 per second and 16 ms frames the fourth call fires (0.064
    // > 0.05).
    const u32 rate = drawBetween(p.minParticlesPerSecond, p.maxParticlesPerSecond);
    if (TimeSinceEmission > 1.f / static_cast<f32>(rate))
    {
        TimeSinceEmission = 0.f;
        if (p.maxParticles != 0)
            ++EmittedCount;
        return true;
    }
    return false;
}

void CParticleEmitter::emit(const core::matrix4& transform, ParticleArray& live, u32 timeMs, f32 dt,
                            const core::array<SParticleUV>& frames)
{
    if (canEmit(dt) && Region)
        createParticle(Region->getPoint(transform), transform, live, timeMs, frames);
}

core::vector3df CParticleEmitter::turnDirection(const core::vector3df& direction) const
{
    const core::vector3di& m = Parameters.maxAngleDegrees;
    if (m.X == 0 && m.Y == 0 && m.Z == 0)
        return direction;
    // Drawn x, y, z in this order.
    const s32 x = drawAngle(m.X);
    const s32 y = drawAngle(m.Y);
    const s32 z = drawAngle(m.Z);
    core::matrix4 turn;
    turn.setRotationRadians(core::vector3df(static_cast<f32>(x), static_cast<f32>(y), static_cast<f32>(z)) *
                            core::DEGTORAD);
    core::vector3df turned = direction;
    turn.rotateVect(turned);
    return turned;
}

void CParticleEmitter::createParticle(const core::vector3df& point, const core::matrix4& transform, ParticleArray& live,
                                      u32 timeMs, const core::array<SParticleUV>& frames)
{
    const EmitterParameters& p = Parameters;
    const core::vector3df scale = transform.getScale();
    const core::vector3df degrees = transform.getRotationDegrees();
    const u32 lifeMs = drawBetween(p.minLifeTime, p.maxLifeTime);
    const f32 mix = static_cast<f32>(gameRand() % 100) / 100.f;
    // The length of the scale, so an unscaled node gives sqrt(3), not 1.
    const f32 sizeFactor = scale.getLength();

    // The rotation with its diagonal replaced (not multiplied) by the scale.
    core::matrix4 m;
    m.setRotationRadians(degrees * core::DEGTORAD);
    m[0] = scale.X;
    m[5] = scale.Y;
    m[10] = scale.Z;

    core::vector3df direction = p.direction;
    if (Region && Region->hasDirection())
        direction = Region->getDirection() * p.direction.getLength();
    core::vector3df velocity = turnDirection(direction);
    m.rotateVect(velocity);
    core::vector3df rotation = degrees;
    if (p.initialRotation.getLength() != 0.f)
        m.rotateVect(rotation, p.initialRotation);
    core::vector3df rotationSpeed;
    m.rotateVect(rotationSpeed, p.rotationSpeed);

    // A recycled record: every field is written here.
    Particle* particle = &live.append();
    particle->position = point;
    particle->velocity = velocity;
    particle->startVelocity = velocity;
    particle->rotation = rotation;
    particle->initialRotation = rotation;
    particle->rotationSpeed = rotationSpeed;
    particle->startSize = (p.minStartSize + (p.maxStartSize - p.minStartSize) * mix) * sizeFactor;
    particle->size = particle->startSize;
    particle->growth = p.sizeGrowth * sizeFactor;
    // getInterpolated gives max * mix + min * (1 - mix), the same mix as the size, so a larger
    // particle starts nearer the maximum colour.
    particle->colour = p.maxStartColour.getInterpolated(p.minStartColour, mix);
    particle->startColour = particle->colour;
    // The drawer skips ageing a particle whose startTime equals the update's timeMs.
    particle->startTime = timeMs;
    particle->life = static_cast<f32>(lifeMs) / 1000.f;
    particle->age = 0.f;
    if (frames.empty())
        particle->uv = SParticleUV();
    else
        particle->uv = frames[static_cast<u32>(gameRand()) % frames.size()];
}

} // namespace particle
} // namespace scene
} // namespace irr
