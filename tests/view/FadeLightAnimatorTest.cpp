// The short-lived lights of shots and explosions: faded to black and then deleted by the
// engine's own frame, kept in an editor scene.
#include "support/NullDeviceFixture.h"

#include "view/FadeLightAnimator.h"

#include <cmath>

namespace
{
using irr::video::SColorf;

constexpr irr::s32 LIGHT_ID = 4242;
constexpr irr::u32 T0 = 5000;

class FadeLightAnimatorTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        // The engine's frame animates with the timer's time: a stopped timer lets the test
        // choose it.
        device->getTimer()->stop();
    }
    void TearDown() override
    {
        if (fade)
            fade->drop();
        // The engine's clock is one for the whole process.
        if (device)
            device->getTimer()->start();
        NullDeviceFixture::TearDown();
    }

    // A light fading over fadeMs; the test keeps a reference to the animator so it can be
    // asked after the light is gone.
    irr::scene::ILightSceneNode* addFadingLight(const SColorf& diffuse, irr::u32 fadeMs)
    {
        irr::scene::ILightSceneNode* light = smgr->addLightSceneNode(nullptr, irr::core::vector3df(0, 5, 0), diffuse);
        light->setID(LIGHT_ID);
        fade = new irr::scene::FadeLightAnimator(smgr, fadeMs);
        light->addAnimator(fade);
        return light;
    }

    // One frame of the engine: animation, drawing and the deletion queue.
    void frame(irr::u32 timeMs)
    {
        device->getTimer()->setTime(timeMs);
        smgr->drawAll();
    }

    irr::scene::ILightSceneNode* light() const
    {
        return static_cast<irr::scene::ILightSceneNode*>(smgr->getSceneNodeFromId(LIGHT_ID));
    }

    irr::scene::FadeLightAnimator* fade = nullptr;
};

::testing::AssertionResult colourIs(irr::scene::ILightSceneNode* light, const SColorf& expected)
{
    if (!light)
        return ::testing::AssertionFailure() << "the light is gone";
    const SColorf& c = light->getLightData().DiffuseColor;
    const float tolerance = 1e-4f;
    if (std::abs(c.r - expected.r) > tolerance || std::abs(c.g - expected.g) > tolerance ||
        std::abs(c.b - expected.b) > tolerance || std::abs(c.a - expected.a) > tolerance)
        return ::testing::AssertionFailure()
               << "diffuse (" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << "), expected (" << expected.r
               << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(FadeLightAnimatorTest, EightHundredMsFadeIsFullThenHalfThenBlackAndTheLightGoesAfterTheEnd)
{
    addFadingLight(SColorf(1.f, 0.8f, 0.4f, 0.5f), 800);
    frame(T0);
    EXPECT_TRUE(colourIs(light(), SColorf(1.f, 0.8f, 0.4f, 1.f)));
    frame(T0 + 400);
    EXPECT_TRUE(colourIs(light(), SColorf(0.5f, 0.4f, 0.2f, 1.f)));
    frame(T0 + 800);
    EXPECT_TRUE(colourIs(light(), SColorf(0.f, 0.f, 0.f, 1.f)));
    EXPECT_FALSE(fade->hasFinished());
    frame(T0 + 801);
    EXPECT_TRUE(fade->hasFinished());
    EXPECT_EQ(light(), nullptr);
}

TEST_F(FadeLightAnimatorTest, LightThatIsBlackFromTheStartStillEndsAndIsDeleted)
{
    addFadingLight(SColorf(0.f, 0.f, 0.f, 0.f), 60);
    frame(T0);
    frame(T0 + 30);
    EXPECT_TRUE(colourIs(light(), SColorf(0.f, 0.f, 0.f, 1.f)));
    frame(T0 + 61);
    EXPECT_TRUE(fade->hasFinished());
    EXPECT_EQ(light(), nullptr);
}

TEST_F(FadeLightAnimatorTest, EditorSceneKeepsTheFadedLight)
{
    smgr->getParameters()->setAttribute("IRR_Editor", true);
    addFadingLight(SColorf(1.f, 1.f, 1.f, 1.f), 700);
    frame(T0);
    frame(T0 + 701);
    frame(T0 + 702);
    EXPECT_TRUE(fade->hasFinished());
    EXPECT_TRUE(colourIs(light(), SColorf(0.f, 0.f, 0.f, 1.f)));
}

TEST_F(FadeLightAnimatorTest, CloneFadesOverTheSameTimeAndDeletesFromTheNewScene)
{
    addFadingLight(SColorf(1.f, 1.f, 1.f, 1.f), 800);
    irr::scene::ILightSceneNode* other =
        smgr->addLightSceneNode(nullptr, irr::core::vector3df(0, 5, 0), SColorf(0.f, 1.f, 0.f, 1.f));
    other->setID(LIGHT_ID + 1);
    irr::scene::ISceneNodeAnimator* clone = fade->createClone(other, smgr);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getType(), irr::scene::ESNAT_DELETION);
    other->addAnimator(clone);
    clone->drop();
    frame(T0);
    frame(T0 + 400);
    EXPECT_TRUE(colourIs(other, SColorf(0.f, 0.5f, 0.f, 1.f)));
    frame(T0 + 801);
    EXPECT_EQ(smgr->getSceneNodeFromId(LIGHT_ID + 1), nullptr);
}

} // namespace
