// The View's shader materials (bump mapping, wind) and night vision, which swaps the tanks
// between flat colours and their bump-mapped look.
#include "view/View.h"

#include "core/Logger.h"
#include "view/BumpShaderCallback.h"
#include "view/VegetationShaderCallback.h"
#include "world/Barrel.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Team.h"
#include "world/World.h"

#include <IGPUProgrammingServices.h>
#include <IGUIInOutFader.h>
#include <ILightSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <functional>

using irr::u32;
using irr::video::SColor;

namespace
{
// Each pair of files is compiled together into one material, with main as the entry point of both
// stages.
const char* const kBumpVertexShader = "media/shaders/bump_vs.glsl";
const char* const kBumpPixelShader = "media/shaders/bump_ps.glsl";
const char* const kWindVertexShader = "media/shaders/vegetation.vert";
const char* const kWindPixelShader = "media/shaders/vegetation.frag";

// Flat tank colours under night vision: the first for the local player and their team, the second
// for everyone else.
const SColor kOwnSideNightColour(0xC800FF00);
const SColor kOtherNightColour(0xFFC8FFC8);
// Ambient light while night vision zeroes the sun; the map's own ambient comes back from
// savedAmbientLight.
const irr::video::SColorf kNightAmbient(0.33f, 0.8f, 0.33f, 0.f);

// Our shaders are GLSL: only the OpenGL driver runs them, whatever the settings name.
irr::video::IGPUProgrammingServices* glslServices(irr::video::IVideoDriver* driver)
{
    // A null driver or any other driver type yields null, and every caller then leaves its
    // material ids as they were.
    if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL)
        return nullptr;
    return driver->getGPUProgrammingServices();
}

// A material the engine could not compile (-1) keeps the fallback type.
irr::s32 compiledOr(irr::s32 compiled, irr::s32 fallback, const char* what)
{
    // Example: a result of 12 is used as is; -1 logs and returns the fallback, so callers always
    // get a type they can assign.
    if (compiled >= 0)
        return compiled;
    Logger::getInstance().logf(1, "The %s shader did not compile; drawing without it", what);
    return fallback;
}

// Calls apply with each material's index and a mutable reference; a null node is skipped, which
// lets callers pass optional parts such as a missing barrel.
void forEachMaterial(irr::scene::ISceneNode* node, const std::function<void(u32, irr::video::SMaterial&)>& apply)
{
    if (!node)
        return;
    for (u32 j = 0; j < node->getMaterialCount(); ++j)
        apply(j, node->getMaterial(j));
}
} // namespace

void View::compileBumpShader()
{
    irr::video::IGPUProgrammingServices* services = glslServices(driver);
    // Without GLSL or shader model 2.0 support, bumpMaterial keeps its value and nothing is
    // logged.
    if (!services || !driver->queryFeature(irr::video::EVDF_VERTEX_SHADER_2_0) ||
        !driver->queryFeature(irr::video::EVDF_PIXEL_SHADER_2_0))
        return;
    // bumpCallback goes to the engine as the material's constants callback, so the fields
    // updateBumpLights fills reach the shader; the base type is EMT_SOLID.
    const irr::s32 compiled = services->addHighLevelShaderMaterialFromFiles(
        kBumpVertexShader, "main", irr::video::EVST_VS_2_0, kBumpPixelShader, "main", irr::video::EPST_PS_2_0,
        bumpCallback.get(), irr::video::EMT_SOLID, 0);
    // With the EMT_NORMAL_MAP_SOLID fallback, fixBumpMaps changes nothing, since it replaces that
    // very type with itself.
    bumpMaterial = compiledOr(compiled, irr::video::EMT_NORMAL_MAP_SOLID, "bump");
}

void View::applyWindShader()
{
    Logger::getInstance().log(0, "Applying wind shader");
    // The callback's clock and strength are reset on every call, even when nothing is compiled.
    vegetationCallback->time = 0.f;
    vegetationCallback->windStrength = 0.2f;
    // The materials live as long as the driver: one pair per device, not per map.
    irr::video::IGPUProgrammingServices* services = glslServices(driver);
    if (!windMaterialsCompiled && services && driver->queryFeature(irr::video::EVDF_VERTEX_SHADER_1_1))
    {
        // Set before compiling, so a failed compile is not retried on later calls and the fallback
        // type stays.
        windMaterialsCompiled = true;
        // Both wind materials share the callback and source files; only the base material type
        // differs.
        auto compile = [&](irr::video::E_MATERIAL_TYPE base) {
            return services->addHighLevelShaderMaterialFromFiles(kWindVertexShader, "main", irr::video::EVST_VS_1_1,
                                                                 kWindPixelShader, "main", irr::video::EPST_PS_1_1,
                                                                 vegetationCallback.get(), base, 0);
        };
        windOpaqueMaterial = compiledOr(compile(irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF),
                                        irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, "wind");
        // Stencil shadows and blended wind do not mix: the blended vegetation stays plain.
        if (!stencil)
            windBlendedMaterial =
                compiledOr(compile(irr::video::EMT_ONETEXTURE_BLEND), irr::video::EMT_ONETEXTURE_BLEND, "wind");
    }
    // Runs even when nothing was compiled on this call, so a newly loaded map's patches and trees
    // pick up the ids from the earlier compile.
    applyWindMaterialsToVegetationPatches();
    applyWindMaterialsToTrees();
}

void View::fixBumpMaps(irr::scene::ISceneManager* scene)
{
    Logger::getInstance().log(0, "Fixing bump maps");
    if (!scene)
        return;
    irr::core::array<irr::scene::ISceneNode*> nodes;
    // ESNT_ANY under the root gathers every node of the scene, so every material of type
    // EMT_NORMAL_MAP_SOLID is switched.
    scene->getSceneNodesFromType(irr::scene::ESNT_ANY, nodes, scene->getRootSceneNode());
    for (u32 i = 0; i < nodes.size(); ++i)
        forEachMaterial(nodes[i], [this](u32, irr::video::SMaterial& material) {
            if (material.MaterialType == irr::video::EMT_NORMAL_MAP_SOLID)
                material.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(bumpMaterial);
        });
    // Tanks that just got the bump material go back to their flat night-vision colours.
    if (nightVision)
        setNightVision(true);
}

void View::setNightVision(bool on)
{
    // Only a real switch blinks: a death turns night vision off whether it was on or not,
    // and a blink there would replace the red flash of the hit that killed the tank.
    const bool switched = on != nightVision;
    // Stored before the tanks are switched, so a later fixBumpMaps can read it and reapply the
    // flat look.
    nightVision = on;
    if (fader && switched)
    {
        // Black at once, clearing over half a second.
        fader->setColor(SColor(0x00000000), SColor(0xFF000000));
        fader->fadeOut(500);
    }
    // With postProcess nonzero, the sun and the ambient light are left alone and only the tanks
    // change.
    if (postProcess == 0 && sceneManager)
    {
        // A node named light1 that is not a light is ignored, as if there were no sun.
        irr::scene::ISceneNode* node = sceneManager->getSceneNodeFromName("light1");
        auto* sunLight = node && node->getType() == irr::scene::ESNT_LIGHT
                             ? static_cast<irr::scene::ILightSceneNode*>(node)
                             : nullptr;
        // Night vision without a sun light falls to the else branch: the map's ambient is
        // restored, not kNightAmbient.
        if (on && sunLight)
        {
            // updateBumpLights copies getRadius into fLightStrength, so radius 0 also takes the
            // sun out of the bump shader.
            sunLight->setRadius(0.f);
            sceneManager->setAmbientLight(kNightAmbient);
        }
        else
        {
            if (sunLight)
                sunLight->setRadius(savedSunRadius);
            sceneManager->setAmbientLight(savedAmbientLight);
        }
    }
    // Without a world, only the fade and the lights change.
    if (!world)
        return;
    const Player* local = world->getLocalPlayer();
    const Team* localTeam = local ? local->getTeam() : nullptr;
    for (const Player* player : world->getPlayers())
    {
        if (!player->getTank())
            continue;
        // Without a team, only the local player counts as own side; without a local player, no
        // tank does.
        const bool ownSide = player == local || (localTeam && player->getTeam() == localTeam);
        setTankNightVision(*player->getTank(), on, ownSide ? kOwnSideNightColour : kOtherNightColour);
    }
}

void View::setTankNightVision(const Tank& tank, bool on, SColor flatColour)
{
    // Platform, armor and turret are dereferenced unchecked and must exist; the barrel and the
    // secondary weapon may be absent.
    irr::scene::ISceneNode* platformNode = tank.getPlatform()->getNode();
    irr::scene::ISceneNode* armorNode = tank.getArmor()->getNode();
    irr::scene::ISceneNode* turretNode = tank.getTurret()->getNode();
    irr::scene::ISceneNode* barrelNode =
        tank.getTurret()->getBarrel() ? tank.getTurret()->getBarrel()->getNode() : nullptr;
    irr::scene::ISceneNode* secondaryNode = tank.getSecondaryWeapon() ? tank.getSecondaryWeapon()->getNode() : nullptr;
    irr::scene::ISceneNode* const nodes[] = {platformNode, armorNode, turretNode, barrelNode, secondaryNode};
    for (irr::scene::ISceneNode* node : nodes)
        forEachMaterial(node, [&](u32, irr::video::SMaterial& material) {
            if (on)
            {
                // Both texture layers are cleared so the flat colour shows alone;
                // restoreTankTextures has to put them back.
                material.setTexture(0, nullptr);
                material.setTexture(1, nullptr);
                material.MaterialType = irr::video::EMT_SOLID;
                material.DiffuseColor = flatColour;
                material.EmissiveColor = flatColour;
            }
            else
            {
                // White diffuse and black emissive let the textures restored below show unchanged.
                material.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(bumpMaterial);
                material.EmissiveColor = SColor(0x00000000);
                material.DiffuseColor = SColor(0xFFFFFFFF);
            }
        });
    // Textures come back only after every material has been switched, because restoreTankTextures
    // resets some materials' types again.
    if (!on)
        restoreTankTextures(tank);
}

// The catalogue's textures of each part set; a camouflage from a server that names no
// pattern takes the first, as the assembly does.
void View::restoreTankTextures(const Tank& tank)
{
    irr::scene::ISceneNode* platformNode = tank.getPlatform()->getNode();
    irr::scene::ISceneNode* barrelNode =
        tank.getTurret()->getBarrel() ? tank.getTurret()->getBarrel()->getNode() : nullptr;
    irr::scene::ISceneNode* secondaryNode = tank.getSecondaryWeapon() ? tank.getSecondaryWeapon()->getNode() : nullptr;
    auto texture = [this](const irr::core::stringc& path) { return driver->getTexture(path); };
    // Example: -1 becomes a huge u32 and, like any value not below CAMOUFLAGE_COUNT, is replaced
    // by 0.
    const u32 camouflage = u32(tank.getCamouflage()) < TankWorkshop::CAMOUFLAGE_COUNT ? u32(tank.getCamouflage()) : 0;
    // Only material 0 (tracks) and material 1 (wheels) of the platform get textures; the platform
    // takes no camouflage.
    if (platformNode && platformNode->getMaterialCount() > 0)
    {
        const u32 set = u32(tank.getPlatform()->getIndex());
        // The tracks keep the plain material: their texture scrolls.
        irr::video::SMaterial& tracks = platformNode->getMaterial(0);
        tracks.setTexture(0, texture(TankWorkshop::getTracksTexturePath(set)));
        // Undoes the bump type that setTankNightVision gave every material.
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
    // Armor, turret and barrel get the camouflage pattern on layer 0 and their set's normal map on
    // layer 1.
    auto camouflaged = [&](irr::scene::ISceneNode* node, u32 set) {
        forEachMaterial(node, [&](u32, irr::video::SMaterial& material) {
            material.setTexture(0, texture(TankWorkshop::getCamouflageTexturePath(set, camouflage)));
            material.setTexture(1, texture(TankWorkshop::getNormalMapPath(set)));
        });
    };
    camouflaged(tank.getArmor()->getNode(), u32(tank.getArmor()->getIndex()));
    camouflaged(tank.getTurret()->getNode(), u32(tank.getTurret()->getIndex()));
    // The barrel is textured from the turret's set; a null barrel is skipped by forEachMaterial.
    camouflaged(barrelNode, u32(tank.getTurret()->getIndex()));
}
