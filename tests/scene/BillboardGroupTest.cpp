/*
 * Checks CBillboardGroupSceneNode, which keeps many billboards in one mesh buffer of four vertices
 * and six 16-bit indices each. It re-aims the quads at the camera when updateBillboards() runs.
 * The tests cover its bounding box and radius, vertex lighting, an upright axis, roll, the far
 * mode that skips small camera moves, the capacity limit and the null driver's material. The
 * fixture puts a camera at z = -10 looking at the origin and hangs the group under the scene root.
 * moveCamera refreshes both absolute positions, so updateBillboards sees the new camera.
 */
#include "core/EngineRef.h"
#include "scene/CBillboardGroupSceneNode.h"
#include "scene/ShaderMaterials.h"
#include "support/NullDeviceFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace irr;
using scene::CBillboardGroupSceneNode;

namespace
{

class BillboardGroupTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0.f, 0.f, -10.f), core::vector3df(0.f, 0.f, 0.f));
        shaders = adoptRef(new ShaderMaterials(driver));
        // The parent grabs its new child, so dropping the creation reference leaves the scene
        // graph as the owner; group stays a plain pointer.
        group = new CBillboardGroupSceneNode(smgr->getRootSceneNode(), smgr, *shaders);
        group->drop();
    }
    void moveCamera(const core::vector3df& to, const core::vector3df& target)
    {
        camera->setPosition(to);
        camera->setTarget(target);
        camera->updateAbsolutePosition();
        group->updateAbsolutePosition();
    }
    // Billboard n owns vertices 4n to 4n+3 of the shared buffer.
    const video::S3DVertex* corners(u32 billboard) const { return &group->getMeshBuffer().Vertices[billboard * 4]; }

    EngineRef<ShaderMaterials> shaders;
    scene::ICameraSceneNode* camera = nullptr;
    CBillboardGroupSceneNode* group = nullptr;
};

TEST_F(BillboardGroupTest, OneBillboardBoxAndRadius)
{
    group->addBillboard(core::vector3df(0.f, 0.f, 0.f), core::dimension2df(2.f, 4.f), video::SColor(0xFFFFFFFF), 0.f);
    // A 2 by 4 billboard gets a box reaching 4, its larger side, each way on every axis, so the
    // box holds the quad whichever way it faces. Radius is that cube's half-diagonal: sqrt(3 × 16)
    // = sqrt(48), about 6.93.
    EXPECT_EQ(group->getBoundingBox(), core::aabbox3df(-4.f, -4.f, -4.f, 4.f, 4.f, 4.f));
    EXPECT_FLOAT_EQ(group->Radius, std::sqrt(48.f));
    ASSERT_EQ(group->getMeshBuffer().getIndexCount(), 6u);
    // Two triangles sharing the diagonal from vertex 0 to vertex 2.
    const u16 expected[6] = {0, 1, 2, 2, 3, 0};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(group->getMeshBuffer().Indices[i], expected[i]);
}

// A leaf along the light is darkened by the factor, one against it is lit and clamped;
// the alpha and the stored colours stay.
TEST_F(BillboardGroupTest, LightingShadesVerticesOnly)
{
    const video::SColor colour(200, 100, 200, 250);
    group->addBillboard(core::vector3df(0.f, 5.f, 0.f), core::dimension2df(1.f, 1.f), colour, 0.f);
    group->addBillboard(core::vector3df(0.f, -5.f, 0.f), core::dimension2df(1.f, 1.f), colour, 0.f);
    group->setLighting(0.3f, 0.9f, core::vector3df(0.f, 1.f, 0.f));
    const struct
    {
        u32 billboard;
        f32 k;
    } cases[] = {{0, 0.6f}, {1, 1.0f}};
    for (const auto& c : cases)
        for (u32 v = 0; v < 4; ++v)
        {
            const video::SColor lit = corners(c.billboard)[v].Color;
            // Truncated: k worked out in floats may land a hair under a whole channel.
            EXPECT_EQ(lit.getAlpha(), 200u);
            EXPECT_NEAR(lit.getRed(), 100 * c.k, 1.5f);
            EXPECT_NEAR(lit.getGreen(), 200 * c.k, 1.5f);
            EXPECT_NEAR(lit.getBlue(), 250 * c.k, 1.5f) << "k = " << c.k;
        }
    EXPECT_EQ(group->getBillboards()[0].Color, colour);
}

TEST_F(BillboardGroupTest, AxisKeepsTheLongSideUprightWhateverThePitch)
{
    group->addBillboard(core::vector3df(0.f, 0.f, 0.f), core::dimension2df(1.f, 4.f), video::SColor(0xFFFFFFFF), 0.f);
    // The axis applies to the billboard added last, here the only one.
    group->setLastBillboardAxis(core::vector3df(0.f, 1.f, 0.f));
    for (f32 height : {0.f, 8.f, -8.f})
    {
        moveCamera(core::vector3df(0.f, height, -10.f), core::vector3df(0.f, 0.f, 0.f));
        group->updateBillboards();
        // Corner 0 minus corner 3 spans the 4-unit height. With the axis set it stays (0,4,0)
        // whether the camera looks level, down from 8 or up from -8.
        const core::vector3df side = corners(0)[0].Pos - corners(0)[3].Pos;
        EXPECT_NEAR(side.X, 0.f, 1e-5f) << "pitch from height " << height;
        EXPECT_NEAR(side.Z, 0.f, 1e-5f);
        EXPECT_NEAR(side.Y, 4.f, 1e-5f);
    }
}

// Unrolled, the width runs along the horizontal; rolled by 90 degrees it runs along the
// vertical.
TEST_F(BillboardGroupTest, RollTurnsWhichWayWidthAndHeightRun)
{
    group->addBillboard(core::vector3df(0.f, 0.f, 0.f), core::dimension2df(2.f, 6.f), video::SColor(0xFFFFFFFF), 0.f);
    // The same 2 by 6 quad, once unrolled and once rolled by 90 degrees, both seen straight on
    // from z = -10.
    group->addBillboard(core::vector3df(0.f, 0.f, 0.f), core::dimension2df(2.f, 6.f), video::SColor(0xFFFFFFFF), 90.f);
    moveCamera(core::vector3df(0.f, 0.f, -10.f), core::vector3df(0.f, 0.f, 0.f));
    group->updateBillboards();
    const struct
    {
        u32 billboard;
        f32 across, up; // the extent of the quad in x and in y
    } cases[] = {{0, 2.f, 6.f}, {1, 6.f, 2.f}};
    for (const auto& c : cases)
    {
        core::aabbox3df box(corners(c.billboard)[0].Pos);
        for (u32 v = 1; v < 4; ++v)
            box.addInternalPoint(corners(c.billboard)[v].Pos);
        EXPECT_NEAR(box.getExtent().X, c.across, 1e-4f) << "billboard " << c.billboard;
        EXPECT_NEAR(box.getExtent().Y, c.up, 1e-4f) << "billboard " << c.billboard;
    }
}

// Beyond Radius + FarDistance the quads are rebuilt only once the camera has moved by
// the square root of 1000 (about 31.6 units) relative to the group.
TEST_F(BillboardGroupTest, FarModeRebuildsOnlyAfterALongMove)
{
    group->addBillboard(core::vector3df(3.f, 0.f, 0.f), core::dimension2df(1.f, 1.f), video::SColor(0xFFFFFFFF), 0.f);
    // Starting 1000 units out puts the group in far mode.
    const core::vector3df start(0.f, 0.f, -1000.f);
    moveCamera(start, core::vector3df(0.f, 0.f, 0.f));
    group->updateBillboards();
    const core::vector3df placed = corners(0)[0].Pos;
    const struct
    {
        f32 move;
        bool rebuilt;
    } cases[] = {{20.f, false}, {40.f, true}};
    for (const auto& c : cases)
    {
        moveCamera(start + core::vector3df(c.move, 0.f, 0.f), core::vector3df(0.f, 0.f, 0.f));
        group->updateBillboards();
        EXPECT_EQ(!corners(0)[0].Pos.equals(placed, 1e-6f), c.rebuilt) << "a move of " << c.move;
        // Returning to start before the next case measures each move from the same rebuild
        // position. After a move of 20 no rebuild happened, and after 40 the return rebuilds at
        // start again.
        moveCamera(start, core::vector3df(0.f, 0.f, 0.f));
        group->updateBillboards();
    }
    // Near the group the quads follow every move.
    moveCamera(core::vector3df(0.f, 0.f, -10.f), core::vector3df(0.f, 0.f, 0.f));
    group->updateBillboards();
    const core::vector3df near = corners(0)[0].Pos;
    moveCamera(core::vector3df(1.f, 0.f, -10.f), core::vector3df(0.f, 0.f, 0.f));
    group->updateBillboards();
    EXPECT_FALSE(corners(0)[0].Pos.equals(near, 1e-6f));
}

TEST_F(BillboardGroupTest, GroupHoldsAtMostWhatSixteenBitIndicesReach)
{
    // Fills the group to MaxBillboards with positions spread over x = 0 to 99. Every add succeeds
    // and the next one is refused.
    for (u32 i = 0; i < CBillboardGroupSceneNode::MaxBillboards; ++i)
        ASSERT_TRUE(group->addBillboard(core::vector3df(f32(i % 100), 0.f, 0.f), core::dimension2df(1.f, 1.f),
                                        video::SColor(0xFFFFFFFF), 0.f));
    EXPECT_FALSE(group->addBillboard(core::vector3df(0.f, 0.f, 0.f), core::dimension2df(1.f, 1.f),
                                     video::SColor(0xFFFFFFFF), 0.f));
    // 65536 vertices is 16384 quads of four, the most that 16-bit indices can reach. The last
    // index, 65532 = 4 × 16383, is the last quad's first vertex, which closes its second triangle.
    EXPECT_EQ(group->getMeshBuffer().getVertexCount(), 65536u);
    EXPECT_EQ(group->getMeshBuffer().Indices.getLast(), u16(65532));
}

// The null driver has no shaders: the leaves keep the plain cut-out type.
TEST_F(BillboardGroupTest, MaterialWithoutShadersIsTheCutOutType)
{
    // Without shaders the leaves use the alpha-reference cut-out type, lighting stays off, and the
    // node reports the unknown type.
    EXPECT_EQ(group->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
    EXPECT_FALSE(group->getMaterial(0).Lighting);
    EXPECT_EQ(scene::ESNT_UNKNOWN, group->getType());
}

} // namespace
