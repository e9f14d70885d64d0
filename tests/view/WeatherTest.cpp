// The weather each generated map gets: the sun on clear maps, rain and snow around the
// camera, and the water volume.
#include "ViewFixture.h"

#include "scene/CLensFlareSceneNode.h"
#include "view/CameraDirector.h"
#include "view/Weather.h"
#include "world/Map.h"

#include <irrlicht.h>

#include <string>

namespace
{
using irr::core::vector3df;

// Each test loads a map or places a water node, calls addWeatherEffect on the view and then finds
// what it made by node name, so the names "light1", "sun", "sun_sprite", "weather_effect" and
// "realistic_water" tie these tests to the names the view uses.
class WeatherTest : public ViewFixture
{
protected:
    void loadMap(const std::string& name)
    {
        // For "valley" the path is "media/maps/valley.map", relative to the working folder the
        // tests run in.
        const std::string path = "media/maps/" + name + ".map";
        ASSERT_TRUE(world->getMapScene().loadMap(std::make_unique<Map>(name.c_str(), path.c_str(), 600, 8, false)));
        // The camera exists only after this step; the rain test expects the particle system to
        // hang under view->getCamera(), so each test calls loadMap before addWeatherEffect.
        view->getCameraDirector().createCamera();
    }
    irr::scene::IParticleSystemSceneNode* weatherNode()
    {
        // Returns null both when no node has that name and when one does but is not a particle
        // system, so a test can expect nullptr for clear weather either way.
        irr::scene::ISceneNode* node = smgr->getSceneNodeFromName("weather_effect");
        if (!node || node->getType() != irr::scene::ESNT_PARTICLE_SYSTEM)
            return nullptr;
        return static_cast<irr::scene::IParticleSystemSceneNode*>(node);
    }
    static irr::scene::IParticleGravityAffector* gravityOf(irr::scene::IParticleSystemSceneNode* system)
    {
        // Exactly one affector is required: none, or a second one, yields null and fails the
        // ASSERT_NE after each call.
        if (system->getAffectors().getSize() != 1)
            return nullptr;
        irr::scene::IParticleAffector* affector = *system->getAffectors().begin();
        return affector->getType() == irr::scene::EPAT_GRAVITY
                   ? static_cast<irr::scene::IParticleGravityAffector*>(affector)
                   : nullptr;
    }
    static irr::scene::IParticleBoxEmitter* boxOf(irr::scene::IParticleSystemSceneNode* system)
    {
        // dynamic_cast yields null for a missing emitter as well as for an emitter of another
        // kind, so both fail the test's ASSERT_NE.
        return dynamic_cast<irr::scene::IParticleBoxEmitter*>(system->getEmitter());
    }
    static std::string textureOf(irr::scene::ISceneNode* node)
    {
        irr::video::ITexture* texture = node->getMaterial(0).getTexture(0);
        // An untextured node gives an empty string, in which every search for a "weather/..." path
        // returns npos, so the check fails instead of touching a null texture.
        return texture ? texture->getName().getPath().c_str() : "";
    }
};

TEST_F(WeatherTest, ClearMapGetsTheSunWithItsSpriteAndNoWeatherNode)
{
    loadMap("proving_ground");
    view->addWeatherEffect();
    irr::scene::ISceneNode* light = smgr->getSceneNodeFromName("light1");
    ASSERT_NE(light, nullptr);
    irr::scene::IMeshSceneNode* sun = view->getWeather().getSun();
    ASSERT_NE(sun, nullptr);
    EXPECT_STREQ(sun->getName(), "sun");
    EXPECT_EQ(sun->getParent(), light);
    EXPECT_EQ(sun->getScale(), vector3df(25.f, 25.f, 25.f));
    EXPECT_EQ(sun->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(sun->getMaterial(0).Lighting);
    EXPECT_NE(textureOf(sun).find("weather/sun/mesh.png"), std::string::npos);

    irr::scene::ISceneNode* sprite = smgr->getSceneNodeFromName("sun_sprite");
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getType(), irr::scene::ESNT_BILLBOARD);
    EXPECT_EQ(sprite->getParent(), sun);
    EXPECT_EQ(static_cast<irr::scene::IBillboardSceneNode*>(sprite)->getSize(), irr::core::dimension2df(175.f, 175.f));
    EXPECT_EQ(sprite->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_NE(textureOf(sprite).find("weather/sun/sun.png"), std::string::npos);
    // A clear map makes no weather node at all, unlike desert wind and thunderstorm, which make
    // one without an emitter.
    EXPECT_EQ(weatherNode(), nullptr);

    // Seen in full until the sun's occlusion query says otherwise.
    irr::scene::CLensFlareSceneNode* flare = view->getWeather().getLensFlare();
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(flare->getParent(), sun);
    EXPECT_FLOAT_EQ(flare->Strength, 1.f);
}

TEST_F(WeatherTest, RainMapGetsRainOnTheCameraAndNoSun)
{
    loadMap("valley");
    // Checked before addWeatherEffect, so a change in the map's stored weather shows up here and
    // not as a missing rain node.
    ASSERT_EQ(world->getMap()->getWeather(), Map::RAIN);
    view->addWeatherEffect();
    EXPECT_EQ(view->getWeather().getSun(), nullptr);
    EXPECT_EQ(smgr->getSceneNodeFromName("sun"), nullptr);

    irr::scene::IParticleSystemSceneNode* rain = weatherNode();
    ASSERT_NE(rain, nullptr);
    // With the camera as parent, the emitter box below, given relative to its parent, follows the
    // view.
    EXPECT_EQ(rain->getParent(), view->getCamera());
    irr::scene::IParticleBoxEmitter* emitter = boxOf(rain);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getBox(), irr::core::aabbox3df(-270.f, -200.f, -270.f, 270.f, 300.f, 300.f));
    EXPECT_EQ(emitter->getMinParticlesPerSecond(), 1000u);
    EXPECT_EQ(emitter->getMaxParticlesPerSecond(), 2000u);
    EXPECT_EQ(emitter->getMinStartColor(), irr::video::SColor(0x64C8C8FF));
    EXPECT_EQ(emitter->getMinLifeTime(), 8000u);
    EXPECT_EQ(emitter->getMaxLifeTime(), 10000u);
    EXPECT_EQ(emitter->getMaxStartSize(), irr::core::dimension2df(5.f, 5.f));
    irr::scene::IParticleGravityAffector* gravity = gravityOf(rain);
    ASSERT_NE(gravity, nullptr);
    EXPECT_EQ(gravity->getGravity(), vector3df(0.f, -10.f, 0.f));
    EXPECT_FLOAT_EQ(gravity->getTimeForceLost(), 10000.f);
    EXPECT_NE(textureOf(rain).find("weather/raindrop.bmp"), std::string::npos);
    EXPECT_EQ(rain->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ADD_COLOR);
}

TEST_F(WeatherTest, SnowMapGetsFourSystemsFallingAtTheirOwnSpeedInTheWind)
{
    loadMap("tundra");
    Map* map = world->getMap();
    ASSERT_EQ(map->getWeather(), Map::SNOW);
    // The wind is set before addWeatherEffect because each system's gravity is expected to carry
    // it: the X of 0.05 matches direction (1,0,0) times strength 0.05, and Z stays 0.
    map->setWindDirection(vector3df(1.f, 0.f, 0.f));
    map->setWindStrength(0.05f);
    view->addWeatherEffect();
    EXPECT_EQ(view->getWeather().getSun(), nullptr);

    irr::scene::IParticleSystemSceneNode* first = weatherNode();
    ASSERT_NE(first, nullptr);
    // The first system is index 0 and its particle-system children follow in child-list order; k
    // picks both the expected fall speed and the texture "snowflake<k>.bmp", so that order
    // matters.
    std::vector<irr::scene::IParticleSystemSceneNode*> systems = {first};
    for (irr::scene::ISceneNode* child : first->getChildren())
        if (child->getType() == irr::scene::ESNT_PARTICLE_SYSTEM)
            systems.push_back(static_cast<irr::scene::IParticleSystemSceneNode*>(child));
    ASSERT_EQ(systems.size(), 4u);
    for (size_t k = 0; k < systems.size(); ++k)
    {
        SCOPED_TRACE(k);
        irr::scene::IParticleGravityAffector* gravity = gravityOf(systems[k]);
        ASSERT_NE(gravity, nullptr);
        EXPECT_FLOAT_EQ(gravity->getGravity().X, 0.05f);
        // Each system falls 0.01 faster than the one before: k=0 gives -0.1, k=3 gives -0.13.
        EXPECT_FLOAT_EQ(gravity->getGravity().Y, -0.1f - 0.01f * static_cast<float>(k));
        EXPECT_FLOAT_EQ(gravity->getGravity().Z, 0.f);
        EXPECT_FLOAT_EQ(gravity->getTimeForceLost(), 12000.f);
        irr::scene::IParticleBoxEmitter* emitter = boxOf(systems[k]);
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->getBox(), irr::core::aabbox3df(-350.f, -150.f, -350.f, 250.f, 350.f, 350.f));
        EXPECT_EQ(emitter->getMinStartColor(), irr::video::SColor(0x78DCDCFF));
        EXPECT_EQ(emitter->getMaxStartColor(), irr::video::SColor(0x3CDCDCFF));
        EXPECT_NE(textureOf(systems[k]).find("weather/snowflake" + std::to_string(k) + ".bmp"), std::string::npos);
    }
}

TEST_F(WeatherTest, DesertWindAndThunderstormShowTheSunAndAnEmptyWeatherNode)
{
    loadMap("proving_ground");
    for (irr::s32 weather : {Map::DESERT_WIND, Map::THUNDERSTORM})
    {
        SCOPED_TRACE(weather);
        // getSceneNodeFromName returns the first match, so the node from the previous pass is
        // removed first; otherwise the thunderstorm pass could inspect the desert wind node.
        if (irr::scene::ISceneNode* previous = smgr->getSceneNodeFromName("weather_effect"))
            previous->remove();
        world->getMap()->setWeather(weather);
        view->addWeatherEffect();
        EXPECT_NE(view->getWeather().getSun(), nullptr);
        irr::scene::IParticleSystemSceneNode* node = weatherNode();
        ASSERT_NE(node, nullptr);
        // The node exists but has no emitter and no affector, so it emits nothing.
        EXPECT_EQ(node->getEmitter(), nullptr);
        EXPECT_TRUE(node->getAffectors().empty());
    }
}

TEST_F(WeatherTest, WaterBoxReachesAHundredBelowTheSurface)
{
    // Before any addWeatherEffect call the box is the unit box around the origin.
    EXPECT_EQ(view->getWeather().getWaterBox(), irr::core::aabbox3df(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f));
    // A cube of edge 2 at Y 11, scaled by (50, 1, 30), spans X -50..50, Y 10..12 and Z -30..30;
    // the expected box keeps X, Z and the top at 12, and its bottom at -90 lies 100 below the
    // cube's lower face at 10.
    irr::scene::IMeshSceneNode* water = smgr->addCubeSceneNode(2.f, nullptr, -1, vector3df(0.f, 11.f, 0.f),
                                                               vector3df(0.f, 0.f, 0.f), vector3df(50.f, 1.f, 30.f));
    // The water is found by this name alone; the cube itself is an ordinary mesh node.
    water->setName("realistic_water");
    view->addWeatherEffect();
    const irr::core::aabbox3df& box = view->getWeather().getWaterBox();
    EXPECT_FLOAT_EQ(box.MinEdge.Y, -90.f);
    EXPECT_FLOAT_EQ(box.MaxEdge.Y, 12.f);
    EXPECT_FLOAT_EQ(box.MinEdge.X, -50.f);
    EXPECT_FLOAT_EQ(box.MaxEdge.Z, 30.f);

    // A map without water keeps the box it had.
    water->remove();
    // The second call finds no "realistic_water" node and keeps the box from the first call
    // instead of going back to the unit box.
    view->addWeatherEffect();
    EXPECT_FLOAT_EQ(view->getWeather().getWaterBox().MinEdge.Y, -90.f);
}

} // namespace
