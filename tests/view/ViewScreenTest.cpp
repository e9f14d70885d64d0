// The View on OpenGL: its shader materials compile from the generated GLSL and take every
// constant the callbacks set, the tint shows on screen, the sun's occlusion drives the
// flare's strength, and the sun never outlives its scene.
#include "OpenGlSceneFixture.h"
#include "RecordingServices.h"

#include "support/TempDir.h"

#include "core/DefaultSettings.h"
#include "core/IrrIni.h"
#include "scene/CLensFlareSceneNode.h"
#include "scene/SceneWalk.h"
#include "scene/VegetationPatchSceneNode.h"
#include "ui/menus/Menu.h"
#include "view/BumpShaderCallback.h"
#include "view/CameraDirector.h"
#include "view/Lighting.h"
#include "view/VegetationShaderCallback.h"
#include "view/Weather.h"
#include "world/Player.h"
#include "world/Tank.h"

#include <irrlicht.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
using irr::core::vector3df;

class ViewScreenTest : public OpenGlSceneFixture
{
protected:
    void setUpScene() override
    {
        lookAlongZ();
        camera = view->getCamera();
    }

    // A textured cube in front of the camera drawn with the material, for one frame.
    void drawCubeWith(irr::s32 material)
    {
        irr::scene::IMeshSceneNode* cube = smgr->addCubeSceneNode(10.f, nullptr, -1, vector3df(0.f, 0.f, 30.f));
        cube->setMaterialTexture(0, driver->getTexture("media/textures/weather/sun/mesh.png"));
        cube->setMaterialTexture(1, driver->getTexture("media/textures/weather/sun/sun.png"));
        cube->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(material));
        frames(2);
        cube->remove();
    }

    void addSunLight(const vector3df& position)
    {
        irr::scene::ILightSceneNode* light =
            smgr->addLightSceneNode(nullptr, position, irr::video::SColorf(1.f, 1.f, 1.f), 800.f);
        light->setName("light1");
    }

    static int channelDistance(const uint8_t* pixel, int r, int g, int b)
    {
        return std::max({std::abs(pixel[0] - r), std::abs(pixel[1] - g), std::abs(pixel[2] - b)});
    }

    irr::scene::ICameraSceneNode* camera = nullptr;
};

TEST_F(ViewScreenTest, ShaderMaterialsCompileFromTheGeneratedGlsl)
{
    ASSERT_EQ(driver->getDriverType(), irr::video::EDT_OPENGL);
    EXPECT_GT(view->getLighting().getBumpMaterial(), irr::video::EMT_ONETEXTURE_BLEND);
    view->getLighting().getVegetationCallback().time = 5.f;
    view->applyWindShader();
    EXPECT_GT(view->getLighting().getWindOpaqueMaterial(), irr::video::EMT_ONETEXTURE_BLEND);
    EXPECT_GT(view->getLighting().getWindBlendedMaterial(), view->getLighting().getWindOpaqueMaterial());
    EXPECT_FLOAT_EQ(view->getLighting().getVegetationCallback().time, 0.f);
    EXPECT_FLOAT_EQ(view->getLighting().getVegetationCallback().windStrength, 0.2f);

    // The next map reuses the device's materials.
    const irr::u32 renderers = driver->getMaterialRendererCount();
    view->applyWindShader();
    EXPECT_EQ(driver->getMaterialRendererCount(), renderers);
}

// The start menu draws with no shader of ours: the bump shader is compiled when a map's
// start first asks for it, once per device.
TEST_F(ViewScreenTest, TheBumpShaderIsCompiledWhenAMapFirstNeedsItNotWithTheView)
{
    const irr::u32 renderersAtStart = driver->getMaterialRendererCount();
    view->fixSceneBumpMaps();
    EXPECT_EQ(driver->getMaterialRendererCount(), renderersAtStart + 1);
    view->fixSceneBumpMaps();
    view->fixWorkshopBumpMaps();
    EXPECT_EQ(driver->getMaterialRendererCount(), renderersAtStart + 1);
    EXPECT_EQ(view->getLighting().getBumpMaterial(), static_cast<irr::s32>(renderersAtStart));
}

// The menus' and the HUD's pictures are drawn in 2D only: they are made without mip levels
// (on a software renderer making those was most of the start-up's texture time); a scene's
// texture loaded afterwards has them as before.
TEST_F(ViewScreenTest, MenuAndHudPicturesHaveNoMipLevelsWhileSceneTexturesKeepThem)
{
    frames(1); // the start menu's picture is loaded when first drawn
    int pictures = 0;
    for (irr::u32 i = 0; i < driver->getTextureCount(); ++i)
    {
        irr::video::ITexture* texture = driver->getTextureByIndex(i);
        const std::string name = texture->getName().getPath().c_str();
        if (name.find("textures/menu/") == std::string::npos && name.find("textures/hud/") == std::string::npos)
            continue;
        ++pictures;
        EXPECT_FALSE(texture->hasMipMaps()) << name;
    }
    EXPECT_GT(pictures, 10);
    irr::video::ITexture* sceneTexture = driver->getTexture("media/textures/weather/sun/mesh.png");
    ASSERT_NE(sceneTexture, nullptr);
    EXPECT_TRUE(sceneTexture->hasMipMaps());
}

TEST_F(ViewScreenTest, EveryVegetationPatchTakesTheWindMaterials)
{
    VegetationGroup group;
    group.entries.push_back(std::make_unique<VegetationEntry>());
    auto* patch = new irr::scene::VegetationPatchSceneNode(smgr->getRootSceneNode(), &group, {{0.f, 0.f, 0.f}},
                                                           {{0.f, 1.f, 0.f}}, {});
    patch->drop();
    view->applyWindShader();
    EXPECT_EQ(patch->getMaterial(0).MaterialType, view->getLighting().getWindOpaqueMaterial());
    EXPECT_EQ(patch->OpaqueMaterialType, view->getLighting().getWindOpaqueMaterial());
    EXPECT_EQ(patch->FadeMaterialType, view->getLighting().getWindBlendedMaterial());
    patch->remove();
}

TEST_F(ViewScreenTest, ShadersThatDoNotCompileLeaveTheEngineMaterials)
{
    stopView();
    TempDir dir; // a working folder whose shaders are broken
    std::filesystem::create_directories("media/shaders");
    for (const char* name : {"bump_vs.glsl", "bump_ps.glsl", "vegetation.vert", "vegetation.frag"})
        writeWholeFile(std::string("media/shaders/") + name, "void main() { this is not a shader }\n");
    startView(makeDevice());
    EXPECT_EQ(view->getLighting().getBumpMaterial(), irr::video::EMT_NORMAL_MAP_SOLID);
    view->applyWindShader();
    EXPECT_EQ(view->getLighting().getWindOpaqueMaterial(), irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
    EXPECT_EQ(view->getLighting().getWindBlendedMaterial(), irr::video::EMT_ONETEXTURE_BLEND);
    stopView();
}

TEST_F(ViewScreenTest, WithStencilShadowsBlendedVegetationKeepsThePlainBlend)
{
    EngineRef<irr::io::IrrIni> settings = createDefaultSettingsDocument(DesktopMode{1280, 720, 24});
    settings->setValue("device", "stencil", "true");
    view->loadVideoSettings(settings.get());
    view->applyWindShader();
    EXPECT_GT(view->getLighting().getWindOpaqueMaterial(), irr::video::EMT_ONETEXTURE_BLEND);
    EXPECT_EQ(view->getLighting().getWindBlendedMaterial(), irr::video::EMT_ONETEXTURE_BLEND);
}

TEST_F(ViewScreenTest, EveryConstantTheCallbacksSetReachesTheShaders)
{
    struct ShaderCase
    {
        const char* vertex;
        const char* pixel;
        irr::video::IShaderConstantSetCallBack* callback;
        irr::video::E_MATERIAL_TYPE base;
        size_t constants;
    };
    const ShaderCase cases[] = {
        {"media/shaders/bump_vs.glsl", "media/shaders/bump_ps.glsl", &view->getLighting().getBumpCallback(),
         irr::video::EMT_SOLID, 19},
        {"media/shaders/vegetation.vert", "media/shaders/vegetation.frag", &view->getLighting().getVegetationCallback(),
         irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 3},
    };
    for (const ShaderCase& c : cases)
    {
        SCOPED_TRACE(c.vertex);
        auto* probe = new ProbingCallback(*c.callback);
        const irr::s32 material = driver->getGPUProgrammingServices()->addHighLevelShaderMaterialFromFiles(
            c.vertex, "main", irr::video::EVST_VS_2_0, c.pixel, "main", irr::video::EPST_PS_2_0, probe, c.base, 0);
        ASSERT_GE(material, 0);
        drawCubeWith(material);
        ASSERT_GT(probe->calls, 0);
        EXPECT_EQ(probe->lastCall.size(), c.constants);
        for (const RecordingServices::Constant& constant : probe->lastCall)
            EXPECT_TRUE(constant.accepted) << constant.name;
        probe->drop();
    }
}

TEST_F(ViewScreenTest, TintCoversTheSceneAndUnderWaterWins)
{
    ASSERT_TRUE(display.isOpen());
    // The tints blended over the black scene: each channel times the alpha. A renderer may
    // round and dither a blend by a step or two; a wrong tint or none is tens off.
    const auto over = [](irr::u32 argb) {
        const irr::video::SColor tint(argb);
        const double alpha = tint.getAlpha() / 255.0;
        return std::array<int, 3>{static_cast<int>(tint.getRed() * alpha + 0.5),
                                  static_cast<int>(tint.getGreen() * alpha + 0.5),
                                  static_cast<int>(tint.getBlue() * alpha + 0.5)};
    };
    const std::array<int, 3> none{0, 0, 0};
    const std::array<int, 3> nightVision = over(0x46005000);
    const std::array<int, 3> underWater = over(0x961E3C32);
    constexpr int kBlendMargin = 6;
    struct TintCase
    {
        bool nightVision;
        bool underWater;
        std::array<int, 3> rgb;
    };
    const TintCase cases[] = {
        {false, false, none},      {true, false, nightVision}, {true, true, underWater},
        {false, true, underWater}, {false, false, none},
    };
    for (const TintCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nightVision) + " " + std::to_string(c.underWater));
        view->setNightVision(c.nightVision);
        // The default water box is the cube from -1 to 1.
        camera->setPosition(c.underWater ? vector3df(0.f, 0.f, 0.f) : vector3df(0.f, 50.f, 0.f));
        // Switching night vision flashes the screen black for a moment: frames until the
        // middle shows the tint, or a deadline that only bounds a failure.
        X11Display::Image image = screen();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (channelDistance(image.pixel(640, 360), c.rgb[0], c.rgb[1], c.rgb[2]) > kBlendMargin &&
               std::chrono::steady_clock::now() < deadline)
            image = screen(1);
        ASSERT_GE(image.width, 1280);
        for (const auto& at : {std::make_pair(640, 360), std::make_pair(20, 700)})
            EXPECT_LE(channelDistance(image.pixel(at.first, at.second), c.rgb[0], c.rgb[1], c.rgb[2]), kBlendMargin)
                << at.first << "," << at.second;
    }
}

TEST_F(ViewScreenTest, SunsVisibleSamplesSetTheFlareStrength)
{
    struct StrengthCase
    {
        irr::u32 samples;
        float current;
        float strength;
    };
    const StrengthCase cases[] = {{40, 0.3f, 0.5f}, {200, 0.f, 1.f}, {0, 1.f, 0.f}, {0xFFFFFFFF, 0.7f, 0.7f}};
    for (const StrengthCase& c : cases)
        EXPECT_FLOAT_EQ(Weather::flareStrengthFromOcclusion(c.samples, c.current), c.strength) << c.samples;

    addSunLight(vector3df(0.f, 0.f, 300.f)); // straight ahead
    view->addWeatherEffect();
    ASSERT_NE(view->getWeather().getSun(), nullptr);
    for (int i = 0; i < 30 && view->getWeather().getFlareStrength() < 1.f; ++i)
        frames(1);
    EXPECT_FLOAT_EQ(view->getWeather().getFlareStrength(), 1.f);

    camera->setTarget(vector3df(0.f, 0.f, -100.f)); // the sun behind the camera
    for (int i = 0; i < 30 && view->getWeather().getFlareStrength() > 0.f; ++i)
        frames(1);
    EXPECT_FLOAT_EQ(view->getWeather().getFlareStrength(), 0.f);

    // The next map's sun: its flare starts in full, not at the hidden strength of the last.
    view->getCameraDirector().createCamera();
    smgr->clear();
    addSunLight(vector3df(0.f, 0.f, 300.f));
    view->addWeatherEffect();
    ASSERT_NE(view->getWeather().getLensFlare(), nullptr);
    EXPECT_FLOAT_EQ(view->getWeather().getLensFlare()->Strength, 1.f);
}

TEST_F(ViewScreenTest, SunsQueryGoesWithANewCameraAndWithCleanup)
{
    for (const char* ending : {"new camera", "cleanup"})
    {
        SCOPED_TRACE(ending);
        addSunLight(vector3df(0.f, 0.f, 300.f));
        view->addWeatherEffect();
        irr::scene::IMeshSceneNode* sun = view->getWeather().getSun();
        ASSERT_NE(sun, nullptr);
        frames(2);
        sun->grab();
        smgr->clear(); // the map is left: only the query (and this test) hold the sun
        EXPECT_EQ(sun->getReferenceCount(), 2);
        if (std::string(ending) == "new camera")
        {
            view->getCameraDirector().createCamera();
            frames(2);
        }
        else
        {
            view->cleanup();
        }
        EXPECT_EQ(view->getWeather().getSun(), nullptr);
        EXPECT_EQ(sun->getReferenceCount(), 1);
        sun->drop();
    }
}

TEST_F(ViewScreenTest, BumpMapsTakeTheShaderAndNightVisionStaysOnNewTanks)
{
    Player* first = addPlayerWithTank(2, indices(0, 1, 2));
    auto materialTypes = [this] {
        std::vector<irr::s32> types;
        // The parts on the tanks' joints too.
        irr::core::array<irr::scene::ISceneNode*> nodes;
        irr::scene::collectNodesOfType(smgr->getRootSceneNode(), irr::scene::ESNT_ANY, nodes);
        for (irr::u32 i = 0; i < nodes.size(); ++i)
            for (irr::u32 j = 0; j < nodes[i]->getMaterialCount(); ++j)
                types.push_back(nodes[i]->getMaterial(j).MaterialType);
        return types;
    };
    auto count = [](const std::vector<irr::s32>& types, irr::s32 type) {
        return std::count(types.begin(), types.end(), type);
    };
    ASSERT_GT(count(materialTypes(), irr::video::EMT_NORMAL_MAP_SOLID), 0);
    view->getLighting().fixBumpMaps(smgr);
    std::vector<irr::s32> types = materialTypes();
    EXPECT_EQ(count(types, irr::video::EMT_NORMAL_MAP_SOLID), 0);
    EXPECT_GT(count(types, view->getLighting().getBumpMaterial()), 0);
    frames(2);

    view->setNightVision(true);
    Player* joined = addPlayerWithTank(3, indices(1, 0, 1));
    view->getLighting().fixBumpMaps(smgr);
    for (const Player* player : {first, joined})
    {
        irr::scene::ISceneNode* armor = player->getTank()->getArmor()->getNode();
        ASSERT_NE(armor, nullptr);
        EXPECT_EQ(armor->getMaterial(0).MaterialType, irr::video::EMT_SOLID);
        EXPECT_EQ(armor->getMaterial(0).getTexture(0), nullptr);
    }
    EXPECT_EQ(count(materialTypes(), irr::video::EMT_NORMAL_MAP_SOLID), 0);
}

} // namespace
