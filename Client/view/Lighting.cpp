/*
 * Holds the bump and vegetation shader callbacks and the material ids compiled from them for the
 * current device. useDevice resets those ids to the engine's types, and getBumpMaterial and
 * applyWindShader each compile at most once per device, on first need. updateBumpLights fills the
 * bump callback's four light slots from the scene: the sun first, then the nearest visible lights.
 * fixBumpMaps swaps the engine's normal-map type for the compiled one throughout the scene.
 * setNightVision changes the sun and ambient light and paints every tank a flat colour; turning it
 * off brings back the bump material and the catalogue textures.
 */
#include "view/Lighting.h"

#include "core/Logger.h"
#include "scene/CBillboardGroupSceneNode.h"
#include "scene/SceneWalk.h"
#include "scene/TreeSceneNode.h"
#include "scene/VegetationPatchSceneNode.h"
#include "ui/UserInterface.h"
#include "view/BumpShaderCallback.h"
#include "view/MatchEffects.h"
#include "view/VegetationShaderCallback.h"
#include "view/VideoDetail.h"
#include "view/Weather.h"
#include "world/Barrel.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Team.h"
#include "world/World.h"

#include <ICameraSceneNode.h>
#include <IGPUProgrammingServices.h>
#include <ILightSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

using irr::f32;
using irr::u32;
using irr::video::SColor;

namespace
{
const char* const kBumpVertexShader = "media/shaders/bump_vs.glsl";
const char* const kBumpPixelShader = "media/shaders/bump_ps.glsl";
const char* const kWindVertexShader = "media/shaders/vegetation.vert";
const char* const kWindPixelShader = "media/shaders/vegetation.frag";

// The own side is the local player and its team mates; every other tank takes the second colour.
const SColor kOwnSideNightColour(0xC800FF00);
const SColor kOtherNightColour(0xFFC8FFC8);
const irr::video::SColorf kNightAmbient(0.33f, 0.8f, 0.33f, 0.f);

// Our shaders are GLSL: only the OpenGL driver runs them, whatever the settings name.
irr::video::IGPUProgrammingServices* glslServices(irr::video::IVideoDriver* driver)
{
    // Any other driver gets null, and callers then keep the engine's built-in types.
    if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL)
        return nullptr;
    return driver->getGPUProgrammingServices();
}

// A material the engine could not compile (-1) keeps the fallback type.
irr::s32 compiledOr(irr::s32 compiled, irr::s32 fallback, const char* what)
{
    // Example: an id of 25 is returned as it is; -1 logs and returns the fallback.
    if (compiled >= 0)
        return compiled;
    Logger::getInstance().logf(1, "The %s shader did not compile; drawing without it", what);
    return fallback;
}

void forEachMaterial(irr::scene::ISceneNode* node, const std::function<void(u32, irr::video::SMaterial&)>& apply)
{
    // Part nodes such as a missing barrel or secondary weapon arrive as null and are skipped.
    if (!node)
        return;
    for (u32 j = 0; j < node->getMaterialCount(); ++j)
        apply(j, node->getMaterial(j));
}

// How much of an effect light's colour reaches the bump shader; other lights keep theirs.
f32 effectLightDamping(irr::s32 id)
{
    switch (id)
    {
    case MatchEffects::kPrimaryShotLightId:
        return 0.06f;
    case MatchEffects::kSecondaryFireLightId:
        return 0.08f;
    case MatchEffects::kExplosionLightId:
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
    // Slot 0 holds whichever light sorted first, usually the sun; in the hangar it becomes a fixed
    // key light at a set position.
    if (k == 0)
    {
        shader.fvLightColor[0] = irr::video::SColorf(0.006f, 0.006f, 0.00575f, 1.f);
        shader.fvLightPosition[0].set(-11.f, 20.f, 18.f);
        return;
    }
    // A radius below 1 is cut to 0.005; a radius of 30 stays 30.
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
    // Lights on the tanks' joints too (a muzzle light).
    irr::core::array<irr::scene::ISceneNode*> nodes;
    // Walks the whole tree from the root, so lights under animated joints are found too.
    irr::scene::collectNodesOfType(scene->getRootSceneNode(), irr::scene::ESNT_LIGHT, nodes);
    for (irr::u32 i = 0; i < nodes.size(); ++i)
    {
        auto* light = static_cast<irr::scene::ILightSceneNode*>(nodes[i]);
        // The sun is kept whether or not it is visible; only the other lights need to be visible.
        if (std::strcmp(light->getName(), "light1") == 0)
            found.sun = light;
        else if (light->isVisible())
            found.lights.push_back(light);
    }
    // Squared distances give the same order without square roots.
    std::sort(found.lights.begin(), found.lights.end(),
              [&eye](const irr::scene::ILightSceneNode* a, const irr::scene::ILightSceneNode* b) {
                  return a->getAbsolutePosition().getDistanceFromSQ(eye) <
                         b->getAbsolutePosition().getDistanceFromSQ(eye);
              });
    // The sun goes in after the sort, so no nearer light can push it out of slot 0; with the cap
    // of four, the sun and the three nearest lights are used.
    if (found.sun)
        found.lights.insert(found.lights.begin(), found.sun);
    return found;
}
} // namespace

Lighting::Lighting(UserInterface& userInterface, const Weather& weather, const VideoDetail& detail)
    : userInterface(userInterface), weather(weather), detail(detail), bumpCallback(adoptRef(new BumpShaderCallback())),
      vegetationCallback(adoptRef(new VegetationShaderCallback())), bumpMaterial(irr::video::EMT_NORMAL_MAP_SOLID),
      windOpaqueMaterial(irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF),
      windBlendedMaterial(irr::video::EMT_ONETEXTURE_BLEND)
{
}

// The shader materials that still hold the callbacks hold their own references.
Lighting::~Lighting() = default;

// A new device starts without shader materials of ours: the engine's until each is first
// needed (the bump shader at the first map or night vision, the wind at the first map), so
// the start menu does not wait for a compile it never draws with.
void Lighting::useDevice(irr::scene::ISceneManager* scene, irr::video::IVideoDriver* videoDriver)
{
    sceneManager = scene;
    driver = videoDriver;
    bumpMaterial = irr::video::EMT_NORMAL_MAP_SOLID;
    bumpMaterialCompiled = false;
    windOpaqueMaterial = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    windBlendedMaterial = irr::video::EMT_ONETEXTURE_BLEND;
    // Material ids belong to the driver that made them, so the old device's ids are dropped here.
    windMaterialsCompiled = false;
}

irr::s32 Lighting::getBumpMaterial()
{
    if (bumpMaterialCompiled)
        return bumpMaterial;
    // The flag is set before the attempt, so an unsupported driver or a failed compile is not
    // retried until the next useDevice.
    bumpMaterialCompiled = true;
    irr::video::IGPUProgrammingServices* services = glslServices(driver);
    if (!services || !driver->queryFeature(irr::video::EVDF_VERTEX_SHADER_2_0) ||
        !driver->queryFeature(irr::video::EVDF_PIXEL_SHADER_2_0))
        return bumpMaterial;
    const irr::s32 compiled = services->addHighLevelShaderMaterialFromFiles(
        kBumpVertexShader, "main", irr::video::EVST_VS_2_0, kBumpPixelShader, "main", irr::video::EPST_PS_2_0,
        bumpCallback.get(), irr::video::EMT_SOLID, 0);
    bumpMaterial = compiledOr(compiled, irr::video::EMT_NORMAL_MAP_SOLID, "bump");
    return bumpMaterial;
}

void Lighting::updateBumpLights(irr::scene::ISceneManager* scene, bool mainScene)
{
    if (!scene || !driver)
        return;
    // The main scene always rebuilds the slots; the other scene skips the rebuild while the
    // driver's dynamic light count matches the key from the last rebuild.
    if (!mainScene && driver->getDynamicLightCount() == bumpLightKey)
        return; // the workshop's lights have not changed since the last update
    BumpShaderCallback& shader = *bumpCallback;
    shader.fvAmbient = scene->getAmbientLight();
    shader.fBumpStrength = 2.3f;
    shader.fSpecularStrength = 0.5f;
    shader.fSpecularPower = 10.f;

    irr::core::vector3df eye;
    // Without an active camera the eye stays at the origin, and lights are ordered by their
    // distance from it.
    if (irr::scene::ICameraSceneNode* active = scene->getActiveCamera())
    {
        // Refreshed first, so the eye is this frame's position and not the last update's.
        active->updateAbsolutePosition();
        eye = active->getAbsolutePosition();
    }
    bumpLightKey = driver->getDynamicLightCount();

    const LightsByDistance found = collectLights(scene, eye);
    const size_t count = std::min<size_t>(found.lights.size(), 4);
    // All four slots are cleared first, so slots beyond the lights found add no light.
    for (int k = 0; k < 4; ++k)
    {
        shader.fLightStrength[k] = 0.f;
        shader.fvLightColor[k] = irr::video::SColorf(0.f, 0.f, 0.f, 0.f);
    }
    const bool workshop = userInterface.menu().getCurrentMenuId() == kMenuTankWorkshop;
    for (size_t k = 0; k < count; ++k)
    {
        irr::scene::ILightSceneNode* light = found.lights[k];
        shader.fvLightPosition[k] = light->getAbsolutePosition();
        shader.fLightStrength[k] = light->getRadius();
        irr::video::SColorf colour = light->getLightData().DiffuseColor;
        // The first slot takes a fixed dim colour whatever the light's own diffuse colour.
        if (k == 0)
            colour = irr::video::SColorf(0.02f, 0.02f, 0.019f, 1.f);
        else
        {
            // Example: a primary shot light with a diffuse colour of (1, 0.8, 0.4) reaches the
            // shader as (0.06, 0.048, 0.024).
            const f32 damping = effectLightDamping(light->getID());
            colour.r *= damping;
            colour.g *= damping;
            colour.b *= damping;
        }
        shader.fvLightColor[k] = colour;
        // The hangar values overwrite each slot after the normal ones are written.
        if (workshop)
            useHangarLight(shader, k);
    }
}

void Lighting::applyWindShader()
{
    Logger::getInstance().log(0, "Applying wind shader");
    // The wind clock restarts each time the shader is applied.
    vegetationCallback->time = 0.f;
    vegetationCallback->windStrength = 0.2f;
    // The materials live as long as the driver: one pair per device, not per map.
    irr::video::IGPUProgrammingServices* services = glslServices(driver);
    // Without GLSL services or vertex shader support the flag stays false, so each later call
    // checks again.
    if (!windMaterialsCompiled && services && driver->queryFeature(irr::video::EVDF_VERTEX_SHADER_1_1))
    {
        windMaterialsCompiled = true;
        // Both materials share one callback and differ only in their base type.
        auto compile = [&](irr::video::E_MATERIAL_TYPE base) {
            return services->addHighLevelShaderMaterialFromFiles(kWindVertexShader, "main", irr::video::EVST_VS_1_1,
                                                                 kWindPixelShader, "main", irr::video::EPST_PS_1_1,
                                                                 vegetationCallback.get(), base, 0);
        };
        windOpaqueMaterial = compiledOr(compile(irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF),
                                        irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, "wind");
        // Stencil shadows and blended wind do not mix: the blended vegetation stays plain.
        if (!detail.stencil)
            windBlendedMaterial =
                compiledOr(compile(irr::video::EMT_ONETEXTURE_BLEND), irr::video::EMT_ONETEXTURE_BLEND, "wind");
    }
    // Patches and trees get the current ids even when no compile took place, so they hold the
    // engine's types.
    applyWindMaterialsToVegetationPatches();
    applyWindMaterialsToTrees();
}

void Lighting::fixBumpMaps(irr::scene::ISceneManager* scene)
{
    Logger::getInstance().log(0, "Fixing bump maps");
    if (!scene)
        return;
    // The parts on the tanks' joints too (armor, turret, barrel).
    irr::core::array<irr::scene::ISceneNode*> nodes;
    // Every node is collected, not only the meshes, because any node may carry materials.
    irr::scene::collectNodesOfType(scene->getRootSceneNode(), irr::scene::ESNT_ANY, nodes);
    // This call may be the first and then compiles the bump shader.
    const auto bump = static_cast<irr::video::E_MATERIAL_TYPE>(getBumpMaterial());
    for (u32 i = 0; i < nodes.size(); ++i)
        forEachMaterial(nodes[i], [bump](u32, irr::video::SMaterial& material) {
            // Only materials still on the engine's normal-map type change, so a second pass leaves
            // them as they are; without a compiled shader, bump is that same type and nothing
            // changes.
            if (material.MaterialType == irr::video::EMT_NORMAL_MAP_SOLID)
                material.MaterialType = bump;
        });
    // Tanks that just got the bump material go back to their flat night-vision colours.
    if (nightVision)
        setNightVision(true);
}

void Lighting::setNightVision(bool on)
{
    nightVision = on;
    // The sun and ambient light change only when postProcess is 0; otherwise only the tanks are
    // repainted.
    if (detail.postProcess == 0 && sceneManager)
    {
        irr::scene::ISceneNode* node = sceneManager->getSceneNodeFromName("light1");
        auto* sunLight = node && node->getType() == irr::scene::ESNT_LIGHT
                             ? static_cast<irr::scene::ILightSceneNode*>(node)
                             : nullptr;
        // The night settings need a light node named "light1"; without one, the else branch sets
        // the daylight ambient.
        if (on && sunLight)
        {
            sunLight->setRadius(0.f);
            sceneManager->setAmbientLight(kNightAmbient);
        }
        else
        {
            if (sunLight)
                sunLight->setRadius(weather.getDaylightSunRadius());
            sceneManager->setAmbientLight(weather.getDaylightAmbient());
        }
    }
    // Before a world exists only the scene light changes.
    if (!world)
        return;
    const Player* local = world->getLocalPlayer();
    const Team* localTeam = local ? local->getTeam() : nullptr;
    for (const Player* player : world->getPlayers())
    {
        if (!player->getTank())
            continue;
        // A local player without a team counts only itself as its own side.
        const bool ownSide = player == local || (localTeam && player->getTeam() == localTeam);
        setTankNightVision(*player->getTank(), on, ownSide ? kOwnSideNightColour : kOtherNightColour);
    }
}

void Lighting::setTankNightVision(const Tank& tank, bool on, SColor flatColour)
{
    irr::scene::ISceneNode* platformNode = tank.getPlatform()->getNode();
    irr::scene::ISceneNode* armorNode = tank.getArmor()->getNode();
    irr::scene::ISceneNode* turretNode = tank.getTurret()->getNode();
    irr::scene::ISceneNode* barrelNode =
        tank.getTurret()->getBarrel() ? tank.getTurret()->getBarrel()->getNode() : nullptr;
    irr::scene::ISceneNode* secondaryNode = tank.getSecondaryWeapon() ? tank.getSecondaryWeapon()->getNode() : nullptr;
    irr::scene::ISceneNode* const nodes[] = {platformNode, armorNode, turretNode, barrelNode, secondaryNode};
    // Compiled only when the bump-mapped look comes back.
    const irr::s32 bump = on ? irr::video::EMT_SOLID : getBumpMaterial();
    for (irr::scene::ISceneNode* node : nodes)
        forEachMaterial(node, [&](u32, irr::video::SMaterial& material) {
            if (on)
            {
                // Both texture layers are cleared, and the flat colour is also emissive, so
                // lighting cannot darken it.
                material.setTexture(0, nullptr);
                material.setTexture(1, nullptr);
                material.MaterialType = irr::video::EMT_SOLID;
                material.DiffuseColor = flatColour;
                material.EmissiveColor = flatColour;
            }
            else
            {
                material.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(bump);
                material.EmissiveColor = SColor(0x00000000);
                material.DiffuseColor = SColor(0xFFFFFFFF);
            }
        });
    // The textures cleared for night vision are loaded again from the catalogue paths.
    if (!on)
        restoreTankTextures(tank);
}

// The catalogue's textures of each part set; a camouflage from a server that names no
// pattern takes the first, as the assembly does.
void Lighting::restoreTankTextures(const Tank& tank)
{
    irr::scene::ISceneNode* platformNode = tank.getPlatform()->getNode();
    irr::scene::ISceneNode* barrelNode =
        tank.getTurret()->getBarrel() ? tank.getTurret()->getBarrel()->getNode() : nullptr;
    irr::scene::ISceneNode* secondaryNode = tank.getSecondaryWeapon() ? tank.getSecondaryWeapon()->getNode() : nullptr;
    auto texture = [this](const irr::core::stringc& path) { return driver->getTexture(path); };
    // Example: a camouflage of -1 becomes 4294967295 as a u32, which is not below the count, so
    // pattern 0 is used.
    const u32 camouflage = u32(tank.getCamouflage()) < TankWorkshop::kCamouflageCount ? u32(tank.getCamouflage()) : 0;
    if (platformNode && platformNode->getMaterialCount() > 0)
    {
        // Material 0 of the platform is the tracks and material 1 is the wheels.
        const u32 set = u32(tank.getPlatform()->getIndex());
        // The tracks keep the plain material: their texture scrolls.
        irr::video::SMaterial& tracks = platformNode->getMaterial(0);
        tracks.setTexture(0, texture(TankWorkshop::getTracksTexturePath(set)));
        // The tracks go back to the plain solid type even though setTankNightVision just gave them
        // the bump type.
        tracks.MaterialType = irr::video::EMT_SOLID;
        if (platformNode->getMaterialCount() > 1)
        {
            irr::video::SMaterial& wheels = platformNode->getMaterial(1);
            wheels.setTexture(0, texture(TankWorkshop::getWheelsTexturePath(set)));
            wheels.setTexture(1, texture(TankWorkshop::getWheelsNormalMapPath(set)));
        }
    }
    if (secondaryNode)
    {
        const u32 set = u32(tank.getSecondaryWeapon()->getIndex());
        forEachMaterial(secondaryNode, [&](u32, irr::video::SMaterial& material) {
            material.setTexture(0, texture(TankWorkshop::getSecondaryWeaponTexturePath(set)));
            material.setTexture(1, texture(TankWorkshop::getSecondaryWeaponNormalMapPath(set)));
        });
    }
    auto camouflaged = [&](irr::scene::ISceneNode* node, u32 set) {
        forEachMaterial(node, [&](u32, irr::video::SMaterial& material) {
            material.setTexture(0, texture(TankWorkshop::getCamouflageTexturePath(set, camouflage)));
            material.setTexture(1, texture(TankWorkshop::getNormalMapPath(set)));
        });
    };
    camouflaged(tank.getArmor()->getNode(), u32(tank.getArmor()->getIndex()));
    camouflaged(tank.getTurret()->getNode(), u32(tank.getTurret()->getIndex()));
    // The barrel takes the turret's part set and the tank's camouflage pattern.
    camouflaged(barrelNode, u32(tank.getTurret()->getIndex()));
}

void Lighting::applyWindMaterialsToTrees()
{
    if (!sceneManager)
        return;
    irr::core::array<irr::scene::ISceneNode*> trees;
    sceneManager->getSceneNodesFromType(irr::scene::ESNT_TREE, trees, sceneManager->getRootSceneNode());
    for (irr::u32 i = 0; i < trees.size(); ++i)
    {
        // Only a tree's leaves get the wind material; nodes without leaves are skipped.
        irr::scene::CBillboardGroupSceneNode* leaves = static_cast<irr::scene::TreeSceneNode*>(trees[i])->getLeafNode();
        if (!leaves)
            continue;
        for (irr::u32 m = 0; m < leaves->getMaterialCount(); ++m)
            leaves->getMaterial(m).MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(windOpaqueMaterial);
    }
}

// Every patch starts opaque with the wind material; it switches to the blended one itself
// while it fades out with the distance.
void Lighting::applyWindMaterialsToVegetationPatches()
{
    if (!sceneManager)
        return;
    irr::core::array<irr::scene::ISceneNode*> nodes;
    sceneManager->getSceneNodesFromType(irr::scene::VegetationPatchSceneNode::Type, nodes,
                                        sceneManager->getRootSceneNode());
    for (irr::u32 i = 0; i < nodes.size(); ++i)
    {
        auto* patch = static_cast<irr::scene::VegetationPatchSceneNode*>(nodes[i]);
        // The first call sets the material the patch draws with now; the two fields are the pair
        // the patch switches between as it fades.
        patch->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(windOpaqueMaterial));
        patch->OpaqueMaterialType = windOpaqueMaterial;
        patch->FadeMaterialType = windBlendedMaterial;
    }
}
