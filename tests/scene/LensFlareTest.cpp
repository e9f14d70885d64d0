/*
 * Tests the lens flare node in two ways. First, the static placeFlare, which turns one SFlareData
 * into a screen square (centre, half side, colour) from the sun position, the screen centre, a
 * strength and a base half size; these tests need no device. Second, the node itself on a real
 * OpenGL device: its 27 flares and material, one two-triangle square per flare, the transforms it
 * must restore after drawing, registering only when visible with positive strength, and cloning.
 */
#include "support/OpenGlDeviceFixture.h"

#include "scene/CLensFlareSceneNode.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

using irr::core::position2di;
using irr::scene::CLensFlareSceneNode;
using irr::scene::SFlareData;
using irr::scene::SFlareSquare;
using irr::video::SColor;

namespace
{
// The screen centre handed to placeFlare in the placement tests.
const position2di kCentre(512, 384);

TEST(LensFlarePlacementTest, SquaresLieOnTheLineFromTheSunThroughTheCentre)
{
    const position2di sun(200, 100);
    struct Case
    {
        irr::f32 position;
        position2di centre;
    } cases[] = {
        {0.f, sun},
        {-1.f, position2di(2 * kCentre.X - sun.X, 2 * kCentre.Y - sun.Y)},
        {0.5f, position2di(2 * sun.X - kCentre.X, 2 * sun.Y - kCentre.Y)},
        {-0.5f, kCentre},
    };
    // All cases fit centre = sun + 2 * position * (sun - screen centre); for example, -1 gives (2
    // * 512 - 200, 2 * 384 - 100) = (824, 668), the sun mirrored through the centre.
    for (const Case& c : cases)
    {
        const SFlareData flare{0, c.position, 1.f, SColor(0xFFFFFFFF)};
        EXPECT_EQ(CLensFlareSceneNode::placeFlare(flare, sun, kCentre, 1.f, 32).centre, c.centre) << c.position;
    }
    // With the sun at the centre every square is centred there.
    const SFlareData far{0, -0.95f, 1.f, SColor(0xFFFFFFFF)};
    // When the sun is at the centre the difference is zero, so any position lands there.
    EXPECT_EQ(CLensFlareSceneNode::placeFlare(far, kCentre, kCentre, 1.f, 32).centre, kCentre);
}

TEST(LensFlarePlacementTest, ColourIsDarkenedByAlphaAndStrengthAndSizeFollowsTheTexture)
{
    const SFlareData flare{4, 0.15f, 3.5f, SColor(0x783CFF64)};
    struct Case
    {
        irr::f32 strength;
        SColor colour;
    } cases[] = {
        // 0x78 / 255 = 47 %: 0x3C -> 28, 0xFF -> 120, 0x64 -> 47; at half strength about 24 %.
        {1.f, SColor(0xFF, 28, 120, 47)},
        {0.5f, SColor(0xFF, 14, 60, 23)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLensFlareSceneNode::placeFlare(flare, kCentre, kCentre, c.strength, 32).colour, c.colour)
            << c.strength;
    // A 64-pixel texture gives half 32: scale 3.5 is a square of 224 pixels.
    EXPECT_EQ(CLensFlareSceneNode::placeFlare(flare, kCentre, kCentre, 1.f, 32).halfSide, 112);
}

// A real OpenGL window (under the test's Xvfb): the null driver keeps no transforms, so
// only a real driver shows that the flare gives them back.
class LensFlareNodeTest : public OpenGlDeviceFixture
{
protected:
    // A small 320 x 240 window is enough, since only transforms and primitive counts are read.
    LensFlareNodeTest() : OpenGlDeviceFixture({320, 240}) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenGlDeviceFixture::SetUp());
        camera = smgr->addCameraSceneNode(nullptr, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 10));
        flare = new CLensFlareSceneNode(smgr->getRootSceneNode(), smgr, 7);
        flare->setPosition(irr::core::vector3df(0, 0, 50));
        // The root now holds the node, so `flare` stays valid after the creation reference is
        // dropped.
        flare->drop();
        texture = driver->addTexture(irr::core::dimension2du(512, 64), "flare", irr::video::ECF_A8R8G8B8);
    }
    irr::scene::ICameraSceneNode* camera = nullptr;
    CLensFlareSceneNode* flare = nullptr;
    irr::video::ITexture* texture = nullptr;
};

TEST_F(LensFlareNodeTest, HoldsTheTwentySevenFlaresAndAnAdditiveMaterialWithoutDepthTest)
{
    ASSERT_EQ(flare->getFlares().size(), 27u);
    EXPECT_EQ(flare->getFlares()[0].colour, SColor(0x783CB423));
    EXPECT_EQ(flare->getFlares()[26].position, -1.0f);
    EXPECT_EQ(flare->getFlares()[7].scale, 3.5f);
    // Index 3 is past the count of 1, yet it still reads the node's material settings.
    const irr::video::SMaterial& material = flare->getMaterial(3);
    EXPECT_EQ(material.MaterialType, irr::video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_FALSE(material.Lighting);
    EXPECT_EQ(material.ZBuffer, irr::video::ECFN_NEVER);
    EXPECT_EQ(flare->getMaterialCount(), 1u);
    EXPECT_EQ(flare->Strength, 1.f);
}

TEST_F(LensFlareNodeTest, DrawsOneSquarePerFlareAndRestoresTheTransforms)
{
    flare->getMaterial(0).setTexture(0, texture);
    // The camera's transforms are then overwritten with distinct test matrices, so any restore is
    // checked against known values.
    smgr->drawAll(); // the camera sets its transforms
    irr::core::matrix4 projection;
    projection.buildProjectionMatrixPerspectiveFovLH(1.f, 1.3f, 1.f, 100.f);
    irr::core::matrix4 viewMatrix;
    viewMatrix.setTranslation(irr::core::vector3df(1, 2, 3));
    driver->setTransform(irr::video::ETS_PROJECTION, projection);
    driver->setTransform(irr::video::ETS_VIEW, viewMatrix);
    driver->beginScene();
    flare->render();
    EXPECT_EQ(driver->getTransform(irr::video::ETS_PROJECTION), projection);
    EXPECT_EQ(driver->getTransform(irr::video::ETS_VIEW), viewMatrix);
    // The world transform is expected to be identity after drawing.
    EXPECT_EQ(driver->getTransform(irr::video::ETS_WORLD), irr::core::IdentityMatrix);
    driver->endScene(); // the count of a frame is taken at its end
    // 27 squares of two triangles each give 54.
    EXPECT_EQ(driver->getPrimitiveCountDrawn(), 27u * 2u);
}

TEST_F(LensFlareNodeTest, RegistersForTheEffectPassOnlyWhenVisibleAndLit)
{
    struct Case
    {
        bool visible;
        irr::f32 strength;
        bool drawn;
    } cases[] = {{true, 1.f, true}, {true, 0.f, false}, {true, -0.5f, false}, {false, 1.f, false}};
    flare->getMaterial(0).setTexture(0, texture);
    for (const Case& c : cases)
    {
        flare->setVisible(c.visible);
        flare->Strength = c.strength;
        // Each case is a full frame, because the count is taken at its end.
        driver->beginScene();
        smgr->drawAll();
        driver->endScene();
        EXPECT_EQ(driver->getPrimitiveCountDrawn(), c.drawn ? 54u : 0u) << c.visible << " " << c.strength;
    }
}

TEST_F(LensFlareNodeTest, CloneKeepsTheIdNameAndFlares)
{
    flare->setName("sun_flare");
    irr::scene::ISceneNode* copy = flare->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getID(), 7);
    EXPECT_STREQ(copy->getName(), "sun_flare");
    EXPECT_EQ(copy->getParent(), flare->getParent());
    EXPECT_EQ(static_cast<CLensFlareSceneNode*>(copy)->getFlares().size(), 27u);
    // A parented clone comes back already held by its parent, with no extra reference for the
    // caller.
    EXPECT_EQ(copy->getReferenceCount(), 1) << "only the parent holds it";
}
} // namespace
