// The drawers: the quads' index pattern, corners of each kind, the affectors' arithmetic
// and the mesh buffers handed from one drawer to the next.
#include "ParticleTestHelpers.h"

#include "support/NullDeviceFixture.h"

#include "core/GameRandom.h"
#include "view/particles/CBillboardParticleDrawer.h"
#include "view/particles/COrientedParticleDrawer.h"
#include "view/particles/CTrailParticleDrawer.h"
#include "view/particles/ColorAffector.h"
#include "view/particles/ColorAffectorQ.h"
#include "view/particles/GravityAffector.h"
#include "view/particles/ParticleBufferPool.h"
#include "view/particles/ParticleMath.h"

#include <quaternion.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace particle_test;
using irr::scene::particle::CBillboardParticleDrawer;
using irr::scene::particle::COrientedParticleDrawer;
using irr::scene::particle::CParticleDrawer;
using irr::scene::particle::CTrailParticleDrawer;
using irr::scene::particle::Particle;
using irr::scene::particle::ParticleBufferPool;
using Corners = std::array<vector3df, 4>;

// Each quad owns four consecutive vertices, so quad k begins at vertex 4k; the buffer's vertices
// are read as S3DVertex.
Corners cornersOf(const CParticleDrawer& drawer, irr::u32 quad)
{
    const irr::video::S3DVertex* v =
        static_cast<const irr::video::S3DVertex*>(drawer.getMeshBuffer()->getVertices()) + 4 * quad;
    return {v[0].Pos, v[1].Pos, v[2].Pos, v[3].Pos};
}

// Compares each corner within near's tolerance and prints the actual corner on failure.
void expectCorners(const Corners& actual, const Corners& expected)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(actual[i], expected[i]))
            << "corner " << i << ": (" << actual[i].X << ", " << actual[i].Y << ", " << actual[i].Z << ")";
}

// A particle with only position, size and an opaque colour set, so a corner test depends on
// nothing else.
Particle particleAt(const vector3df& position, const dimension2df& size)
{
    Particle p;
    p.position = position;
    p.size = size;
    p.colour = irr::video::SColor(0xFF102030);
    return p;
}

class ParticleDrawerTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        // A fixed seed, so emitters with random ranges give the same particles on every run.
        gameSrand(7);
    }
};

TEST_F(ParticleDrawerTest, ThirtyParticlesGetQuadsOfTwoTrianglesEach)
{
    CBillboardParticleDrawer drawer;
    EmitterValues v;
    v.maxRate = 500;
    v.maxParticles = 30;
    // maxParticles caps the emitter at 30 whatever its rate, and the draw count checked below must
    // equal it.
    createEmitter(drawer, v);
    drawer.update(false, addCamera(smgr, vector3df(0.f, 0.f, -10.f), vector3df()), irr::core::IdentityMatrix, 1000,
                  0.1f);
    ASSERT_EQ(drawer.getDrawCount(), 30u);
    const irr::scene::IMeshBuffer* buffer = drawer.getMeshBuffer();
    // The buffer may be larger than it needs to be, but it must hold at least 4 vertices and 6
    // indices for each drawn quad.
    ASSERT_GE(buffer->getVertexCount(), 120u);
    ASSERT_GE(buffer->getIndexCount(), 180u);
    const irr::u16* indices = buffer->getIndices();
    for (irr::u32 k = 0; k < 30; ++k)
    {
        // Two triangles per quad, (0, 1, 2) and (2, 1, 3), offset by 4k; quad 2, for example, is
        // 8, 9, 10, 10, 9, 11.
        const std::array<irr::u32, 6> expected = {4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 2, 4 * k + 1, 4 * k + 3};
        for (irr::u32 i = 0; i < 6; ++i)
            ASSERT_EQ(indices[6 * k + i], expected[i]) << "quad " << k << " index " << i;
    }
    const irr::video::S3DVertex* vertices = static_cast<const irr::video::S3DVertex*>(buffer->getVertices());
    // Vertex 119 is corner 3 of the last quad, which gets the texture's far corner (1, 1).
    EXPECT_EQ(vertices[4 * 29 + 3].TCoords, irr::core::vector2df(1.f, 1.f)) << "no frames: the whole texture";
}

TEST_F(ParticleDrawerTest, BillboardFacesTheCameraAndTurnsAboutTheViewRay)
{
    // The camera at z = -10 looks at the origin, so the view's right and up lie along world x and
    // y. Width 2 gives ±1 in x and height 4 gives ±2 in y, in the corner order +right-up,
    // -right-up, +right+up, -right+up.
    irr::scene::ICameraSceneNode* camera = addCamera(smgr, vector3df(0.f, 0.f, -10.f), vector3df());
    CBillboardParticleDrawer drawer;
    drawer.reallocate(2);
    Particle p = particleAt(vector3df(), dimension2df(2.f, 4.f));
    const vector3df dir(0.f, 0.f, 1.f);
    drawer.buildQuad(0, p, dir, camera->getViewMatrix());
    expectCorners(cornersOf(drawer, 0), {vector3df(1.f, -2.f, 0.f), vector3df(-1.f, -2.f, 0.f),
                                         vector3df(1.f, 2.f, 0.f), vector3df(-1.f, 2.f, 0.f)});
    const irr::video::S3DVertex* v = static_cast<const irr::video::S3DVertex*>(drawer.getMeshBuffer()->getVertices());
    // The normal is the view direction (0, 0, 1) negated.
    EXPECT_EQ(v[0].Normal, vector3df(0.f, 0.f, -1.f));
    EXPECT_EQ(v[2].Color.color, 0xFF102030u);

    // A quarter turn swaps the roles of right and up; the quad stays in the view plane.
    p.rotation.X = irr::core::HALF_PI;
    drawer.buildQuad(1, p, dir, camera->getViewMatrix());
    const Corners turned = cornersOf(drawer, 1);
    for (const vector3df& corner : turned)
    {
        EXPECT_NEAR(corner.Z, 0.f, 1e-4f);
        EXPECT_NEAR(std::fabs(corner.X), 2.f, 1e-4f) << "the 4 units of height now lie across";
        EXPECT_NEAR(std::fabs(corner.Y), 1.f, 1e-4f);
    }
}

// The billboard's quads are computed four lanes at a time; every vertex must still be, to the
// bit, what the engine's vector arithmetic gives, so that the effects look as they always did.
TEST_F(ParticleDrawerTest, BillboardVerticesAreTheVectorArithmeticToTheBit)
{
    struct Case
    {
        vector3df position;
        dimension2df size;
        float angle;
    };
    const Case cases[] = {
        {vector3df(1.5f, -2.25f, 3.f), dimension2df(2.f, 0.75f), 0.f},
        {vector3df(1.5f, -2.25f, 3.f), dimension2df(2.f, 0.75f), 0.7f},
        {vector3df(-4.1f, 7.3f, -0.2f), dimension2df(0.3f, 5.5f), -2.1f},
    };
    irr::scene::ICameraSceneNode* camera = addCamera(smgr, vector3df(3.f, 4.f, -12.f), vector3df(0.f, 1.f, 0.f));
    const irr::core::matrix4& view = camera->getViewMatrix();
    CBillboardParticleDrawer drawer;
    drawer.reallocate(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        Particle p = particleAt(c.position, c.size);
        p.rotation.X = c.angle;
        p.colour = irr::video::SColor(0x80FF4020);
        p.uv = irr::scene::particle::SParticleUV(irr::core::vector2df(0.1f, 0.2f), irr::core::vector2df(0.3f, 0.2f),
                                                 irr::core::vector2df(0.1f, 0.45f), irr::core::vector2df(0.3f, 0.45f));
        // The same direction the frame pass would use, from the camera to the particle.
        const vector3df dir = irr::scene::particle::normalized(p.position - camera->getAbsolutePosition());
        drawer.buildQuad(0, p, dir, view);

        // The expected quad is rebuilt with the engine's own arithmetic. Right and up are elements
        // 0, 4, 8 and 1, 5, 9 of the view matrix, scaled to half the particle's width and height.
        vector3df right = vector3df(view[0], view[4], view[8]) * (p.size.Width * 0.5f);
        vector3df up = vector3df(view[1], view[5], view[9]) * (p.size.Height * 0.5f);
        // The zero angle case skips the turn, so the unturned path is checked on its own.
        if (c.angle != 0.f)
        {
            const float s = std::sin(c.angle * 0.5f);
            // A quaternion built from sin and cos of half the angle: a turn by the whole angle
            // about the view ray.
            const irr::core::matrix4 turn =
                irr::core::quaternion(dir.X * s, dir.Y * s, dir.Z * s, std::cos(c.angle * 0.5f)).getMatrix();
            turn.rotateVect(right);
            turn.rotateVect(up);
        }
        const vector3df& at = p.position;
        const Corners expected = {at + right - up, at - right - up, at + right + up, at - right + up};
        const irr::video::S3DVertex* v =
            static_cast<const irr::video::S3DVertex*>(drawer.getMeshBuffer()->getVertices());
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE("corner " + std::to_string(i));
            // Exact float equality, not near: the four-lane computation must round exactly as the
            // scalar one does.
            EXPECT_EQ(v[i].Pos.X, expected[i].X);
            EXPECT_EQ(v[i].Pos.Y, expected[i].Y);
            EXPECT_EQ(v[i].Pos.Z, expected[i].Z);
            EXPECT_EQ(v[i].Normal.X, -dir.X);
            EXPECT_EQ(v[i].Normal.Y, -dir.Y);
            EXPECT_EQ(v[i].Normal.Z, -dir.Z);
            EXPECT_EQ(v[i].Color.color, 0x80FF4020u);
            EXPECT_EQ(v[i].TCoords.X, p.uv.Corners[i].X);
            EXPECT_EQ(v[i].TCoords.Y, p.uv.Corners[i].Y);
        }
    }
}

TEST_F(ParticleDrawerTest, OrientedQuadWithoutRotationLiesFlat)
{
    COrientedParticleDrawer drawer;
    drawer.reallocate(1);
    // The view matrix is the identity here. The expected quad lies in the plane y = 5, with width
    // along x (±1) and height along z (±2).
    const vector3df dir = vector3df(0.f, -1.f, 1.f).normalize();
    drawer.buildQuad(0, particleAt(vector3df(0.f, 5.f, 0.f), dimension2df(2.f, 4.f)), dir, irr::core::IdentityMatrix);
    expectCorners(cornersOf(drawer, 0), {vector3df(1.f, 5.f, -2.f), vector3df(-1.f, 5.f, -2.f),
                                         vector3df(1.f, 5.f, 2.f), vector3df(-1.f, 5.f, 2.f)});
}

TEST_F(ParticleDrawerTest, TrailStretchesAlongItsRotationWhenStillInEachMode)
{
    struct Case
    {
        irr::u32 mode;
        Corners corners;
    };
    // With a still particle, the long axis comes from the rotation, here along y. Mode 0 centres
    // the 4 units on the position (±2), mode 1 puts them from 0 to 4, and mode 2 from 0 to -4. The
    // width of 1 gives ±0.5 in x.
    const Case cases[] = {
        {0,
         {vector3df(-0.5f, 2.f, 0.f), vector3df(0.5f, 2.f, 0.f), vector3df(-0.5f, -2.f, 0.f),
          vector3df(0.5f, -2.f, 0.f)}},
        {1,
         {vector3df(-0.5f, 4.f, 0.f), vector3df(0.5f, 4.f, 0.f), vector3df(-0.5f, 0.f, 0.f),
          vector3df(0.5f, 0.f, 0.f)}},
        {2,
         {vector3df(-0.5f, 0.f, 0.f), vector3df(0.5f, 0.f, 0.f), vector3df(-0.5f, -4.f, 0.f),
          vector3df(0.5f, -4.f, 0.f)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("trail mode " + std::to_string(c.mode));
        CTrailParticleDrawer drawer(false, false, c.mode);
        drawer.reallocate(1);
        Particle p = particleAt(vector3df(), dimension2df(1.f, 4.f));
        p.rotation = vector3df(0.f, 90.f, 0.f);
        // Velocity 5e-7 counts as standing still, so the rotation rather than the velocity sets
        // the axis.
        p.velocity = vector3df(0.0000005f, 0.f, 0.f); // within the tolerance of standing still
        drawer.buildQuad(0, p, vector3df(0.f, 0.f, 1.f), irr::core::IdentityMatrix);
        expectCorners(cornersOf(drawer, 0), c.corners);
    }
}

TEST_F(ParticleDrawerTest, MovingTrailFollowsItsVelocityAndStretchesWithSpeed)
{
    CTrailParticleDrawer drawer(true, false, 0);
    drawer.reallocate(1);
    Particle p = particleAt(vector3df(), dimension2df(1.f, 4.f));
    p.rotation = vector3df(0.f, 90.f, 0.f);
    p.startVelocity = vector3df(2.f, 0.f, 0.f);
    // Energy grows with the square of speed, 16 against 4, so the height of 4 becomes 16 along the
    // velocity's x. Centred, the corners are at ±8, and the width of 1 gives ±0.5.
    p.velocity = vector3df(4.f, 0.f, 0.f); // four times the energy: four times as long
    drawer.buildQuad(0, p, vector3df(0.f, 0.f, 1.f), irr::core::IdentityMatrix);
    const Corners corners = cornersOf(drawer, 0);
    EXPECT_NEAR(corners[0].X, 8.f, 1e-4f);
    EXPECT_NEAR(corners[3].X, -8.f, 1e-4f);
    EXPECT_NEAR(std::fabs(corners[0].Y), 0.5f, 1e-4f);
}

// The frame's pass writes each kind's quads with its own inlined code rather than through
// buildQuad; both must give the same vertices for the same particle.
TEST_F(ParticleDrawerTest, FrameQuadsEqualTheQuadsBuiltOneByOne)
{
    struct Case
    {
        std::string name;
        std::function<CParticleDrawer*()> make;
    };
    const std::vector<Case> cases = {
        {"billboard", [] { return new CBillboardParticleDrawer(); }},
        {"oriented", [] { return new COrientedParticleDrawer(); }},
        {"trail centred", [] { return new CTrailParticleDrawer(true, false, 0); }},
        {"trail ahead", [] { return new CTrailParticleDrawer(false, false, 1); }},
        {"trail behind along rotation", [] { return new CTrailParticleDrawer(false, true, 2); }},
    };
    irr::scene::ICameraSceneNode* camera = addCamera(smgr, vector3df(3.f, 4.f, -12.f), vector3df(0.f, 1.f, 0.f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drawers are reference counted, so the deleter drops rather than deletes.
        std::unique_ptr<CParticleDrawer, void (*)(CParticleDrawer*)> drawer(c.make(),
                                                                            [](CParticleDrawer* d) { d->drop(); });
        EmitterValues v;
        v.maxRate = 500;
        v.maxParticles = 12;
        v.direction = vector3df(0.5f, 3.f, 0.f);
        v.turn = vector3di(40, 30, 50);
        v.initialRotation = vector3df(10.f, 20.f, 30.f);
        v.rotationSpeed = vector3df(45.f, 90.f, 0.f);
        v.maxSize = dimension2df(2.f, 3.f);
        v.growth = dimension2df(0.5f, 1.f);
        v.minColour = 0x80102030;
        createEmitter(*drawer, v);
        // Three updates 100 ms apart, so the particles have aged, turned and grown before the
        // comparison.
        for (irr::u32 frame = 0; frame < 3; ++frame)
            drawer->update(false, camera, irr::core::IdentityMatrix, 1000 + 100 * frame, 0.1f);
        ASSERT_EQ(drawer->getDrawCount(), 12u);

        const irr::video::S3DVertex* vertices =
            static_cast<const irr::video::S3DVertex*>(drawer->getMeshBuffer()->getVertices());
        // A copy of what the frame wrote, taken before buildQuad overwrites the same buffer.
        const std::vector<irr::video::S3DVertex> fromFrame(vertices, vertices + 4 * drawer->getDrawCount());
        for (irr::u32 i = 0; i < drawer->getDrawCount(); ++i)
        {
            const Particle& p = drawer->getLiveParticles().at(i);
            drawer->buildQuad(i, p, irr::scene::particle::normalized(p.position - camera->getAbsolutePosition()),
                              camera->getViewMatrix());
        }
        for (std::size_t k = 0; k < fromFrame.size(); ++k)
        {
            // Positions may differ within 1e-5; normals, colours and texture coordinates must
            // match exactly.
            EXPECT_TRUE(near(vertices[k].Pos, fromFrame[k].Pos, 1e-5f)) << "vertex " << k;
            EXPECT_EQ(vertices[k].Normal, fromFrame[k].Normal) << "vertex " << k;
            EXPECT_EQ(vertices[k].Color, fromFrame[k].Color) << "vertex " << k;
            EXPECT_EQ(vertices[k].TCoords, fromFrame[k].TCoords) << "vertex " << k;
        }
    }
}

TEST_F(ParticleDrawerTest, AffectorsFadeColoursAndAccelerate)
{
    Particle p;
    p.life = 2.f;
    p.age = 1.f;
    p.startColour = irr::video::SColor(0xFFFFFF00);
    irr::scene::particle::ColorAffector fade(irr::video::SColor(0x00643200));
    // At half its life (age 1 of 2) each channel lies halfway between start and target. Alpha
    // 127.5 becomes 128 (0x80), red 177.5 becomes 178 (0xB2), green 152.5 becomes 153 (0x99), and
    // blue stays 0.
    fade.affect(p, 0, 0.1f);
    EXPECT_EQ(p.colour.color, 0x80B29900u) << "channels rounded half up";

    p.startColour = irr::video::SColor(0xFFFFFFFF);
    irr::scene::particle::ColorAffectorQ curve(irr::video::SColor(0x80808080), irr::video::SColor(0));
    // Unlike ColorAffector, this curve truncates its channels rather than rounding them.
    curve.affect(p, 0, 0.1f);
    EXPECT_EQ(p.colour.color, 0x7F7F7F7Fu) << "63.75 + 64 truncated";
    p.age = 5.f;
    // Age 5 is past the life of 2.
    curve.affect(p, 0, 0.1f);
    EXPECT_EQ(p.colour.color, 0u) << "past its life the particle has the last colour";

    irr::scene::particle::GravityAffector gravity(vector3df(0.f, -15.f, 0.f));
    p.velocity = vector3df(1.f, 0.f, 0.f);
    // velocity += gravity * dt: -15 * 0.5 = -7.5 in y, with x untouched.
    gravity.affect(p, 0, 0.5f);
    EXPECT_TRUE(near(p.velocity, vector3df(1.f, -7.5f, 0.f)));
}

TEST_F(ParticleDrawerTest, NewParticleIsDrawnAsMadeAndAgedFromTheNextUpdate)
{
    CBillboardParticleDrawer drawer;
    EmitterValues v;
    v.maxRate = 1;
    v.maxParticles = 1;
    v.minLife = v.maxLife = 1000;
    v.direction = vector3df(0.f, 2.f, 0.f);
    v.growth = dimension2df(1.f, 1.f);
    v.maxColour = 0xFF0000FF;
    v.minColour = 0xFF0000FF;
    createEmitter(drawer, v);
    auto* fade = new irr::scene::particle::ColorAffector(irr::video::SColor(0x000000FF));
    // addAffector takes its own reference, so the local one is dropped at once.
    drawer.addAffector(fade);
    fade->drop();
    // A null affector must be tolerated; the updates below still run.
    drawer.addAffector(nullptr);
    const irr::core::matrix4 at = irr::core::matrix4().setTranslation(vector3df(3.f, 0.f, 0.f));
    // No camera is given, and the node's transform moves the emitter to x = 3.
    drawer.update(false, nullptr, at, 1000, 0.1f);
    const Particle& p = drawer.getLiveParticles().at(0);
    // A new particle starts at the node's world position with age 0 and the emitted colour; no
    // affector has touched it yet.
    EXPECT_TRUE(near(p.position, vector3df(3.f, 0.f, 0.f)));
    EXPECT_EQ(p.age, 0.f);
    EXPECT_EQ(p.colour.color, 0xFF0000FFu);
    // The box is relative to the node, so a particle at the node's origin gives a point box at (0,
    // 0, 0).
    EXPECT_EQ(drawer.getBoundingBox(), irr::core::aabbox3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f)) << "relative to the node";

    drawer.update(false, nullptr, at, 1500, 0.5f);
    EXPECT_FLOAT_EQ(p.age, 0.5f);
    // Half a second at 2 units per second raises it by 1 in y, and the fade at half life leaves
    // alpha 255 * 0.5 = 127.5, rounded to 128.
    EXPECT_TRUE(near(p.position, vector3df(3.f, 1.f, 0.f)));
    EXPECT_EQ(p.colour.getAlpha(), 128u);
    drawer.update(false, nullptr, at, 2000, 0.5f);
    drawer.update(false, nullptr, at, 2100, 0.1f);
    // By the update at 2100 ms the particle has passed its 1000 ms life and is gone.
    EXPECT_EQ(drawer.getLiveParticles().size(), 0u);
    EXPECT_EQ(drawer.getDrawCount(), 0u);
    // Its last written position, after two half-second steps at speed 2, was 2 above the node, so
    // the box stays at y = 2.
    EXPECT_EQ(drawer.getBoundingBox(), irr::core::aabbox3df(0.f, 2.f, 0.f, 0.f, 2.f, 0.f))
        << "a drawer whose last particle died keeps the box of its last written particles";
    // The dead particle's record is kept as free, for reuse.
    EXPECT_GE(drawer.getFreeParticleCount(), 1u);
}

TEST_F(ParticleDrawerTest, ADestroyedDrawersMeshBufferGoesToTheNextDrawer)
{
    // Earlier drawers' buffers wait in the pool first; these drawers take them all.
    const EngineRef<ParticleBufferPool> pool = adoptRef(new ParticleBufferPool());
    std::vector<CBillboardParticleDrawer*> holders;
    // Drawers are created until nothing waits in the pool, so the next drawer can only receive the
    // buffer that first gives back.
    while (pool->getWaitingCount() > 0)
        holders.push_back(new CBillboardParticleDrawer(pool.get()));
    CTrailParticleDrawer* first = new CTrailParticleDrawer(false, false, 0, pool.get());
    // 10 quads mean 40 vertices, which the buffer keeps when it passes to the next drawer.
    first->reallocate(10);
    const irr::scene::SMeshBuffer* buffer = first->getMeshBuffer();
    first->drop();
    COrientedParticleDrawer* second = new COrientedParticleDrawer(pool.get());
    EXPECT_EQ(second->getMeshBuffer(), buffer);
    EXPECT_EQ(second->getMeshBuffer()->getVertexCount(), 40u) << "it keeps its vertices";
    // The hints travel with the buffer: streamed vertices and static indices.
    EXPECT_EQ(second->getMeshBuffer()->getHardwareMappingHint_Vertex(), irr::scene::EHM_STREAM);
    EXPECT_EQ(second->getMeshBuffer()->getHardwareMappingHint_Index(), irr::scene::EHM_STATIC);
    second->drop();
    for (CBillboardParticleDrawer* holder : holders)
        holder->drop();
    // Dropping the holders returns their buffers as well, so the pool now waits with one buffer
    // per holder plus second's.
    EXPECT_EQ(pool->getWaitingCount(), holders.size() + 1);
}

// Effects made by the hundred at once (a server's flood of shells, each with its trail)
// give their buffers back together: the pool keeps its bound of them and frees the rest,
// rather than holding them for the device's life.
TEST_F(ParticleDrawerTest, APoolKeepsAtMostItsBoundOfWaitingBuffers)
{
    const EngineRef<ParticleBufferPool> pool = adoptRef(new ParticleBufferPool());
    std::vector<CTrailParticleDrawer*> drawers;
    // 20 more drawers than the pool's bound, each with 600 quads, so the returns overflow it.
    for (size_t i = 0; i < ParticleBufferPool::kMaxWaiting + 20; ++i)
    {
        drawers.push_back(new CTrailParticleDrawer(false, false, 0, pool.get()));
        drawers.back()->reallocate(600);
    }
    const irr::scene::SMeshBuffer* last = drawers.back()->getMeshBuffer();
    // The test's own reference keeps the last buffer alive so its count can be read after every
    // drawer is gone.
    last->grab();
    // Drawers are dropped in creation order, so the last one returns its buffer after the pool is
    // already full.
    for (CTrailParticleDrawer* drawer : drawers)
        drawer->drop();
    EXPECT_EQ(pool->getWaitingCount(), ParticleBufferPool::kMaxWaiting);
    // A count of 1 means only the test's reference remains, so the pool did not keep this buffer.
    EXPECT_EQ(last->getReferenceCount(), 1) << "a buffer past the bound is the pool's no longer";
    // Releases the test's reference, which frees the buffer.
    last->drop();
}
} // namespace
