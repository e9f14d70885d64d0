// Rain and snow are the engine's stock particle systems.
#include "view/Weather.h"

#include "core/EngineRef.h"
#include "core/GameRandom.h"
#include "core/Logger.h"
#include "scene/CLensFlareSceneNode.h"
#include "view/CSceneNodeAnimatorFollowCamera.h"
#include "view/CameraDirector.h"
#include "world/Map.h"
#include "world/World.h"

#include <IBillboardSceneNode.h>
#include <ICameraSceneNode.h>
#include <ILightSceneNode.h>
#include <IMeshSceneNode.h>
#include <IParticleSystemSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <algorithm>

using irr::core::vector3df;
using irr::video::SColor;

namespace
{
const char* const kSunMeshTexture = "media/textures/weather/sun/mesh.png";
const char* const kSunSpriteTexture = "media/textures/weather/sun/sun.png";
const char* const kRaindropTexture = "./media/textures/weather/raindrop.bmp";
const char* const kSnowflakeTexture = "./media/textures/weather/snowflake";
const char* const kFlareTexture = "media/textures/weather/sun/flare.png";
constexpr int kSnowSystems = 4;
// Visible samples at which the flare shines fully.
constexpr irr::f32 kFullFlareSamples = 80.f;
constexpr irr::u32 kNoQueryResult = 0xFFFFFFFF;

void setAllMaterials(irr::scene::ISceneNode* node, irr::video::ITexture* texture, irr::video::E_MATERIAL_TYPE type)
{
    for (irr::u32 j = 0; j < node->getMaterialCount(); ++j)
    {
        irr::video::SMaterial& material = node->getMaterial(j);
        material.setTexture(0, texture);
        material.MaterialType = type;
        material.Lighting = false;
    }
}

irr::scene::IParticleSystemSceneNode* addWeatherSystem(irr::scene::ISceneManager* scene, irr::scene::ISceneNode* parent)
{
    return scene->addParticleSystemSceneNode(false, parent, -1, vector3df(0.f, 0.f, 0.f), vector3df(0.f, 0.f, 0.f),
                                             vector3df(1.f, 1.f, 1.f));
}

void giveEmitter(irr::scene::IParticleSystemSceneNode* system, const irr::core::aabbox3df& box, irr::u32 minRate,
                 irr::u32 maxRate, SColor minColour, SColor maxColour, irr::u32 minLifeMs, irr::u32 maxLifeMs)
{
    EngineRef<irr::scene::IParticleEmitter> emitter = adoptRef(
        system->createBoxEmitter(box, vector3df(0.f, 0.f, 0.f), minRate, maxRate, minColour, maxColour, minLifeMs,
                                 maxLifeMs, 0, irr::core::dimension2df(5.f, 5.f), irr::core::dimension2df(5.f, 5.f)));
    system->setEmitter(emitter.get());
}

void giveGravity(irr::scene::IParticleSystemSceneNode* system, const vector3df& gravity, irr::u32 forceLostMs)
{
    EngineRef<irr::scene::IParticleAffector> affector = adoptRef(system->createGravityAffector(gravity, forceLostMs));
    system->addAffector(affector.get());
}
} // namespace

void Weather::useDevice(irr::scene::ISceneManager* scene, irr::video::IVideoDriver* videoDriver)
{
    sceneManager = scene;
    driver = videoDriver;
}

void Weather::addWeatherEffect()
{
    Logger::getInstance().log(0, "Add Weather Effect");
    if (!sceneManager)
        return;
    if (irr::scene::ISceneNode* water = sceneManager->getSceneNodeFromName("realistic_water"))
    {
        // Below the surface reaches deep enough for every camera and explosion under water.
        water->updateAbsolutePosition();
        waterBox = water->getTransformedBoundingBox();
        waterBox.MinEdge.Y -= 100.f;
    }
    forgetSun();
    savedAmbientLight = sceneManager->getAmbientLight();

    const Map* map = world ? world->getMap() : nullptr;
    const irr::s32 weather = map ? map->getWeather() : Map::CLEAR;
    irr::scene::ISceneNode* node = sceneManager->getSceneNodeFromName("light1");
    if (node && node->getType() == irr::scene::ESNT_LIGHT)
    {
        savedSunRadius = static_cast<irr::scene::ILightSceneNode*>(node)->getRadius();
        if (weather != Map::RAIN && weather != Map::SNOW)
            buildSun(node);
    }
    if (weather == Map::CLEAR)
        return;
    irr::scene::IParticleSystemSceneNode* weatherNode = addWeatherSystem(sceneManager, nullptr);
    weatherNode->setName("weather_effect");
    if (irr::scene::ICameraSceneNode* camera = cameras.getCamera())
        weatherNode->setParent(camera); // the weather moves with the eye
    if (weather == Map::RAIN)
        addRain(weatherNode);
    else if (weather == Map::SNOW)
        addSnow(weatherNode);
}

void Weather::buildSun(irr::scene::ISceneNode* light)
{
    sun = sceneManager->addSphereSceneNode(1.f, 16, light, -1, vector3df(0.f, 0.f, 0.f), vector3df(0.f, 0.f, 0.f),
                                           vector3df(1.f, 1.f, 1.f));
    if (!sun)
        return;
    setAllMaterials(sun, driver->getTexture(kSunMeshTexture), irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    sun->setScale(vector3df(25.f, 25.f, 25.f));
    sun->setName("sun");

    irr::scene::IBillboardSceneNode* sprite = sceneManager->addBillboardSceneNode(
        sun, irr::core::dimension2df(10.f, 10.f), vector3df(0.f, 0.f, 0.f), -1, SColor(0xFFFFFFFF), SColor(0xFFFFFFFF));
    if (sprite)
    {
        setAllMaterials(sprite, driver->getTexture(kSunSpriteTexture), irr::video::EMT_TRANSPARENT_ADD_COLOR);
        sprite->setSize(irr::core::dimension2df(175.f, 175.f));
        sprite->setName("sun_sprite");
    }
    addLensFlare(sun);
    followCameraWithLight(light);
    driver->addOcclusionQuery(sun, sun->getMesh());
}

// The light keeps, relative to the camera, the place the map gave it, and the sun with it.
void Weather::followCameraWithLight(irr::scene::ISceneNode* light)
{
    // A node just loaded from the map has its position but not yet its absolute transform.
    light->updateAbsolutePosition();
    EngineRef<irr::scene::ISceneNodeAnimator> follow =
        adoptRef(new irr::scene::CSceneNodeAnimatorFollowCamera(light->getAbsolutePosition()));
    light->addAnimator(follow.get());
}

void Weather::addRain(irr::scene::IParticleSystemSceneNode* rain)
{
    giveEmitter(rain, irr::core::aabbox3df(-270.f, -200.f, -270.f, 270.f, 300.f, 300.f), 1000, 2000, SColor(0x64C8C8FF),
                SColor(0x64C8C8FF), 8000, 10000);
    giveGravity(rain, vector3df(0.f, -10.f, 0.f), 10000);
    setAllMaterials(rain, driver->getTexture(kRaindropTexture), irr::video::EMT_TRANSPARENT_ADD_COLOR);
}

// Four systems of flakes, each falling a little faster than the one before, blown by the
// map's wind and turned by its own random angle.
void Weather::addSnow(irr::scene::IParticleSystemSceneNode* weatherNode)
{
    const Map* map = world ? world->getMap() : nullptr;
    const vector3df wind = map ? map->getWindDirection() * map->getWindStrength() : vector3df(0.f, 0.f, 0.f);
    for (int k = 0; k < kSnowSystems; ++k)
    {
        irr::scene::IParticleSystemSceneNode* snow = k == 0 ? weatherNode : addWeatherSystem(sceneManager, weatherNode);
        giveEmitter(snow, irr::core::aabbox3df(-350.f, -150.f, -350.f, 250.f, 350.f, 350.f), 100, 300,
                    SColor(0x78DCDCFF), SColor(0x3CDCDCFF), 10000, 12000);
        giveGravity(snow, wind + vector3df(0.f, -0.1f - 0.01f * static_cast<irr::f32>(k), 0.f), 12000);
        const irr::core::stringc texture = irr::core::stringc(kSnowflakeTexture) + irr::core::stringc(k) + ".bmp";
        setAllMaterials(snow, driver->getTexture(texture), irr::video::EMT_TRANSPARENT_ADD_COLOR);
        if (snow->getMaterialCount() > 0)
        {
            const irr::f32 angle = gameRandUnit() * 360.f; // read as radians: any turn will do
            snow->getMaterial(0).getTextureMatrix(0).setTextureRotationCenter(angle);
        }
    }
}

irr::f32 Weather::flareStrengthFromOcclusion(irr::u32 samples, irr::f32 current)
{
    if (samples == kNoQueryResult)
        return current;
    return std::min(static_cast<irr::f32>(samples) / kFullFlareSamples, 1.f);
}

void Weather::updateSunOcclusion()
{
    if (!sun || !driver)
        return;
    // Never waits for the GPU: a result that is not there yet keeps the last strength.
    driver->runOcclusionQuery(sun, false);
    driver->updateOcclusionQuery(sun, false);
    flareStrength = flareStrengthFromOcclusion(driver->getOcclusionQueryResult(sun), flareStrength);
    applyLensFlareStrength();
}

void Weather::forgetSun()
{
    // The query holds the sun node: without this it would outlive its scene.
    if (sun && driver)
        driver->removeOcclusionQuery(sun);
    sun = nullptr;
    lensFlare = nullptr;
}

void Weather::addLensFlare(irr::scene::IMeshSceneNode* sunNode)
{
    if (!sunNode || !sceneManager || !driver)
        return;
    // The sun keeps the node: it goes with the map's scene.
    auto* flare = keptByParent(new irr::scene::CLensFlareSceneNode(sunNode, sceneManager, -1));
    flare->setName("sun_flare");
    flare->getMaterial(0).setTexture(0, driver->getTexture(kFlareTexture));
    lensFlare = flare;
    // A new sun is seen in full until its own occlusion query says otherwise: the last
    // map's sun says nothing about this one.
    flareStrength = 1.f;
    applyLensFlareStrength();
}

void Weather::applyLensFlareStrength()
{
    if (lensFlare)
        lensFlare->Strength = flareStrength;
}
