#pragma once

#include <SColor.h>
#include <aabbox3d.h>
#include <irrTypes.h>

namespace irr
{
namespace scene
{
class CLensFlareSceneNode;
class IMeshSceneNode;
class IParticleSystemSceneNode;
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace video
{
class IVideoDriver;
}
} // namespace irr

class CameraDirector;
class World;

// The map's weather: the water volume, the sun on "light1" with its lens flare (whose
// strength follows the sun's visible samples), rain or snow around the camera, and the
// daylight night vision takes away. Lives as long as the View; the sun and the flare are
// nodes of the map's scene, forgotten with it. Main thread only.
class Weather
{
public:
    // The weather falls around the director's camera.
    explicit Weather(const CameraDirector& cameras) : cameras(cameras) {}

    void setWorld(World* value) { world = value; }
    void useDevice(irr::scene::ISceneManager* scene, irr::video::IVideoDriver* videoDriver);
    // Water volume, sun on "light1" (unless rain or snow), rain or snow on the camera.
    void addWeatherEffect();
    // Drops the sun and its query (the query holds the node: it would outlive its scene).
    void forgetSun();
    // Runs the sun's occlusion query without waiting and sets the flare's strength.
    void updateSunOcclusion();
    // The lens flare's strength from the sun's visible samples: samples / 80 within 0..1;
    // no result yet (0xFFFFFFFF) keeps the current strength.
    static irr::f32 flareStrengthFromOcclusion(irr::u32 samples, irr::f32 current);

    const irr::core::aabbox3df& getWaterBox() const { return waterBox; }
    void setWaterBox(const irr::core::aabbox3df& box) { waterBox = box; }
    irr::scene::IMeshSceneNode* getSun() const { return sun; }
    // The sun's flare of the map loaded; none without sun.
    irr::scene::CLensFlareSceneNode* getLensFlare() const { return lensFlare; }
    irr::f32 getFlareStrength() const { return flareStrength; }
    // The map's ambient light and sun radius, as night vision gives them back.
    const irr::video::SColorf& getDaylightAmbient() const { return savedAmbientLight; }
    irr::f32 getDaylightSunRadius() const { return savedSunRadius; }

private:
    void buildSun(irr::scene::ISceneNode* light);
    // Keeps the light at its present offset from the active camera.
    void followCameraWithLight(irr::scene::ISceneNode* light);
    void addRain(irr::scene::IParticleSystemSceneNode* weatherNode);
    void addSnow(irr::scene::IParticleSystemSceneNode* weatherNode);
    void addLensFlare(irr::scene::IMeshSceneNode* sunNode);
    void applyLensFlareStrength();

    const CameraDirector& cameras;
    World* world = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    irr::core::aabbox3df waterBox{-1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
    irr::video::SColorf savedAmbientLight{0.f, 0.f, 0.f, 1.f};
    irr::f32 savedSunRadius = 0.f;
    // The sun's flare, a child of the sun; none without sun.
    irr::scene::CLensFlareSceneNode* lensFlare = nullptr;
    // Kept alive by its occlusion query while it is set.
    irr::scene::IMeshSceneNode* sun = nullptr;
    irr::f32 flareStrength = 1.f;
};
