#pragma once

#include "core/EngineRef.h"

#include <SColor.h>
#include <irrTypes.h>

namespace irr
{
namespace scene
{
class ISceneManager;
}
namespace video
{
class IVideoDriver;
}
} // namespace irr

class BumpShaderCallback;
class Tank;
class UserInterface;
class VegetationShaderCallback;
class Weather;
class World;
struct VideoDetail;

// How the View's scenes are lit and shaded: the bump shader and the wind materials with
// their constant callbacks, the bump shader's four lights fed from the scene's light nodes,
// and night vision, which swaps the tanks between flat colours and their bump-mapped look.
// Lives as long as the View; the materials live as long as the device they were made on.
// Main thread only.
class Lighting
{
public:
    // The user interface tells whether the workshop is shown; the weather keeps the
    // daylight night vision gives back.
    Lighting(UserInterface& userInterface, const Weather& weather, const VideoDetail& detail);
    ~Lighting();
    Lighting(const Lighting&) = delete;
    Lighting& operator=(const Lighting&) = delete;

    void setWorld(World* value) { world = value; }
    // A new device starts with the engine's materials; ours are compiled on it when first
    // needed.
    void useDevice(irr::scene::ISceneManager* scene, irr::video::IVideoDriver* videoDriver);
    // Feeds the bump shader's four lights from the scene's light nodes.
    void updateBumpLights(irr::scene::ISceneManager* scene, bool mainScene);
    // The workshop's lights are fed again at the next update (the camera changed).
    void invalidateBumpLights() { bumpLightKey = 0; }
    irr::u32 getBumpLightKey() const { return bumpLightKey; }
    // The flat colours or the bump-mapped look for every tank, and the sun's light off or
    // back (unless post-processing does night vision).
    void setNightVision(bool on);
    bool getNightVision() const { return nightVision; }
    // Every normal-map material of the scene gets the bump shader.
    void fixBumpMaps(irr::scene::ISceneManager* scene);
    // Makes the wind materials (once per device) and starts their clock.
    void applyWindShader();

    // The bump shader's material, compiled on the device at the first call; the engine's
    // normal-map material where it does not compile.
    irr::s32 getBumpMaterial();
    irr::s32 getWindOpaqueMaterial() const { return windOpaqueMaterial; }
    irr::s32 getWindBlendedMaterial() const { return windBlendedMaterial; }
    BumpShaderCallback& getBumpCallback() { return *bumpCallback; }
    VegetationShaderCallback& getVegetationCallback() { return *vegetationCallback; }

private:
    void setTankNightVision(const Tank& tank, bool on, irr::video::SColor flatColour);
    void restoreTankTextures(const Tank& tank);
    void applyWindMaterialsToTrees();
    void applyWindMaterialsToVegetationPatches();

    UserInterface& userInterface;
    const Weather& weather;
    const VideoDetail& detail;
    World* world = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    bool nightVision = false;
    EngineRef<BumpShaderCallback> bumpCallback;
    EngineRef<VegetationShaderCallback> vegetationCallback;
    irr::s32 bumpMaterial;
    bool bumpMaterialCompiled = false;
    irr::s32 windOpaqueMaterial;
    irr::s32 windBlendedMaterial;
    bool windMaterialsCompiled = false;
    irr::u32 bumpLightKey = 0;
};
