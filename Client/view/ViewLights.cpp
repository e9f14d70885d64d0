// The View's lights: the sun's occlusion test, the bump shader's light feed and the
// full-screen tint.
#include "view/View.h"

#include "ui/menus/Menu.h"
#include "view/BumpShaderCallback.h"
#include "view/ScreenTint.h"

#include <ICameraSceneNode.h>
#include <ILightSceneNode.h>
#include <IMeshSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <cstring>
#include <vector>

using irr::f32;
using irr::u32;

namespace
{
// Visible samples at which the flare shines fully.
constexpr f32 kFullFlareSamples = 80.f;
constexpr u32 kNoQueryResult = 0xFFFFFFFF;

const irr::video::SColor kNightVisionTint(0x46005000);
const irr::video::SColor kUnderWaterTint(0x961E3C32);

// How much of an effect light's colour reaches the bump shader; other lights keep theirs.
f32 effectLightDamping(irr::s32 id)
{
    switch (id)
    {
    case View::kPrimaryShotLightId:
        return 0.06f;
    case View::kSecondaryFireLightId:
        return 0.08f;
    case View::kExplosionLightId:
        return 0.05f;
    default:
        return 1.f;
    }
}

// The hangar's own light set-up: a dim fixed key light and faint fill lights.
void useHangarLight(BumpShaderCallback& shader, size_t k)
{
    shader.fSpecularStrength = 0.55f;
    shader.fSpecularPower = 8.5f;
    if (k == 0)
    {
        shader.fvLightColor[0] = irr::video::SColorf(0.006f, 0.006f, 0.00575f, 1.f);
        shader.fvLightPosition[0].set(-11.f, 20.f, 18.f);
        return;
    }
    if (shader.fLightStrength[k] < 1.f)
        shader.fLightStrength[k] = 0.005f;
    shader.fvLightColor[k] = irr::video::SColorf(0.00005f, 0.00005f, 0.00005f, 1.f);
}

struct LightsByDistance
{
    irr::scene::ILightSceneNode* sun = nullptr;
    std::vector<irr::scene::ILightSceneNode*> lights;
};

// The sun ("light1", the last one when several carry the name) first, then the visible
// other lights nearest to the eye first.
LightsByDistance collectLights(irr::scene::ISceneManager* scene, const irr::core::vector3df& eye)
{
    LightsByDistance found;
    irr::core::array<irr::scene::ISceneNode*> nodes;
    scene->getSceneNodesFromType(irr::scene::ESNT_LIGHT, nodes, scene->getRootSceneNode());
    for (irr::u32 i = 0; i < nodes.size(); ++i)
    {
        auto* light = static_cast<irr::scene::ILightSceneNode*>(nodes[i]);
        if (std::strcmp(light->getName(), "light1") == 0)
            found.sun = light;
        else if (light->isVisible())
            found.lights.push_back(light);
    }
    std::sort(found.lights.begin(), found.lights.end(),
              [&eye](const irr::scene::ILightSceneNode* a, const irr::scene::ILightSceneNode* b) {
                  return a->getAbsolutePosition().getDistanceFromSQ(eye) <
                         b->getAbsolutePosition().getDistanceFromSQ(eye);
              });
    if (found.sun)
        found.lights.insert(found.lights.begin(), found.sun);
    return found;
}
} // namespace

f32 View::flareStrengthFromOcclusion(u32 samples, f32 current)
{
    if (samples == kNoQueryResult)
        return current;
    return std::min(static_cast<f32>(samples) / kFullFlareSamples, 1.f);
}

void View::updateSunOcclusion()
{
    if (!sun || !driver)
        return;
    // Never waits for the GPU: a result that is not there yet keeps the last strength.
    driver->runOcclusionQuery(sun, false);
    driver->updateOcclusionQuery(sun, false);
    flareStrength = flareStrengthFromOcclusion(driver->getOcclusionQueryResult(sun), flareStrength);
    applyLensFlareStrength();
}

void View::forgetSun()
{
    // The query holds the sun node: without this it would outlive its scene.
    if (sun && driver)
        driver->removeOcclusionQuery(sun);
    sun = nullptr;
    lensFlare = nullptr;
}

void View::updateBumpLights(irr::scene::ISceneManager* scene, bool mainScene)
{
    if (!scene || !driver)
        return;
    if (!mainScene && driver->getDynamicLightCount() == bumpLightKey)
        return; // the workshop's lights have not changed since the last update
    BumpShaderCallback& shader = *bumpCallback;
    shader.fvAmbient = scene->getAmbientLight();
    shader.fBumpStrength = 2.3f;
    shader.fSpecularStrength = 0.5f;
    shader.fSpecularPower = 10.f;

    irr::core::vector3df eye;
    if (irr::scene::ICameraSceneNode* active = scene->getActiveCamera())
    {
        active->updateAbsolutePosition();
        eye = active->getAbsolutePosition();
    }
    bumpLightKey = driver->getDynamicLightCount();

    const LightsByDistance found = collectLights(scene, eye);
    const size_t count = std::min<size_t>(found.lights.size(), 4);
    for (int k = 0; k < 4; ++k)
    {
        shader.fLightStrength[k] = 0.f;
        shader.fvLightColor[k] = irr::video::SColorf(0.f, 0.f, 0.f, 0.f);
    }
    const bool workshop = menu && menu->getCurrentMenuId() == kMenuTankWorkshop;
    for (size_t k = 0; k < count; ++k)
    {
        irr::scene::ILightSceneNode* light = found.lights[k];
        shader.fvLightPosition[k] = light->getAbsolutePosition();
        shader.fLightStrength[k] = light->getRadius();
        irr::video::SColorf colour = light->getLightData().DiffuseColor;
        if (k == 0)
            colour = irr::video::SColorf(0.02f, 0.02f, 0.019f, 1.f);
        else
        {
            const f32 damping = effectLightDamping(light->getID());
            colour.r *= damping;
            colour.g *= damping;
            colour.b *= damping;
        }
        shader.fvLightColor[k] = colour;
        if (workshop)
            useHangarLight(shader, k);
    }
}

void View::drawScreenTint()
{
    if (!tint)
        return;
    if (nightVision)
        tint->setTint(kNightVisionTint);
    // Under water wins over night vision.
    if (camera && waterBox.isPointInside(camera->getAbsolutePosition()))
        tint->setTint(kUnderWaterTint);
}
