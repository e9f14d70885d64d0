// What the bump shader is told about the scene's lights.
#include "ViewFixture.h"

#include "ui/menus/Menu.h"
#include "view/BumpShaderCallback.h"
#include "view/CameraDirector.h"
#include "view/Lighting.h"

#include <irrlicht.h>

#include <string>

namespace
{
using irr::core::vector3df;
using irr::video::SColorf;

// Checks all four channels, alpha included, within 1e-6, so the small scaled colours below can be
// written as decimals without failing on float rounding.
void expectColour(const SColorf& actual, const SColorf& expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

class LightFeedTest : public ViewFixture
{
protected:
    // Puts the camera at the origin, so each light's distance from the camera is simply the length
    // of its position. The ambient colour set here is the one the tests later read back from
    // fvAmbient.
    void SetUp() override
    {
        ViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        camera = view->getCamera();
        camera->setPosition(vector3df(0.f, 0.f, 0.f));
        smgr->setAmbientLight(SColorf(0.2f, 0.3f, 0.4f, 1.f));
    }
    // Refreshes the absolute position at once, since no frame is drawn before updateBumpLights
    // reads it. The radius passed here is what the tests expect as the light's strength.
    irr::scene::ILightSceneNode* addLight(const char* name, vector3df position, irr::f32 radius, SColorf colour,
                                          irr::s32 id = -1)
    {
        irr::scene::ILightSceneNode* light = smgr->addLightSceneNode(nullptr, position, colour, radius, id);
        light->setName(name);
        light->updateAbsolutePosition();
        return light;
    }
    // Returns a mutable reference so a test can seed slots and then see whether an update
    // overwrote them.
    BumpShaderCallback& shader() { return view->getLighting().getBumpCallback(); }
    irr::scene::ICameraSceneNode* camera = nullptr;
};

TEST_F(LightFeedTest, SunComesFirstThenTheThreeNearestVisibleLights)
{
    // Lights are added out of distance order, so the expected order 10, 20, 30 cannot come from
    // insertion order. "far" at 50 and "fourth" at 40 rank below the three nearest and are left
    // out.
    addLight("far", vector3df(0.f, 0.f, 50.f), 5.f, SColorf(0.5f, 0.5f, 0.5f));
    addLight("light1", vector3df(0.f, 900.f, 0.f), 700.f, SColorf(1.f, 1.f, 0.9f));
    addLight("third", vector3df(30.f, 0.f, 0.f), 3.f, SColorf(0.3f, 0.1f, 0.1f));
    // The nearest light of all, one unit away, is hidden and must be skipped rather than take slot
    // 1.
    addLight("hidden", vector3df(1.f, 0.f, 0.f), 9.f, SColorf(1.f, 0.f, 0.f))->setVisible(false);
    addLight("first", vector3df(0.f, 10.f, 0.f), 1.f, SColorf(0.1f, 0.2f, 0.3f));
    addLight("fourth", vector3df(0.f, 0.f, -40.f), 4.f, SColorf(0.4f, 0.4f, 0.4f));
    addLight("second", vector3df(-20.f, 0.f, 0.f), 2.f, SColorf(0.2f, 0.2f, 0.2f));

    view->getLighting().updateBumpLights(smgr, true);

    EXPECT_EQ(shader().fvLightPosition[0], vector3df(0.f, 900.f, 0.f));
    EXPECT_FLOAT_EQ(shader().fLightStrength[0], 700.f);
    // Slot 0 holds the light named "light1" however far away it is. Its colour (1, 1, 0.9) is
    // expected at 0.02 times each channel, (0.02, 0.02, 0.019), with alpha 1.
    expectColour(shader().fvLightColor[0], SColorf(0.02f, 0.02f, 0.019f, 1.f));
    const vector3df expectedPositions[3] = {{0.f, 10.f, 0.f}, {-20.f, 0.f, 0.f}, {30.f, 0.f, 0.f}};
    const irr::f32 expectedStrengths[3] = {1.f, 2.f, 3.f};
    const SColorf expectedColours[3] = {SColorf(0.1f, 0.2f, 0.3f), SColorf(0.2f, 0.2f, 0.2f),
                                        SColorf(0.3f, 0.1f, 0.1f)};
    for (int k = 1; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(shader().fvLightPosition[k], expectedPositions[k - 1]);
        EXPECT_FLOAT_EQ(shader().fLightStrength[k], expectedStrengths[k - 1]);
        expectColour(shader().fvLightColor[k], expectedColours[k - 1]);
    }
    expectColour(shader().fvAmbient, SColorf(0.2f, 0.3f, 0.4f, 1.f));
    EXPECT_FLOAT_EQ(shader().fBumpStrength, 2.3f);
    EXPECT_FLOAT_EQ(shader().fSpecularStrength, 0.5f);
    EXPECT_FLOAT_EQ(shader().fSpecularPower, 10.f);
}

TEST_F(LightFeedTest, EffectLightsAreDampedByTheirId)
{
    struct DampingCase
    {
        irr::s32 id;
        SColorf expected;
    };
    // Ratios to the flash's colour (0.65, 0.42, 0.32): 300000 expects 0.06 of it, 300001 0.08 and
    // 300002 0.05. 299999 expects it unchanged.
    const DampingCase cases[] = {
        {300000, SColorf(0.039f, 0.0252f, 0.0192f, 1.f)}, // muzzle flash
        {300001, SColorf(0.052f, 0.0336f, 0.0256f, 1.f)},
        {300002, SColorf(0.0325f, 0.021f, 0.016f, 1.f)},
        {299999, SColorf(0.65f, 0.42f, 0.32f, 1.f)},
    };
    // "light1" takes slot 0, so each flash, the only other light, lands in slot 1.
    addLight("light1", vector3df(0.f, 900.f, 0.f), 700.f, SColorf(1.f, 1.f, 1.f));
    for (const DampingCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        irr::scene::ILightSceneNode* flash =
            addLight("flash", vector3df(0.f, 1.f, 0.f), 40.f, SColorf(0.65f, 0.42f, 0.32f, 1.f), c.id);
        view->getLighting().updateBumpLights(smgr, true);
        expectColour(shader().fvLightColor[1], c.expected);
        // Removed so the next case's update sees only that case's flash.
        flash->remove();
    }
}

TEST_F(LightFeedTest, WithoutLightsTheFourShaderLightsAreDarkAndKeepTheirPositions)
{
    // Seeds slot 2 so the test can show that an update with no lights leaves positions as they
    // were and only zeroes strength and colour.
    shader().fvLightPosition[2].set(7.f, 8.f, 9.f);
    shader().fLightStrength[2] = 5.f;
    view->getLighting().updateBumpLights(smgr, true);
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(shader().fLightStrength[k], 0.f);
        expectColour(shader().fvLightColor[k], SColorf(0.f, 0.f, 0.f, 0.f));
    }
    EXPECT_EQ(shader().fvLightPosition[2], vector3df(7.f, 8.f, 9.f));
}

TEST_F(LightFeedTest, WorkshopLightsAreFixedAndRecomputedOnlyWhenTheDriverLightsChange)
{
    view->getMenu()->showMenu(kMenuTankWorkshop);
    addLight("light1", vector3df(0.f, 50.f, 0.f), 300.f, SColorf(1.f, 1.f, 1.f));
    addLight("lamp", vector3df(0.f, 5.f, 0.f), 0.5f, SColorf(1.f, 1.f, 1.f));
    addLight("spot", vector3df(0.f, 6.f, 0.f), 30.f, SColorf(1.f, 1.f, 1.f));
    // Only the driver's dynamic-light count changes here, and the bump-light key follows that
    // count.
    driver->addDynamicLight(irr::video::SLight()); // the hangar's light was drawn

    // With false and the workshop menu shown, slot 0 gets a fixed position instead of light1's (0,
    // 50, 0). Its colour is also fixed: light1 is white, yet blue is expected lower than red and
    // green.
    view->getLighting().updateBumpLights(smgr, false);
    EXPECT_EQ(shader().fvLightPosition[0], vector3df(-11.f, 20.f, 18.f));
    expectColour(shader().fvLightColor[0], SColorf(0.006f, 0.006f, 0.00575f, 1.f));
    EXPECT_FLOAT_EQ(shader().fLightStrength[0], 300.f);
    // The lamp's radius 0.5 is expected as strength 0.005, while the spot keeps its radius 30 as
    // strength.
    EXPECT_FLOAT_EQ(shader().fLightStrength[1], 0.005f);
    EXPECT_FLOAT_EQ(shader().fLightStrength[2], 30.f);
    expectColour(shader().fvLightColor[2], SColorf(0.00005f, 0.00005f, 0.00005f, 1.f));
    EXPECT_FLOAT_EQ(shader().fSpecularStrength, 0.55f);
    EXPECT_FLOAT_EQ(shader().fSpecularPower, 8.5f);
    // The key equals the one dynamic light added above.
    EXPECT_EQ(view->getLighting().getBumpLightKey(), 1u);

    // Same light count: nothing is recomputed until a camera-mode change clears the key.
    shader().fLightStrength[2] = 99.f;
    view->getLighting().updateBumpLights(smgr, false);
    EXPECT_FLOAT_EQ(shader().fLightStrength[2], 99.f);
    view->getCameraDirector().setCameraMode(kCameraNone);
    driver->deleteAllDynamicLights();
    view->getLighting().updateBumpLights(smgr, false);
    // The key has been cleared and the driver has no lights, and the seeded 99 is still expected
    // to stay.
    EXPECT_FLOAT_EQ(shader().fLightStrength[2], 99.f);
    driver->addDynamicLight(irr::video::SLight());
    view->getLighting().updateBumpLights(smgr, false);
    // One driver light makes the count differ from the key, so the fixed values are written again
    // and 30 replaces the seeded 99.
    EXPECT_FLOAT_EQ(shader().fLightStrength[2], 30.f);
}

} // namespace
