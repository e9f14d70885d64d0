// The tank workshop's hangar scene: camera, lights, the preview tank's node and two copies
// of every catalogue part (the carousel's and the preview tank's); the carousels that show
// the selection and the preview tank built from it.
#include "ui/menus/TankWorkshopHangar.h"

#include "core/Logger.h"
#include "core/RendererName.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "scene/SceneWalk.h"
#include "ui/menus/TankWorkshopSelection.h"
#include "world/CollisionModelStore.h"
#include "world/TankWorkshop.h"

#include <IAnimatedMeshSceneNode.h>
#include <IBillboardSceneNode.h>
#include <IBoneSceneNode.h>
#include <ICameraSceneNode.h>
#include <ILightSceneNode.h>
#include <ISceneManager.h>
#include <IShadowVolumeSceneNode.h>
#include <ISkinnedMesh.h>
#include <IVideoDriver.h>

using irr::core::vector3df;

namespace
{
const char* const kHangarModel = "./media/models/hangar.b3d";
// Where the preview tank starts when the hangar model has no "tank" joint.
const vector3df kDefaultStart(-11.f, -4.f, 18.f);
const vector3df kDefaultEnd(-11.f, -4.f, -6.f);
const char* const kHeadLightTexture = "./media/textures/particles/particlewhite.bmp";
// Where the carousels stand when the hangar model has no "tank_parts" joint.
const vector3df kDefaultPartsPlace(0.f, -2.f, 27.f);

// One carousel: the name and id of its category node, its height offset inside the parts group,
// and the name prefix of its preview copies, e.g. "ARMOR_" plus index 3 gives "ARMOR_3".
struct CategoryLayout
{
    const char* nodeName;
    irr::s32 nodeId;
    vector3df position;
    const char* prefix;
};
// Indexed by category number throughout (kCategories[category]), so the row order must follow the
// category constants of TankWorkshopSelection.
const CategoryLayout kCategories[TankWorkshopSelection::kCategoryCount] = {
    {"WORKSHOP_PLATFORMS", 1001, vector3df(0, 0, 0), "PLATFORM_"},
    {"WORKSHOP_ARMORS", 1002, vector3df(0, 3, 0), "ARMOR_"},
    {"WORKSHOP_TURRETS", 1003, vector3df(0, 5, 0), "TURRET_"},
    {"WORKSHOP_SECONDARY_WEAPONS", 1004, vector3df(0, 7, 0), "SECONDARY_WEAPON_"},
    {"WORKSHOP_KITS", 1005, vector3df(0, 8, 0), "KIT_"},
};

// The default branch also takes kKit and any category number past it.
const PartInfo* catalogueEntry(irr::u32 category, irr::u32 index)
{
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    switch (category)
    {
    case TankWorkshopSelection::kPlatform:
        return catalogue.getPlatform(index);
    case TankWorkshopSelection::kArmor:
        return catalogue.getArmor(index);
    case TankWorkshopSelection::kTurret:
        return catalogue.getTurret(index);
    case TankWorkshopSelection::kSecondaryWeapon:
        return catalogue.getSecondaryWeapon(index);
    default:
        return catalogue.getKit(index);
    }
}

// Normal mapping needs tangents, which only the skinned meshes of the model loader can make.
// The cache hands the same mesh to both copies and to a rebuilt workshop: it is converted once.
void addTangents(irr::scene::IAnimatedMesh* mesh)
{
    // Meshes that are not skinned are left alone, and a mesh whose first buffer already holds
    // tangent vertices is not converted a second time.
    if (!mesh || mesh->getMeshType() != irr::scene::EAMT_SKINNED)
        return;
    if (mesh->getMeshBufferCount() > 0 && mesh->getMeshBuffer(0)->getVertexType() == irr::video::EVT_TANGENTS)
        return;
    static_cast<irr::scene::ISkinnedMesh*>(mesh)->convertMeshToTangents();
}

// The hangar filters as the match does: anisotropically where the player asked for it and
// the renderer is not a CPU one (there a frame of the hangar took the best part of a second).
bool anisotropicWanted(irr::video::IVideoDriver* driver)
{
    // When the settings cannot be opened the setting counts as off.
    ScopedSettings settings;
    const bool wanted = settings && getValueAsBool(*settings, Setting::kAnisotropicFiltering);
    return anisotropicFilteringDrawn(driver, wanted);
}

// The anisotropic filter follows the setting at each visit of the workshop (applyFilterSetting).
void setFilterFlags(irr::scene::ISceneNode* node)
{
    node->setMaterialFlag(irr::video::EMF_GOURAUD_SHADING, true);
    node->setMaterialFlag(irr::video::EMF_TRILINEAR_FILTER, true);
}

// e.g. ("ARMOR_", 3) gives "ARMOR_3"; these names are how the preview copies are found again.
irr::core::stringc numbered(const char* prefix, irr::u32 index)
{
    return irr::core::stringc(prefix) + irr::core::stringc(index);
}

// Which entries have a model: every platform, armor and turret; a secondary weapon with a
// weapon; a kit with a part and a model.
bool hasModel(irr::u32 category, const PartInfo& entry)
{
    if (category == TankWorkshopSelection::kSecondaryWeapon)
        return entry.part != nullptr;
    if (category == TankWorkshopSelection::kKit)
        return entry.part != nullptr && !entry.modelPath.empty();
    return true;
}

// Every material normal-mapped with the two textures; material 0 gets the shininess.
void setNormalMapped(irr::scene::ISceneNode* node, irr::video::ITexture* colour, irr::video::ITexture* normal,
                     irr::f32 shininess)
{
    for (irr::u32 i = 0; i < node->getMaterialCount(); ++i)
    {
        irr::video::SMaterial& material = node->getMaterial(i);
        material.setTexture(0, colour);
        material.setTexture(1, normal);
        material.MaterialType = irr::video::EMT_NORMAL_MAP_SOLID;
    }
    setFilterFlags(node);
    // Guards an empty node, which has no material 0 to take the shininess.
    if (node->getMaterialCount() > 0)
        node->getMaterial(0).Shininess = shininess;
}

irr::scene::IAnimatedMeshSceneNode* asAnimated(irr::scene::ISceneNode* node)
{
    if (!node || node->getType() != irr::scene::ESNT_ANIMATED_MESH)
        return nullptr;
    return static_cast<irr::scene::IAnimatedMeshSceneNode*>(node);
}

// The relative place of a joint of node; the origin when node or joint is missing.
vector3df jointOf(irr::scene::ISceneNode* node, const char* joint)
{
    // Unlike jointPosition this gives the joint's place relative to its node, which is what a
    // child mounted on that node needs.
    irr::scene::IAnimatedMeshSceneNode* animated = asAnimated(node);
    irr::scene::IBoneSceneNode* bone = animated ? animated->getJointNode(joint) : nullptr;
    return bone ? bone->getPosition() : vector3df(0, 0, 0);
}

void addTurning(irr::scene::ISceneManager* manager, irr::scene::ISceneNode* node)
{
    // The created animator is owned by the EngineRef, which lets go of it at the end of this
    // function; from then on the node's own reference keeps it alive.
    const EngineRef<irr::scene::ISceneNodeAnimator> turning =
        adoptRef(manager->createRotationAnimator(vector3df(0, 0.1f, 0)));
    node->addAnimator(turning.get());
}

void setPlatformMaterials(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node, irr::u32 set)
{
    // Material 0 gets the tracks' normal map and material 1 the wheels'; the colour layer stays as
    // the model loaded it.
    const irr::core::stringc normals[2] = {TankWorkshop::getTracksNormalMapPath(set),
                                           TankWorkshop::getWheelsNormalMapPath(set)};
    for (irr::u32 i = 0; i < 2 && i < node->getMaterialCount(); ++i)
    {
        irr::video::SMaterial& material = node->getMaterial(i);
        material.setTexture(1, driver->getTexture(normals[i]));
        material.MaterialType = irr::video::EMT_NORMAL_MAP_SOLID;
    }
    setFilterFlags(node);
}
} // namespace

// Armor, turret and barrel: the set's camouflage over its normal map.
void TankWorkshopHangar::setBodyMaterials(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node, irr::u32 set,
                                          irr::u32 camouflage)
{
    setNormalMapped(node, driver->getTexture(TankWorkshop::getCamouflageTexturePath(set, camouflage)),
                    driver->getTexture(TankWorkshop::getNormalMapPath(set)), 20.f);
}

void TankWorkshopHangar::setPartMaterials(irr::u32 category, irr::u32 index, irr::scene::ISceneNode* node) const
{
    irr::video::IVideoDriver* driver = sceneManager->getVideoDriver();
    if (category == TankWorkshopSelection::kPlatform)
        setPlatformMaterials(driver, node, index);
    else if (category == TankWorkshopSelection::kArmor || category == TankWorkshopSelection::kTurret)
        setBodyMaterials(driver, node, index, selection.getParts().camouflage);
    else if (category == TankWorkshopSelection::kSecondaryWeapon)
        setNormalMapped(node, driver->getTexture(TankWorkshop::getSecondaryWeaponTexturePath(index)),
                        driver->getTexture(TankWorkshop::getSecondaryWeaponNormalMapPath(index)), 10.f);
    else
        setFilterFlags(node);
}

// The shadow comes from the collision model, grown once by the store: loading it again for
// the second copy or a rebuilt workshop never grows it further.
void TankWorkshopHangar::addShadow(irr::scene::IAnimatedMeshSceneNode* node, const irr::core::stringc& collisionPath)
{
    // A collision model that fails to load leaves the part without a shadow.
    irr::scene::IAnimatedMesh* shadowMesh = collisionModels.load(sceneManager.get(), collisionPath);
    if (!shadowMesh)
        return;
    // Created hidden, so the carousel parts cast no shadow; updatePreviewTank shows the shadow
    // volumes under the preview tank.
    if (irr::scene::IShadowVolumeSceneNode* shadow = node->addShadowVolumeSceneNode(shadowMesh, -1, true, 1000.f))
        shadow->setVisible(false);
}

TankWorkshopHangar::TankWorkshopHangar(EngineRef<irr::scene::ISceneManager> manager,
                                       CollisionModelStore& collisionModels, const TankWorkshopSelection& chosen)
    : selection(chosen), collisionModels(collisionModels), sceneManager(std::move(manager))
{
    // The camera comes first because createScene moves and aims the active camera.
    createCamera();
    createScene();
}

// The scene (and with it every node) goes with the reference.
TankWorkshopHangar::~TankWorkshopHangar() = default;

irr::scene::ISceneNode* TankWorkshopHangar::findNode(const char* name, irr::scene::ISceneNode* start) const
{
    return sceneManager->getSceneNodeFromName(name, start);
}

vector3df TankWorkshopHangar::startPosition() const
{
    return jointPosition("tank", kDefaultStart);
}

vector3df TankWorkshopHangar::endPosition() const
{
    return jointPosition("end_pos", kDefaultEnd);
}

irr::f32 TankWorkshopHangar::cameraAspect(irr::u32 width, irr::u32 height)
{
    // Clamps the aspect to between 4:3 and 16:9, e.g. 1920x1080 stays 1.78, 2560x1080 (2.37)
    // becomes 1.78 and 1280x1024 (1.25) becomes 1.33; a zero height gives 4:3 rather than a
    // division by zero.
    const irr::f32 narrowest = 4.f / 3.f;
    const irr::f32 widest = 16.f / 9.f;
    if (height == 0)
        return narrowest;
    const irr::f32 aspect = static_cast<irr::f32>(width) / static_cast<irr::f32>(height);
    return aspect < narrowest ? narrowest : (aspect > widest ? widest : aspect);
}

void TankWorkshopHangar::previewScales(irr::u32 platform, irr::u32 armor, irr::f32& platformScale, irr::f32& armorScale)
{
    // Only armors 0 to 2 change the scale: on platforms other than 2 the armor picks 0.95, 1.01 or
    // 1.08; on platform 2 armors 0 and 1 give 0.9 and armor 2 keeps 1. The armor, a child of the
    // platform, gets the reciprocal so its own size is unchanged, e.g. platform 0 with armor 1
    // gives 1.01 and about 0.990.
    platformScale = 1.f;
    if (armor <= 2)
    {
        const irr::f32 byArmor[3] = {0.95f, 1.01f, 1.08f};
        if (platform != 2)
            platformScale = byArmor[armor];
        else if (armor < 2)
            platformScale = 0.9f;
    }
    armorScale = 1.f / platformScale;
}

void TankWorkshopHangar::createCamera()
{
    // The camera starts at the origin looking along +Z; createScene replaces its place and target
    // with the hangar's joints.
    camera = sceneManager->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 10), -1, true);
    if (camera)
    {
        camera->setName("WORKSHOP_CAMERA");
        camera->setFarValue(100.f);
        camera->setNearValue(1.f);
        const irr::core::dimension2du screen = sceneManager->getVideoDriver()->getScreenSize();
        camera->setAspectRatio(cameraAspect(screen.Width, screen.Height));
    }
    // Set even when the camera could not be made.
    sceneManager->setActiveCamera(camera);
    sceneManager->setAmbientLight(irr::video::SColorf(0.4f, 0.4f, 0.4f, 1.f));
    sceneManager->setShadowColor(irr::video::SColor(150, 0, 0, 0));
}

void TankWorkshopHangar::createScene()
{
    // The hangar must exist before any jointPosition call, since every joint is read from it;
    // without a "camera" joint the camera keeps its current place.
    createHangar();
    irr::scene::ICameraSceneNode* active = sceneManager->getActiveCamera();
    if (active)
        active->setPosition(jointPosition("camera", active->getPosition()));
    createLights(startPosition());
    const vector3df partsPlace = jointPosition("tank_parts", kDefaultPartsPlace);
    // The camera looks 4 units above the parts' place.
    if (active)
        active->setTarget(partsPlace + vector3df(0, 4, 0));
    // The parts group is scaled to 0.8 and hidden at the end of this method; the store stays
    // hidden, so every copy parked under it is hidden too.
    partsGroup = sceneManager->addEmptySceneNode(nullptr, kPartsGroupId);
    partsGroup->setName("WORKSHOP_PARTS");
    partsGroup->setPosition(partsPlace);
    partsGroup->setScale(vector3df(0.8f, 0.8f, 0.8f));
    partsStore = sceneManager->addEmptySceneNode(nullptr, kPartsStoreId);
    partsStore->setName("SHOW_TANK_PARTS");
    partsStore->setVisible(false);
    irr::scene::ILightSceneNode* partsLight = sceneManager->addLightSceneNode(
        partsGroup, vector3df(0, 15, 0), irr::video::SColorf(0.6f, 0.6f, 0.6f, 1.f), 7.5f, -1);
    if (partsLight)
        partsLight->enableCastShadow(false);
    // Runs after the store exists, because the second pass of each category moves its nodes into
    // the store.
    for (irr::u32 category = 0; category < TankWorkshopSelection::kCategoryCount; ++category)
        createCategory(category);
    partsGroup->setVisible(false);
}

void TankWorkshopHangar::createHangar()
{
    // A hangar that fails to load is replaced by an empty node with the same name; hangarNode then
    // finds no animated mesh, so every joint position falls back to its default.
    irr::scene::IAnimatedMesh* mesh = sceneManager->getMesh(kHangarModel);
    irr::scene::ISceneNode* hangar = nullptr;
    if (mesh)
        hangar = sceneManager->addAnimatedMeshSceneNode(mesh, nullptr, -1);
    if (!hangar)
    {
        Logger::getInstance().logf(1, "Could not load the hangar %s", kHangarModel);
        hangar = sceneManager->addEmptySceneNode(nullptr, -1);
    }
    hangar->setMaterialFlag(irr::video::EMF_ANTI_ALIASING, true);
    setFilterFlags(hangar);
    hangar->setName("WORKSHOP_AREA");
}

void TankWorkshopHangar::createLights(const vector3df& start)
{
    irr::scene::ILightSceneNode* sun = sceneManager->addLightSceneNode(
        nullptr, vector3df(0, 20, 0), irr::video::SColorf(0.8f, 0.78f, 0.78f, 1.f), 10.f, -1);
    if (sun)
    {
        sun->setLightType(irr::video::ELT_DIRECTIONAL);
        sun->setRotation(vector3df(170, 0, 0));
        sun->enableCastShadow(false);
        sun->setRadius(20.f);
        sun->setName("light1");
    }
    irr::scene::ISceneNode* tank = sceneManager->addEmptySceneNode(nullptr, kPreviewTankId);
    tank->setName("WORKSHOP_TANK");
    tank->setPosition(start);
    // Faces the tank along the line to the "end_pos" joint: a joint 24 units straight down -Z from
    // the start has a horizontal angle of 180, plus 180 gives 360, i.e. no turn.
    if (irr::scene::IAnimatedMeshSceneNode* hangar = hangarNode(); hangar && hangar->getJointNode("end_pos"))
    {
        const vector3df direction = jointPosition("end_pos", start) - start;
        tank->setRotation(vector3df(0, direction.getHorizontalAngle().Y + 180.f, 0));
        tank->updateAbsolutePosition();
    }
    // The fill light sits 3 units off the tank along -X and -Z at height 10 and is the only light
    // here that casts shadows.
    const vector3df p = tank->getPosition();
    irr::scene::ILightSceneNode* fill = sceneManager->addLightSceneNode(
        nullptr, vector3df(p.X - 3.f, 10.f, p.Z - 3.f), irr::video::SColorf(0.1f, 0.1f, 0.1f, 1.f), 15.f, -1);
    if (fill)
        fill->enableCastShadow(true);
}

irr::scene::IAnimatedMeshSceneNode* TankWorkshopHangar::hangarNode() const
{
    irr::scene::ISceneNode* node = findNode("WORKSHOP_AREA");
    if (!node || node->getType() != irr::scene::ESNT_ANIMATED_MESH)
        return nullptr;
    return static_cast<irr::scene::IAnimatedMeshSceneNode*>(node);
}

// Gives the joint's place in world space; the bone's absolute position is refreshed first, since
// it may not yet be current before the scene has been drawn.
vector3df TankWorkshopHangar::jointPosition(const char* joint, const vector3df& fallback) const
{
    irr::scene::IAnimatedMeshSceneNode* hangar = hangarNode();
    irr::scene::IBoneSceneNode* bone = hangar ? hangar->getJointNode(joint) : nullptr;
    if (!bone)
        return fallback;
    bone->updateAbsolutePosition();
    return bone->getAbsolutePosition();
}

void TankWorkshopHangar::createCategory(irr::u32 category)
{
    const CategoryLayout& layout = kCategories[category];
    irr::scene::ISceneNode* node = sceneManager->addEmptySceneNode(partsGroup, layout.nodeId);
    node->setName(layout.nodeName);
    node->setPosition(layout.position);
    // Pass 0 makes every carousel node of the category and pass 1 the preview copies, so all
    // carousel nodes come before any copy.
    for (irr::u32 pass = 0; pass < 2; ++pass)
        for (irr::u32 index = 0; index < TankWorkshopSelection::categoryCount(category); ++index)
            createPartNode(category, index, pass, node);
}

void TankWorkshopHangar::createPartNode(irr::u32 category, irr::u32 index, irr::u32 pass,
                                        irr::scene::ISceneNode* categoryNode)
{
    const PartInfo& entry = *catalogueEntry(category, index);
    // With the category order of kCategories these are platform, armor and turret, the parts that
    // get shadows and barrels.
    const bool mainPart = category <= TankWorkshopSelection::kTurret;
    irr::scene::IAnimatedMesh* mesh = nullptr;
    irr::scene::ISceneNode* node = nullptr;
    if (hasModel(category, entry))
    {
        mesh = sceneManager->getMesh(entry.modelPath.c_str());
        if (!mesh)
            Logger::getInstance().logf(1, "Could not load the part model %s", entry.modelPath.c_str());
    }
    if (mesh)
    {
        if (category != TankWorkshopSelection::kKit)
            addTangents(mesh);
        auto* animated = sceneManager->addAnimatedMeshSceneNode(mesh, categoryNode, -1);
        node = animated;
        // Carousel nodes are named by model path and given the entry index as id, which
        // showSelected searches for under the category node; preview copies of main parts keep id
        // -1 and are found by name only.
        if (pass == 0 || !mainPart)
        {
            node->setName(entry.modelPath.c_str());
            node->setID(static_cast<irr::s32>(index));
        }
        // Secondary weapons and kits play their animation once instead of looping.
        if (!mainPart)
            animated->setLoopMode(false);
        setPartMaterials(category, index, node);
        if (mainPart)
            addShadow(animated, entry.collisionModelPath);
        if (category == TankWorkshopSelection::kTurret)
            createBarrel(index, pass, animated);
    }
    else
    {
        // No weapon, no kit, or a model that did not load: an empty node keeps the place,
        // so that choosing the entry finds a node.
        node = sceneManager->addEmptySceneNode(categoryNode, static_cast<irr::s32>(index));
        if (hasModel(category, entry))
            node->setName(entry.modelPath.c_str());
    }
    // Every second-pass node, loaded or empty, is renamed to prefix plus index and parked in the
    // hidden store, where mountPreviewParts looks for it.
    if (pass == 1)
    {
        node->setName(numbered(kCategories[category].prefix, index).c_str());
        node->setParent(partsStore);
    }
    // Only entry 0 turns from the start: the carousel node of a main part, or any node of the
    // other categories that has a mesh, in either pass.
    const bool turns = mainPart ? pass == 0 : mesh != nullptr;
    if (index == 0 && turns)
        addTurning(sceneManager.get(), node);
}

irr::scene::ISceneNode* TankWorkshopHangar::createBarrel(irr::u32 index, irr::u32 pass,
                                                         irr::scene::IAnimatedMeshSceneNode* turret)
{
    const PartInfo& entry = *TankWorkshop::getInstance()->getBarrel(index);
    irr::scene::IAnimatedMesh* mesh = sceneManager->getMesh(entry.modelPath.c_str());
    irr::scene::ISceneNode* barrel = nullptr;
    if (mesh)
    {
        addTangents(mesh);
        // The barrel gets no parent here because it is always added to the turret at the end of
        // this method.
        barrel = sceneManager->addAnimatedMeshSceneNode(mesh, nullptr, -1);
    }
    else
    {
        Logger::getInstance().logf(1, "Could not load the part model %s", entry.modelPath.c_str());
        barrel = sceneManager->addEmptySceneNode(nullptr, -1);
    }
    if (pass == 0)
    {
        barrel->setName(entry.modelPath.c_str());
        // The id is (index + 1) * 10, e.g. turret 2's barrel gets 30, and is looked up under its
        // turret by showSelected and repaintCamouflage.
        barrel->setID(static_cast<irr::s32>((index + 1) * 10));
    }
    else
    {
        barrel->setName(numbered("BARREL_", index).c_str());
        // The turret re-parents the barrel straight after, so the copy reaches the store only
        // together with its turret copy.
        barrel->setParent(partsStore);
    }
    if (mesh)
    {
        setBodyMaterials(sceneManager->getVideoDriver(), barrel, index, selection.getParts().camouflage);
        // The cast holds only in this branch, where the barrel was made from a mesh.
        addShadow(static_cast<irr::scene::IAnimatedMeshSceneNode*>(barrel), entry.collisionModelPath);
    }
    // The barrel is placed at the turret's mount joint in the turret's own space; without the
    // joint it stays at the turret's origin.
    if (irr::scene::IBoneSceneNode* mount = turret->getJointNode("barrel_mount"))
        barrel->setPosition(mount->getPosition());
    turret->addChild(barrel);
    return barrel;
}

// Every mesh of the scene: the hangar, the carousels' parts and the preview tank's copies,
// whether shown or stored.
void TankWorkshopHangar::applyFilterSetting()
{
    const bool anisotropic = anisotropicWanted(sceneManager->getVideoDriver());
    irr::core::array<irr::scene::ISceneNode*> nodes;
    // Walks the whole scene from the root; only mesh and animated mesh nodes take the flag, so
    // lights, cameras and empty nodes are left as they are.
    irr::scene::collectNodesOfType(sceneManager->getRootSceneNode(), irr::scene::ESNT_ANY, nodes);
    for (irr::u32 i = 0; i < nodes.size(); ++i)
    {
        const irr::scene::ESCENE_NODE_TYPE type = nodes[i]->getType();
        if (type == irr::scene::ESNT_ANIMATED_MESH || type == irr::scene::ESNT_MESH)
            nodes[i]->setMaterialFlag(irr::video::EMF_ANISOTROPIC_FILTER, anisotropic);
    }
}

void TankWorkshopHangar::setPartsVisible(bool visible)
{
    if (partsGroup)
        partsGroup->setVisible(visible);
}

// Replaces only texture layer 0 of every material with the current camouflage of the given set,
// leaving the normal map layer untouched; a null node is ignored.
void TankWorkshopHangar::paintCamouflage(irr::scene::ISceneNode* node, irr::u32 set) const
{
    if (!node)
        return;
    irr::video::ITexture* texture = sceneManager->getVideoDriver()->getTexture(
        TankWorkshop::getCamouflageTexturePath(set, selection.getParts().camouflage));
    for (irr::u32 i = 0; i < node->getMaterialCount(); ++i)
        node->getMaterial(i).setTexture(0, texture);
}

void TankWorkshopHangar::repaintCamouflage()
{
    const TankPartIndices& parts = selection.getParts();
    // The armor is searched by its index as id under the armors' category node, so this repaints
    // the carousel node; the preview copies are repainted when updatePreviewTank remounts them.
    paintCamouflage(sceneManager->getSceneNodeFromId(static_cast<irr::s32>(parts.armor),
                                                     findNode(kCategories[TankWorkshopSelection::kArmor].nodeName)),
                    parts.armor);
    irr::scene::ISceneNode* turrets = findNode(kCategories[TankWorkshopSelection::kTurret].nodeName);
    irr::scene::ISceneNode* turret =
        turrets ? sceneManager->getSceneNodeFromId(static_cast<irr::s32>(parts.turret), turrets) : nullptr;
    paintCamouflage(turret, parts.turret);
    // The barrel is found under the turret by its (turret + 1) * 10 id.
    paintCamouflage(sceneManager->getSceneNodeFromId(static_cast<irr::s32>((parts.turret + 1) * 10), turret),
                    parts.turret);
    updatePreviewTank();
}

void TankWorkshopHangar::hideCarousels()
{
    for (const CategoryLayout& layout : kCategories)
    {
        irr::scene::ISceneNode* category = findNode(layout.nodeName);
        if (!category)
            continue;
        for (irr::scene::ISceneNode* child : category->getChildren())
        {
            // Removing the animators here means only the node showSelected marks as current turns
            // afterwards.
            child->removeAnimators();
            child->setVisible(false);
        }
    }
}

bool TankWorkshopHangar::showSelected(irr::u32 carousel, bool current)
{
    irr::scene::ISceneNode* categoryNode = findNode(kCategories[carousel].nodeName);
    const irr::u32 index = selection.selectedIndex(carousel);
    // Returns false when the category node or the selected entry's node cannot be found.
    irr::scene::ISceneNode* node =
        categoryNode ? sceneManager->getSceneNodeFromId(static_cast<irr::s32>(index), categoryNode) : nullptr;
    if (!node)
        return false;
    node->setVisible(true);
    const irr::f32 count = static_cast<irr::f32>(TankWorkshopSelection::categoryCount(carousel));
    // Turns the whole carousel by an equal share per entry, e.g. with 4 entries index 3 turns it
    // 270 degrees.
    categoryNode->setRotation(vector3df(0, (360.f / count) * static_cast<irr::f32>(index), 0));
    if (carousel == TankWorkshopSelection::kArmor)
        paintCamouflage(node, index);
    if (carousel == TankWorkshopSelection::kTurret)
    {
        paintCamouflage(node, index);
        irr::scene::ISceneNode* barrel =
            sceneManager->getSceneNodeFromId(static_cast<irr::s32>((index + 1) * 10), node);
        // A turret whose barrel cannot be found returns false, but the turret stays shown and
        // painted.
        if (!barrel)
            return false;
        paintCamouflage(barrel, index);
    }
    if (current)
        addTurning(sceneManager.get(), node);
    return true;
}

void TankWorkshopHangar::updatePreviewTank()
{
    irr::scene::ISceneNode* tank = previewTank();
    if (!tank || !partsStore)
        return;
    irr::core::array<irr::scene::ISceneNode*> mounted;
    // Every animated mesh under the tank, however deep, is moved back to the store first, so the
    // copies of the previous selection are no longer mounted before the current ones are.
    sceneManager->getSceneNodesFromType(irr::scene::ESNT_ANIMATED_MESH, mounted, tank);
    for (irr::u32 i = 0; i < mounted.size(); ++i)
        mounted[i]->setParent(partsStore);
    // The tank's world place is refreshed before the parts are hung on it.
    tank->updateAbsolutePosition();
    mountPreviewParts(tank);
    irr::core::array<irr::scene::ISceneNode*> shadows;
    sceneManager->getSceneNodesFromType(irr::scene::ESNT_SHADOW_VOLUME, shadows, tank);
    for (irr::u32 i = 0; i < shadows.size(); ++i)
        shadows[i]->setVisible(true);
}

// Platform on the tank node, armor on the platform, turret on the armor, barrel and
// secondary weapon on the turret, each at its mount joint. A copy that is missing leaves
// the parts above it unmounted.
void TankWorkshopHangar::mountPreviewParts(irr::scene::ISceneNode* tank)
{
    const TankPartIndices& parts = selection.getParts();
    // The copies are looked up by name inside the store, where they sit after the detaching done
    // by updatePreviewTank.
    irr::scene::ISceneNode* platform = findNode(numbered("PLATFORM_", parts.platform).c_str(), partsStore);
    irr::scene::ISceneNode* armor = findNode(numbered("ARMOR_", parts.armor).c_str(), partsStore);
    irr::scene::ISceneNode* turret = findNode(numbered("TURRET_", parts.turret).c_str(), partsStore);
    if (!platform || !armor || !turret)
        return;
    platform->setVisible(true);
    // The platform is turned half round on the tank node.
    platform->setRotation(vector3df(0, 180, 0));
    platform->setPosition(vector3df(0, 0, 0));
    tank->addChild(platform);

    armor->setVisible(true);
    armor->setRotation(vector3df(0, 0, 0));
    armor->setPosition(jointOf(platform, "armor_mount"));
    paintCamouflage(armor, parts.armor);
    platform->addChild(armor);
    // Head light sprites from an earlier addHeadLights hang from the armor's joints; removing them
    // keeps a remount from adding a second set.
    irr::core::array<irr::scene::ISceneNode*> sprites;
    sceneManager->getSceneNodesFromType(irr::scene::ESNT_BILLBOARD, sprites, armor);
    for (irr::u32 i = 0; i < sprites.size(); ++i)
        sprites[i]->remove();

    turret->setVisible(true);
    turret->setRotation(vector3df(0, 0, 0));
    turret->setPosition(jointOf(armor, "turret_mount"));
    paintCamouflage(turret, parts.turret);
    // Searched in the whole scene, since the barrel copy hangs under its turret copy rather than
    // directly under the store; it is pitched by -15 degrees.
    if (irr::scene::ISceneNode* barrel = findNode(numbered("BARREL_", parts.turret).c_str()))
    {
        barrel->setVisible(true);
        barrel->setRotation(vector3df(-15, 0, 0));
        barrel->setParent(turret);
        paintCamouflage(barrel, parts.turret);
    }
    const irr::core::stringc weaponName = numbered("SECONDARY_WEAPON_", parts.secondaryWeapon);
    if (irr::scene::ISceneNode* weapon = findNode(weaponName.c_str(), partsStore))
    {
        weapon->setVisible(true);
        weapon->setRotation(vector3df(0, 0, 0));
        weapon->setPosition(vector3df(0, 0, 0));
        irr::scene::IAnimatedMeshSceneNode* animatedTurret = asAnimated(turret);
        // Without a turret mesh or a "secondary_weapon_mount" joint the weapon stays at the
        // turret's origin.
        if (irr::scene::IBoneSceneNode* mount =
                animatedTurret ? animatedTurret->getJointNode("secondary_weapon_mount") : nullptr)
        {
            mount->updateAbsolutePosition();
            weapon->setPosition(mount->getPosition());
        }
        turret->addChild(weapon);
    }
    // Added only when the turret has none, so repeated remounts do not stack turning animators.
    if (turret->getAnimators().empty())
        addTurning(sceneManager.get(), turret);
    armor->addChild(turret);

    irr::f32 platformScale = 1.f;
    irr::f32 armorScale = 1.f;
    previewScales(parts.platform, parts.armor, platformScale, armorScale);
    platform->setScale(vector3df(platformScale));
    armor->setScale(vector3df(armorScale));
}

void TankWorkshopHangar::addHeadLights()
{
    irr::scene::ISceneNode* tank = previewTank();
    const irr::core::stringc armorName = numbered("ARMOR_", selection.getParts().armor);
    // Finds the armor copy by name under the tank, so this only does anything once
    // updatePreviewTank has mounted the parts.
    irr::scene::IAnimatedMeshSceneNode* armor = asAnimated(tank ? findNode(armorName.c_str(), tank) : nullptr);
    if (!armor)
        return;
    const char* joints[2] = {"left_light", "right_light"};
    const char* names[2] = {"left_front_light_sprite", "right_front_light_sprite"};
    irr::video::ITexture* light = sceneManager->getVideoDriver()->getTexture(kHeadLightTexture);
    for (int side = 0; side < 2; ++side)
    {
        irr::scene::IBoneSceneNode* joint = armor->getJointNode(joints[side]);
        if (!joint)
            continue;
        // Each sprite, 0.8 by 0.55, hangs from its light joint, unlit and drawn with additive
        // transparency; a side whose joint is missing gets no sprite.
        irr::scene::IBillboardSceneNode* sprite = sceneManager->addBillboardSceneNode(
            joint, irr::core::dimension2df(0.8f, 0.55f), irr::core::vector3df(0, 0, 0), -1);
        if (!sprite)
            continue;
        sprite->setMaterialFlag(irr::video::EMF_LIGHTING, false);
        sprite->setMaterialType(irr::video::EMT_TRANSPARENT_ADD_COLOR);
        sprite->setMaterialTexture(0, light);
        sprite->setName(names[side]);
    }
}
