// The particle node and its emitter: when particles are made (first frame, burst, rates),
// with which values (size times the scale's length, the diagonal of the scale, the random
// turn in its draw order), local and world space, the node's box and freezing.
#include "ParticleTestHelpers.h"

#include "support/NullDeviceFixture.h"

#include "core/GameRandom.h"
#include "view/particles/CBillboardParticleDrawer.h"
#include "view/particles/CParticleEmitter.h"

#include <functional>
#include <string>

namespace
{
using namespace particle_test;
using irr::scene::CParticleSystem;
using irr::scene::particle::CParticleDrawer;
using irr::scene::particle::CParticleEmitter;
using irr::scene::particle::IParticleDrawer;
using irr::scene::particle::Particle;

// The length of an unscaled node's scale (1,1,1); emitted sizes and growth are multiplied by the
// length of the node's scale.
const float kSqrt3 = std::sqrt(3.f);

// One frame as the scene manager runs it: animate at timeMs, then draw.
void frame(CParticleSystem* node, irr::u32 timeMs)
{
    node->OnAnimate(timeMs);
    node->render();
}

const irr::scene::particle::ParticleArray& live(CParticleSystem* node, irr::u32 drawer = 0)
{
    return concrete(node->getDrawer(drawer)).getLiveParticles();
}

class ParticleSystemTest : public NullDeviceFixture
{
protected:
    // A fixed seed makes every random draw in the cases repeat between runs; the camera 50 units
    // back on z looks at the origin.
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        gameSrand(1234);
        addCamera(smgr, vector3df(0.f, 0.f, -50.f), vector3df(0.f, 0.f, 0.f));
    }

    // The root keeps a reference to the new node, so after drop the scene is its only owner.
    // updateAbsolutePosition makes the transformation current before the first emission reads it.
    CParticleSystem* addNode()
    {
        CParticleSystem* node = new CParticleSystem(smgr->getRootSceneNode(), smgr, -1);
        node->updateAbsolutePosition();
        node->drop();
        return node;
    }
};

struct NodeCase
{
    std::string name;
    std::function<void(CParticleSystem*)> check;
};

const std::vector<NodeCase>& nodeCases()
{
    // Each case gets a fresh node from addNode, and nodes from earlier cases stay in the scene.
    static const std::vector<NodeCase> cases = {
        {"burst of 30 waits for the first frame with time, then comes whole",
         [](CParticleSystem* node) {
             EmitterValues v;
             v.maxRate = 500;
             v.maxParticles = 30;
             createEmitter(*node->addTrailDrawer(false, false, 0), v);
             // All 30 particles appear in the first frame that has a nonzero time step: 1000 only
             // records the time, 1000 again gives a step of 0, and 1016 gives 0.016 s.
             frame(node, 1000);
             EXPECT_EQ(live(node).size(), 0u) << "the first frame only records the time";
             frame(node, 1000);
             EXPECT_EQ(live(node).size(), 0u) << "a frame time of 0 makes nothing";
             frame(node, 1016);
             EXPECT_EQ(live(node).size(), 30u);
             frame(node, 1032);
             EXPECT_EQ(live(node).size(), 30u) << "an exhausted burst makes no more";
         }},
        {"a rate of 200 to 400 at 60 frames per second gives one particle per frame",
         [](CParticleSystem* node) {
             EmitterValues v;
             v.minRate = 200;
             v.maxRate = 400;
             IParticleDrawer* drawer = node->addBillboardDrawer();
             createEmitter(*drawer, v);
             // The updates go straight to the drawer with a step of 1/60 s, bypassing the node's
             // clock; 60 updates must leave 60 live particles.
             for (int i = 0; i < 60; ++i)
                 drawer->update(false, nullptr, node->getAbsoluteTransformation(), 1000 + i, 1.f / 60.f);
             EXPECT_EQ(concrete(drawer).getLiveParticles().size(), 60u);
         }},
        {"a rate of 5 to 5 waits for more than 0.2 s, then counts from 0 again",
         [](CParticleSystem* node) {
             EmitterValues v;
             v.minRate = 5;
             v.maxRate = 5;
             IParticleDrawer* drawer = node->addBillboardDrawer();
             createEmitter(*drawer, v);
             // At rate 5 a particle needs more than 0.2 s. With steps of 0.1 s the total is 0.3 s
             // at frame 3, which makes one particle and resets the count to 0; the next one comes
             // at frame 6.
             const std::vector<size_t> expected = {0, 0, 1, 1, 1, 2};
             for (size_t i = 0; i < expected.size(); ++i)
             {
                 drawer->update(false, nullptr, node->getAbsoluteTransformation(), 1000 + i, 0.1f);
                 EXPECT_EQ(concrete(drawer).getLiveParticles().size(), expected[i]) << "after frame " << i + 1;
             }
         }},
        {"an unscaled node gives sqrt(3) times size and growth, the direction and no rotation",
         [](CParticleSystem* node) {
             EmitterValues v;
             v.maxParticles = 1;
             v.maxRate = 1;
             v.direction = vector3df(0.f, 15.f, 0.f);
             v.minSize = v.maxSize = dimension2df(2.f, 3.f);
             v.growth = dimension2df(1.f, 0.5f);
             createEmitter(*node->addBillboardDrawer(), v);
             frame(node, 1000);
             // The frame at 1000 only records the time; the frame at 1100 emits the single
             // particle.
             frame(node, 1100);
             const Particle& p = live(node).at(0);
             // With size 2 by 3, this gives 3.464 by 5.196.
             EXPECT_NEAR(p.size.Width, 2.f * kSqrt3, 1e-4f);
             EXPECT_NEAR(p.size.Height, 3.f * kSqrt3, 1e-4f);
             EXPECT_NEAR(p.growth.Width, kSqrt3, 1e-4f);
             EXPECT_NEAR(p.growth.Height, 0.5f * kSqrt3, 1e-4f);
             EXPECT_TRUE(near(p.velocity, vector3df(0.f, 15.f, 0.f)));
             EXPECT_TRUE(near(p.rotation, vector3df()));
         }},
        {"a scaled, rotated node puts its scale on the diagonal, not on top of the rotation",
         [](CParticleSystem* node) {
             // A quarter turn about z combined with scale (2, 3, 4) shows whether the scale is
             // written onto the diagonal of the matrix or multiplied onto the rotation.
             node->setRotation(vector3df(0.f, 0.f, 90.f));
             node->setScale(vector3df(2.f, 3.f, 4.f));
             node->updateAbsolutePosition();
             EmitterValues v;
             v.maxParticles = 1;
             v.maxRate = 1;
             v.direction = vector3df(1.f, 1.f, 0.f);
             v.rotationSpeed = vector3df(0.f, 0.f, 1.f);
             createEmitter(*node->addBillboardDrawer(), v);
             frame(node, 1000);
             frame(node, 1100);
             const Particle& p = live(node).at(0);
             // The scale (2, 3, 4) replaces the diagonal of the quarter turn about z: M takes
             // x to (2, 1, 0) and y to (-1, 3, 0), so (1, 1, 0) becomes (1, 4, 0). The turn
             // multiplied by the scale would give (-3, 2, 0).
             EXPECT_TRUE(near(p.velocity, vector3df(1.f, 4.f, 0.f), 1e-3f))
                 << p.velocity.X << " " << p.velocity.Y << " " << p.velocity.Z;
             // The z component of the scale, 4, multiplies the rotation speed of 1 about z.
             EXPECT_TRUE(near(p.rotationSpeed, vector3df(0.f, 0.f, 4.f), 1e-3f));
             EXPECT_TRUE(near(p.rotation, vector3df(0.f, 0.f, 90.f), 1e-3f)) << "no initial rotation: the node's";
             // The minimum size width defaults to 1 here, and the length of (2, 3, 4) is sqrt(4 +
             // 9 + 16) = sqrt(29).
             EXPECT_NEAR(p.size.Width, std::sqrt(29.f), 1e-3f) << "times the length of the scale";
         }},
        {"local space with scale 2 emits at the origin, keeps the quad size and spreads positions",
         [](CParticleSystem* node) {
             node->setPosition(vector3df(10.f, 0.f, 0.f));
             node->setScale(vector3df(2.f, 2.f, 2.f));
             node->updateAbsolutePosition();
             node->setLocalSpace(true);
             EmitterValues v;
             v.maxParticles = 1;
             v.maxRate = 1;
             v.direction = vector3df(1.f, 0.f, 0.f);
             createEmitter(*node->addBillboardDrawer(), v);
             frame(node, 1000);
             frame(node, 1100);
             const Particle& p = live(node).at(0);
             // In local space the emitter uses the identity, so the particle starts at the node's
             // origin and not at x = 10.
             EXPECT_TRUE(near(p.position, vector3df()));
             EXPECT_NEAR(p.size.Width, kSqrt3, 1e-4f) << "the identity emits, so the node's scale is not in it";
             // One second later, at velocity 1 along x, the particle stands at local x = 1.
             frame(node, 2100);
             EXPECT_TRUE(near(p.position, vector3df(1.f, 0.f, 0.f)));
             EXPECT_NEAR(node->getBoundingBox().MaxEdge.X, 2.f, 1e-4f) << "drawn at scale 2 about the node";
         }},
        {"world space particles stay where they were born when the node moves",
         [](CParticleSystem* node) {
             // The node starts at x = 5, so the world-space particle is born there.
             node->setPosition(vector3df(5.f, 0.f, 0.f));
             node->updateAbsolutePosition();
             EmitterValues v;
             v.maxParticles = 1;
             v.maxRate = 1;
             createEmitter(*node->addBillboardDrawer(), v);
             frame(node, 1000);
             frame(node, 1100);
             node->setPosition(vector3df(50.f, 0.f, 0.f));
             frame(node, 1200);
             EXPECT_TRUE(near(live(node).at(0).position, vector3df(5.f, 0.f, 0.f)));
             // The particle stays at x = 5 while the node moves to x = 50, so relative to the node
             // the box reaches 5 - 50 = -45.
             EXPECT_NEAR(node->getBoundingBox().MinEdge.X, -45.f, 1e-4f) << "the box is relative to the node";
         }},
        {"a frame time of 0 neither ages, moves nor kills",
         [](CParticleSystem* node) {
             EmitterValues v;
             v.maxParticles = 1;
             v.maxRate = 1;
             // A life of 100 ms would end within the frozen frames if frozen frames aged the
             // particle.
             v.minLife = v.maxLife = 100;
             v.direction = vector3df(0.f, 1.f, 0.f);
             createEmitter(*node->addBillboardDrawer(), v);
             frame(node, 1000);
             frame(node, 1050);
             node->setFrozen(true);
             for (irr::u32 t = 1100; t < 2000; t += 100)
                 frame(node, t);
             ASSERT_EQ(live(node).size(), 1u);
             // The particle is made in the 1050 frame with age 0; the frozen frames from 1100 to
             // 1900 leave its age at 0 and its position at the origin.
             EXPECT_EQ(live(node)[0].age, 0.f) << "created in the 1050 frame, not aged since";
             EXPECT_TRUE(near(live(node)[0].position, vector3df()));
             node->setFrozen(false);
             frame(node, 2060);
             frame(node, 2120);
             EXPECT_EQ(live(node).size(), 0u) << "thawed, it ages again and dies";
         }},
        {"a clock set back gives no frame time rather than a wrapped one",
         [](CParticleSystem* node) {
             EmitterValues v;
             v.maxParticles = 1;
             v.maxRate = 1;
             createEmitter(*node->addBillboardDrawer(), v);
             // Going from 5000 back to 1000 would wrap around in unsigned subtraction; the node
             // gives a step of 0 instead and emits nothing.
             frame(node, 5000);
             frame(node, 1000);
             EXPECT_EQ(node->getFrameTime(), 0.f);
             EXPECT_EQ(live(node).size(), 0u);
             frame(node, 1020);
             // The step of 0.02 s, from 1000 to 1020, shows that the frame set back to 1000 still
             // recorded its time.
             EXPECT_FLOAT_EQ(node->getFrameTime(), 0.02f);
         }},
    };
    return cases;
}

TEST_F(ParticleSystemTest, EmitterAndNodeCases)
{
    for (const NodeCase& c : nodeCases())
    {
        SCOPED_TRACE(c.name);
        c.check(addNode());
    }
}

// A drawer whose box the test chooses.
class BoxDrawer : public irr::scene::particle::CBillboardParticleDrawer
{
public:
    explicit BoxDrawer(const irr::core::aabbox3df& box) : box(box) {}
    const irr::core::aabbox3df& getBoundingBox() const override { return box; }

private:
    irr::core::aabbox3df box;
};

TEST_F(ParticleSystemTest, NodeBoxIsTheUnionOfItsDrawersBoxes)
{
    CParticleSystem* node = addNode();
    for (const irr::core::aabbox3df& box :
         {irr::core::aabbox3df(0.f, 0.f, 0.f, 1.f, 1.f, 1.f), irr::core::aabbox3df(-2.f, 0.f, 0.f, 0.f, 3.f, 0.f)})
    {
        BoxDrawer* drawer = new BoxDrawer(box);
        node->addDrawer(drawer);
        drawer->drop();
    }
    frame(node, 1000);
    // The union of (0,0,0)-(1,1,1) and (-2,0,0)-(0,3,0) takes each axis's lowest and highest
    // value: (-2,0,0)-(1,3,1).
    EXPECT_EQ(node->getBoundingBox(), irr::core::aabbox3df(-2.f, 0.f, 0.f, 1.f, 3.f, 1.f));
}

TEST_F(ParticleSystemTest, RandomTurnDrawsOnlyForTurnedAxesInAxisOrder)
{
    irr::scene::particle::EmitterParameters parameters;
    // A maximum of 0 on y means the y axis gets no random draw; x and z each take one.
    parameters.maxAngleDegrees = vector3di(180, 0, 180);
    CParticleEmitter emitter(parameters);
    const vector3df direction(0.f, 15.f, 0.f);
    for (irr::u32 seed : {1u, 77u, 4242u})
    {
        gameSrand(seed);
        // Each turned axis takes a value from gameRand() % 360 - 180, so x and z fall between -180
        // and 179 degrees.
        const int x = gameRand() % 360 - 180;
        const int z = gameRand() % 360 - 180;
        const int next = gameRand();
        irr::core::matrix4 turn;
        turn.setRotationDegrees(vector3df(static_cast<float>(x), 0.f, static_cast<float>(z)));
        vector3df expected = direction;
        turn.rotateVect(expected);

        // Reseeding with the same seed lets turnDirection consume the same draws. The following
        // value must then be the third draw, which proves exactly two draws were taken.
        gameSrand(seed);
        EXPECT_TRUE(near(emitter.turnDirection(direction), expected, 1e-3f)) << "seed " << seed;
        EXPECT_EQ(gameRand(), next) << "exactly two draws, none for the y axis";
    }
}

TEST_F(ParticleSystemTest, ParticleValuesFollowTheDrawOrder)
{
    // Life, mix, turn (x, z) and frame, each drawn once in this order.
    EmitterValues v;
    v.maxRate = 1;
    v.maxParticles = 1;
    v.minLife = 500;
    v.maxLife = 1200;
    v.direction = vector3df(0.f, 10.f, 0.f);
    v.turn = vector3di(45, 0, 45);
    v.minSize = dimension2df(1.f, 1.f);
    v.maxSize = dimension2df(2.f, 3.f);
    v.minColour = 0xFF000000;
    v.maxColour = 0x00FF64C8;
    CParticleSystem* node = addNode();
    IParticleDrawer* drawer = node->addBillboardDrawer();
    for (int i = 0; i < 3; ++i)
        drawer->addUVCoords(irr::scene::particle::SParticleUV(irr::core::vector2df(float(i), 0.f),
                                                              irr::core::vector2df(), irr::core::vector2df(),
                                                              irr::core::vector2df()));
    createEmitter(*drawer, v);

    gameSrand(99);
    // Life is 500 plus a draw modulo 700, between 500 and 1199 ms.
    const unsigned life = 500 + static_cast<unsigned>(gameRand()) % 700;
    // The mix t runs from 0 to 0.99 in steps of 0.01 and is shared by size and colour.
    const float t = static_cast<float>(gameRand() % 100) / 100.f;
    // With a turn of 45, each axis takes gameRand() % 90 - 45, between -45 and 44 degrees.
    const int x = gameRand() % 90 - 45;
    const int z = gameRand() % 90 - 45;
    // Three UV frames were added, and corner 0 of frame i has X = i, so the chosen frame can be
    // read back from p.uv.
    const int frameIndex = gameRand() % 3;

    gameSrand(99);
    drawer->update(false, nullptr, node->getAbsoluteTransformation(), 1000, 0.1f);
    const Particle& p = concrete(drawer).getLiveParticles().at(0);
    EXPECT_FLOAT_EQ(p.life, static_cast<float>(life) / 1000.f);
    // Width mixes from 1 to 2 and height from 1 to 3 by the same t, then both are multiplied by
    // sqrt(3).
    EXPECT_NEAR(p.size.Width, (1.f + t) * kSqrt3, 1e-4f);
    EXPECT_NEAR(p.size.Height, (1.f + 2.f * t) * kSqrt3, 1e-4f);
    // Irrlicht's getInterpolated(other, t) gives this times t plus other times (1 - t), so this is
    // the minimum colour mixed toward the maximum by t.
    const irr::video::SColor expectedColour =
        irr::video::SColor(v.maxColour).getInterpolated(irr::video::SColor(v.minColour), t);
    EXPECT_EQ(p.colour.color, expectedColour.color);
    irr::core::matrix4 turn;
    turn.setRotationDegrees(vector3df(static_cast<float>(x), 0.f, static_cast<float>(z)));
    vector3df velocity = v.direction;
    turn.rotateVect(velocity);
    EXPECT_TRUE(near(p.velocity, velocity, 1e-3f));
    EXPECT_EQ(p.uv.Corners[0].X, static_cast<float>(frameIndex));
}

// 16384 particles of four vertices each make 65536 vertices, as many as 16-bit indices can
// address.
TEST_F(ParticleSystemTest, ADrawerHoldsAtMost16384ParticlesAndTheBurstWaitsForRoom)
{
    CParticleSystem* node = addNode();
    IParticleDrawer* drawer = node->addBillboardDrawer();
    EmitterValues v;
    v.maxRate = 1;
    v.maxParticles = 20000;
    v.minLife = v.maxLife = 100;
    createEmitter(*drawer, v);
    const irr::core::matrix4& transform = node->getAbsoluteTransformation();
    // One 0.05 s step fills the drawer to its cap of 16384, though the burst asks for 20000.
    drawer->update(false, nullptr, transform, 1000, 0.05f);
    EXPECT_EQ(concrete(drawer).getLiveParticles().size(), 16384u);
    EXPECT_EQ(concrete(drawer).getMeshBuffer()->getVertexCount(), 65536u);
    drawer->update(false, nullptr, transform, 1200, 0.2f); // full: nothing made, all aged past life
    drawer->update(false, nullptr, transform, 1400, 0.2f); // still full while emitting; then all die
    EXPECT_EQ(concrete(drawer).getLiveParticles().size(), 0u);
    drawer->update(false, nullptr, transform, 1600, 0.2f);
    // With the drawer emptied, the rest of the burst arrives: 20000 - 16384 = 3616 particles.
    EXPECT_EQ(concrete(drawer).getLiveParticles().size(), 20000u - 16384u);
    EXPECT_EQ(drawer->getEmitter()->getEmittedCount(), 20000u);
    EXPECT_EQ(concrete(drawer).getMeshBuffer()->getVertexCount(), 65536u) << "never more than 16-bit indices reach";
}

TEST_F(ParticleSystemTest, MaterialsFollowTheDrawersOrTheOverride)
{
    CParticleSystem* node = addNode();
    EXPECT_EQ(node->getType(), static_cast<irr::scene::ESCENE_NODE_TYPE>(0x73797370));
    // A null drawer is not counted: with two real drawers, the node reports two materials and no
    // drawer at index 2.
    node->addDrawer(nullptr);
    node->addBillboardDrawer()->getMaterial().Thickness = 2.f;
    node->addOrientedDrawer()->getMaterial().Thickness = 3.f;
    EXPECT_EQ(node->getMaterialCount(), 2u);
    EXPECT_EQ(node->getMaterial(1).Thickness, 3.f);
    // An index past the last material returns a default material rather than failing.
    EXPECT_EQ(node->getMaterial(7).Thickness, irr::video::SMaterial().Thickness);
    EXPECT_EQ(node->getDrawer(2), nullptr);
    irr::video::SMaterial override;
    override.Thickness = 9.f;
    node->setOverrideMaterial(override);
    // While the override is on, the node reports a single material and returns it for any index.
    EXPECT_EQ(node->getMaterialCount(), 1u);
    EXPECT_EQ(node->getMaterial(1).Thickness, 9.f);
    node->setOverrideMaterialEnabled(false);
    // Turning the override off gives back the drawers' own materials.
    EXPECT_EQ(node->getMaterial(0).Thickness, 2.f);
}
} // namespace
