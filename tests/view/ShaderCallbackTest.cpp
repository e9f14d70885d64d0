// The constants both shader callbacks hand to the engine, by name, stage and value, against a
// recording services object; on OpenGL, since only a real driver keeps the transformations.
#include "OpenGlViewFixture.h"
#include "RecordingServices.h"

#include "view/BumpShaderCallback.h"
#include "view/VegetationShaderCallback.h"

#include <irrlicht.h>

namespace
{
using irr::core::vector3df;
using irr::video::SColorf;

// Adds nothing; it only names the tests and gives them the OpenGL driver that OpenGlViewFixture
// sets up.
class ShaderCallbackTest : public OpenGlViewFixture
{
};

std::vector<irr::f32> matrixValues(const irr::core::matrix4& m)
{
    // The 16 floats in matrix4's storage order, the same layout a matrix handed over through
    // pointer() has; EXPECT_EQ on these demands bit-exact values.
    return std::vector<irr::f32>(m.pointer(), m.pointer() + 16);
}

TEST_F(ShaderCallbackTest, BumpCallbackSetsItsGlslConstantsByNameInOrder)
{
    irr::core::matrix4 world;
    // setScale writes only the diagonal and setTranslation only the last row, so the order does
    // not matter: the result is scale 2 with translation (3,-2,5), and it is invertible.
    world.setTranslation(vector3df(3.f, -2.f, 5.f));
    world.setScale(vector3df(2.f, 2.f, 2.f));
    driver->setTransform(irr::video::ETS_WORLD, world);
    BumpShaderCallback callback;
    // Each array gets a distinct index to show that zero-based slots map to names one higher: [2]
    // becomes fLightStrength3, [1] becomes fvLightPosition2, and fvLightColor[3] becomes
    // fvLight4Color.
    callback.fLightStrength[2] = 7.f;
    callback.fvLightPosition[1].set(1.f, 2.f, 3.f);
    callback.fvLightColor[3] = SColorf(0.1f, 0.2f, 0.3f, 0.4f);
    callback.fvAmbient = SColorf(0.5f, 0.6f, 0.7f, 0.8f);
    callback.fSpecularPower = 10.f;
    callback.fSpecularStrength = 0.5f;
    callback.fBumpStrength = 2.3f;
    // No engine services are given, so every constant is accepted and nothing reaches a shader;
    // the driver is used only for its transforms.
    RecordingServices services(driver);
    callback.OnSetConstants(&services, 0);

    const std::vector<std::string> expectedOrder = {
        "baseMap",          "bumpMap",         "matWorldInverse",   "fLightStrength1",  "fLightStrength2",
        "fLightStrength3",  "fLightStrength4", "fvLightPosition1",  "fvLightPosition2", "fvLightPosition3",
        "fvLightPosition4", "fvAmbient",       "fvLight1Color",     "fvLight2Color",    "fvLight3Color",
        "fvLight4Color",    "fSpecularPower",  "fSpecularStrength", "fBumpStrength"};
    EXPECT_EQ(services.names(), expectedOrder);
    EXPECT_FALSE(services.registerConstants);
    for (const auto& constant : services.constants)
        EXPECT_TRUE(constant.pixel) << constant.name; // GLSL: one set of uniforms
    EXPECT_TRUE(services.get("baseMap").integer);
    // Texture units are sent as integers, base on 0 and bump on 1, and recorded as floats.
    EXPECT_EQ(services.get("baseMap").values, std::vector<irr::f32>({0.f}));
    EXPECT_TRUE(services.get("bumpMap").integer);
    EXPECT_EQ(services.get("bumpMap").values, std::vector<irr::f32>({1.f}));
    irr::core::matrix4 inverse;
    // The expectation is recomputed with the same matrix4::getInverse; ASSERT stops the test if
    // the world is not invertible.
    ASSERT_TRUE(world.getInverse(inverse));
    EXPECT_EQ(services.get("matWorldInverse").values, matrixValues(inverse));
    EXPECT_EQ(services.get("fLightStrength3").values, std::vector<irr::f32>({7.f}));
    EXPECT_EQ(services.get("fvLightPosition2").values, std::vector<irr::f32>({1.f, 2.f, 3.f}));
    EXPECT_EQ(services.get("fvLight4Color").values, std::vector<irr::f32>({0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(services.get("fvAmbient").values, std::vector<irr::f32>({0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(services.get("fSpecularPower").values, std::vector<irr::f32>({10.f}));
    EXPECT_EQ(services.get("fSpecularStrength").values, std::vector<irr::f32>({0.5f}));
    EXPECT_EQ(services.get("fBumpStrength").values, std::vector<irr::f32>({2.3f}));
}

TEST_F(ShaderCallbackTest, BumpCallbackPassesAWorldWithoutInverseAsItIsAndStartsDark)
{
    irr::core::matrix4 flattened;
    // A zero Y scale makes the matrix singular, so getInverse fails and the callback is expected
    // to send the world matrix unchanged.
    flattened.setScale(vector3df(1.f, 0.f, 1.f));
    driver->setTransform(irr::video::ETS_WORLD, flattened);
    // Freshly constructed: strengths and positions are zero, and the colours are SColorf defaults,
    // which are black with alpha 1.
    BumpShaderCallback fresh;
    RecordingServices services(driver);
    fresh.OnSetConstants(&services, 0);
    EXPECT_EQ(services.get("matWorldInverse").values, matrixValues(flattened));
    for (const char* name :
         {"fLightStrength1", "fLightStrength4", "fSpecularPower", "fSpecularStrength", "fBumpStrength"})
        EXPECT_EQ(services.get(name).values, std::vector<irr::f32>({0.f})) << name;
    EXPECT_EQ(services.get("fvLightPosition3").values, std::vector<irr::f32>({0.f, 0.f, 0.f}));
    for (const char* name : {"fvAmbient", "fvLight1Color", "fvLight4Color"})
        EXPECT_EQ(services.get(name).values, std::vector<irr::f32>({0.f, 0.f, 0.f, 1.f})) << name;
}

TEST_F(ShaderCallbackTest, VegetationCallbackSetsTheTransformationClockAndWind)
{
    irr::core::matrix4 projection, viewMatrix, world;
    // Left-handed, with a field of view of 1 radian, a 16:9 aspect ratio, and near and far planes
    // at 0.1 and 2000.
    projection.buildProjectionMatrixPerspectiveFovLH(1.f, 16.f / 9.f, 0.1f, 2000.f);
    viewMatrix.buildCameraLookAtMatrixLH(vector3df(0.f, 10.f, -10.f), vector3df(0.f, 0.f, 0.f),
                                         vector3df(0.f, 1.f, 0.f));
    world.setTranslation(vector3df(4.f, 0.f, 2.f));
    driver->setTransform(irr::video::ETS_PROJECTION, projection);
    driver->setTransform(irr::video::ETS_VIEW, viewMatrix);
    driver->setTransform(irr::video::ETS_WORLD, world);
    VegetationShaderCallback callback;
    callback.time = 12.5f;
    callback.windStrength = 0.2f;
    RecordingServices services(driver);
    callback.OnSetConstants(&services, 0);

    // Exactly three constants in this order, and none of them on the pixel stage.
    EXPECT_EQ(services.names(), std::vector<std::string>({"ModelViewProjectionMatrix", "time", "windStrength"}));
    for (const auto& constant : services.constants)
        EXPECT_FALSE(constant.pixel) << constant.name;
    // The product is formed in the same order as the callback's so that float rounding matches for
    // the exact comparison.
    EXPECT_EQ(services.get("ModelViewProjectionMatrix").values, matrixValues(projection * viewMatrix * world));
    EXPECT_EQ(services.get("time").values, std::vector<irr::f32>({12.5f}));
    EXPECT_EQ(services.get("windStrength").values, std::vector<irr::f32>({0.2f}));
}

} // namespace
