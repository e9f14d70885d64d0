// The tank workshop's hangar scene: camera, lights, the preview tank's node and two copies
// of every catalogue part (the carousel's and the preview tank's).
#include "ui/menus/TankWorkshopMenu.h"

#include "core/Logger.h"
#include "world/CollisionModelStore.h"
#include "world/TankWorkshop.h"

#include <IAnimatedMeshSceneNode.h>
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
// If this model fails to load, createHangar puts an empty node in its place, so every joint lookup
// below falls back to the defaults that follow.
const char* const kHangarModel = "./media/models/hangar.b3d";
// Preview tank position used when the hangar has no "tank" joint.
const vector3df kDefaultStart(-11.f, -4.f, 18.f);
// Carousel position used when the hangar has no "tank_parts" joint; the camera aims 4 units above
// it.
const vector3df kDefaultPartsPlace(0.f, -2.f, 27.f);

// Per-category layout: the carousel node's name and ID, its offset inside the parts group, and the
// name prefix given to the preview tank's copy of each part.
struct CategoryLayout
{
    const char* nodeName;
    irr::s32 nodeId;
    vector3df position;
    const char* prefix;
};
// Indexed by category number, so the order must match the menu's category constants. The offsets
// stack the carousels upward (y 0, 3, 5, 7, 8) inside the 0.8-scaled parts group.
const CategoryLayout kCategories[TankWorkshopMenu::kCategoryCount] = {
    {"WORKSHOP_PLATFORMS", 1001, vector3df(0, 0, 0), "PLATFORM_"},
    {"WORKSHOP_ARMORS", 1002, vector3df(0, 3, 0), "ARMOR_"},
    {"WORKSHOP_TURRETS", 1003, vector3df(0, 5, 0), "TURRET_"},
    {"WORKSHOP_SECONDARY_WEAPONS", 1004, vector3df(0, 7, 0), "SECONDARY_WEAPON_"},
    {"WORKSHOP_KITS", 1005, vector3df(0, 8, 0), "KIT_"},
};

// Any category past kSecondaryWeapon falls through to the kit list, so only the five known
// categories give meaningful entries.
const PartInfo* catalogueEntry(irr::u32 category, irr::u32 index)
{
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    switch (category)
    {
    case TankWorkshopMenu::kPlatform:
        return catalogue.getPlatform(index);
    case TankWorkshopMenu::kArmor:
        return catalogue.getArmor(index);
    case TankWorkshopMenu::kTurret:
        return catalogue.getTurret(index);
    case TankWorkshopMenu::kSecondaryWeapon:
        return catalogue.getSecondaryWeapon(index);
    default:
        return catalogue.getKit(index);
    }
}

// Normal mapping needs tangents, which only the skinned meshes of the model loader can make.
// The cache hands the same mesh to both copies and to a rebuilt workshop: it is converted once.
void addTangents(irr::scene::IAnimatedMesh* mesh)
{
    // Only skinned meshes can be converted; a null or static mesh is left alone.
    if (!mesh || mesh->getMeshType() != irr::scene::EAMT_SKINNED)
        return;
    // A first buffer that already has tangent vertices marks a mesh converted earlier; a mesh with
    // no buffers goes on to conversion.
    if (mesh->getMeshBufferCount() > 0 && mesh->getMeshBuffer(0)->getVertexType() == irr::video::EVT_TANGENTS)
        return;
    static_cast<irr::scene::ISkinnedMesh*>(mesh)->convertMeshToTangents();
}

// Shared by the hangar and every part so all of them are filtered the same way.
void setFilterFlags(irr::scene::ISceneNode* node)
{
    node->setMaterialFlag(irr::video::EMF_GOURAUD_SHADING, true);
    node->setMaterialFlag(irr::video::EMF_ANISOTROPIC_FILTER, true);
    node->setMaterialFlag(irr::video::EMF_TRILINEAR_FILTER, true);
}

// For example, ("BARREL_", 3) gives "BARREL_3".
irr::core::stringc numbered(const char* prefix, irr::u32 index)
{
    return irr::core::stringc(prefix) + irr::core::stringc(index);
}

// Which entries have a model: every platform, armor and turret; a secondary weapon with a
// weapon; a kit with a part and a model.
bool hasModel(irr::u32 category, const PartInfo& entry)
{
    if (category == TankWorkshopMenu::kSecondaryWeapon)
        return entry.part != nullptr;
    if (category == TankWorkshopMenu::kKit)
        return entry.part != nullptr && !entry.modelPath.empty();
    return true;
}

// Every material normal-mapped with the two textures; material 0 gets the shininess.
void setNormalMapped(irr::scene::ISceneNode* node, irr::video::ITexture* colour, irr::video::ITexture* normal,
                     irr::f32 shininess)
{
    // Both texture layers and the type go on every material, so a multi-material mesh is
    // normal-mapped throughout.
    for (irr::u32 i = 0; i < node->getMaterialCount(); ++i)
    {
        irr::video::SMaterial& material = node->getMaterial(i);
        material.setTexture(0, colour);
        material.setTexture(1, normal);
        material.MaterialType = irr::video::EMT_NORMAL_MAP_SOLID;
    }
    setFilterFlags(node);
    // Guards meshes that have no materials at all.
    if (node->getMaterialCount() > 0)
        node->getMaterial(0).Shininess = shininess;
}

// Material 0 gets the tracks normal map and material 1 the wheels normal map; the colour textures
// from the mesh are kept. A mesh with a single material gets only the tracks map.
void setPlatformMaterials(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node, irr::u32 set)
{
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
void TankWorkshopMenu::setBodyMaterials(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node, irr::u32 set,
                                        irr::u32 camouflage)
{
    // Body parts get shininess 20; secondary weapons get 10 in setPartMaterials.
    setNormalMapped(node, driver->getTexture(TankWorkshop::getCamouflageTexturePath(set, camouflage)),
                    driver->getTexture(TankWorkshop::getNormalMapPath(set)), 20.f);
}

// Kits get only the filter flags and keep their mesh's own textures. The camouflage is read from
// the selection at the moment the node is built.
void TankWorkshopMenu::setPartMaterials(irr::u32 category, irr::u32 index, irr::scene::ISceneNode* node) const
{
    irr::video::IVideoDriver* driver = sceneManager->getVideoDriver();
    if (category == kPlatform)
        setPlatformMaterials(driver, node, index);
    else if (category == kArmor || category == kTurret)
        setBodyMaterials(driver, node, index, selection.camouflage);
    else if (category == kSecondaryWeapon)
        setNormalMapped(node, driver->getTexture(TankWorkshop::getSecondaryWeaponTexturePath(index)),
                        driver->getTexture(TankWorkshop::getSecondaryWeaponNormalMapPath(index)), 10.f);
    else
        setFilterFlags(node);
}

// The shadow comes from the collision model, grown once by the store: loading it again for
// the second copy or a rebuilt workshop never grows it further.
void TankWorkshopMenu::addShadow(irr::scene::IAnimatedMeshSceneNode* node, const irr::core::stringc& collisionPath)
{
    // Without a collision model the node gets no shadow.
    irr::scene::IAnimatedMesh* shadowMesh = CollisionModelStore::load(sceneManager.get(), collisionPath);
    if (!shadowMesh)
        return;
    // The shadow volume starts hidden.
    if (irr::scene::IShadowVolumeSceneNode* shadow = node->addShadowVolumeSceneNode(shadowMesh, -1, true, 1000.f))
        shadow->setVisible(false);
}

void TankWorkshopMenu::createCamera()
{
    // Placed at the origin looking down +Z for now; createScene moves it to the hangar's camera
    // joint and aims it, so createCamera must run first.
    camera = sceneManager->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 10), -1, true);
    if (camera)
    {
        camera->setName("WORKSHOP_CAMERA");
        camera->setFarValue(100.f);
        camera->setNearValue(1.f);
        const irr::core::dimension2du screen = sceneManager->getVideoDriver()->getScreenSize();
        // The aspect ratio comes from cameraAspect applied to the driver's current screen size.
        camera->setAspectRatio(cameraAspect(screen.Width, screen.Height));
    }
    sceneManager->setActiveCamera(camera);
    sceneManager->setAmbientLight(irr::video::SColorf(0.4f, 0.4f, 0.4f, 1.f));
    sceneManager->setShadowColor(irr::video::SColor(150, 0, 0, 0));
}

void TankWorkshopMenu::createScene()
{
    // The hangar must exist before any jointPosition call, because joints are looked up on the
    // node named "WORKSHOP_AREA".
    createHangar();
    irr::scene::ICameraSceneNode* active = sceneManager->getActiveCamera();
    // Without a "camera" joint the camera keeps the position it already has.
    if (active)
        active->setPosition(jointPosition("camera", active->getPosition()));
    // The start position also sets the preview tank's position and the fill light's position in
    // createLights.
    const vector3df start = jointPosition("tank", kDefaultStart);
    createLights(start);
    const vector3df partsPlace = jointPosition("tank_parts", kDefaultPartsPlace);
    if (active)
        active->setTarget(partsPlace + vector3df(0, 4, 0));
    // Parent of all five carousels; its scale shrinks every part to 0.8.
    partsGroup = sceneManager->addEmptySceneNode(nullptr, kPartsGroupId);
    partsGroup->setName("WORKSHOP_PARTS");
    partsGroup->setPosition(partsPlace);
    partsGroup->setScale(vector3df(0.8f, 0.8f, 0.8f));
    // Hidden holder for the second copy of each part, the copy the preview tank uses.
    partsStore = sceneManager->addEmptySceneNode(nullptr, kPartsStoreId);
    partsStore->setName("SHOW_TANK_PARTS");
    partsStore->setVisible(false);
    // Parented to the parts group, so this light moves with the carousels.
    irr::scene::ILightSceneNode* partsLight = sceneManager->addLightSceneNode(
        partsGroup, vector3df(0, 15, 0), irr::video::SColorf(0.6f, 0.6f, 0.6f, 1.f), 7.5f, -1);
    if (partsLight)
        partsLight->enableCastShadow(false);
    for (irr::u32 category = 0; category < kCategoryCount; ++category)
        createCategory(category);
    // The carousels start hidden.
    partsGroup->setVisible(false);
}

void TankWorkshopMenu::createHangar()
{
    irr::scene::IAnimatedMesh* mesh = sceneManager->getMesh(kHangarModel);
    irr::scene::ISceneNode* hangar = nullptr;
    if (mesh)
        hangar = sceneManager->addAnimatedMeshSceneNode(mesh, nullptr, -1);
    if (!hangar)
    {
        Logger::getInstance().logf(1, "Could not load the hangar %s", kHangarModel);
        // The empty node still gets the "WORKSHOP_AREA" name, but hangarNode rejects it by type,
        // so each joint position falls back to its default.
        hangar = sceneManager->addEmptySceneNode(nullptr, -1);
    }
    hangar->setMaterialFlag(irr::video::EMF_ANTI_ALIASING, true);
    setFilterFlags(hangar);
    hangar->setName("WORKSHOP_AREA");
}

void TankWorkshopMenu::createLights(const vector3df& start)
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
    // The preview tank is an empty node; its parts are attached to it elsewhere.
    irr::scene::ISceneNode* tank = sceneManager->addEmptySceneNode(nullptr, kPreviewTankId);
    tank->setName("WORKSHOP_TANK");
    tank->setPosition(start);
    // The tank yaws to face away from the end_pos joint. Example: end_pos straight along +Z from
    // start gives a horizontal angle Y of 0, so the yaw becomes 180.
    if (irr::scene::IAnimatedMeshSceneNode* hangar = hangarNode(); hangar && hangar->getJointNode("end_pos"))
    {
        const vector3df direction = jointPosition("end_pos", start) - start;
        tank->setRotation(vector3df(0, direction.getHorizontalAngle().Y + 180.f, 0));
        // Refreshes the absolute transform so the new rotation is seen before the next scene
        // update.
        tank->updateAbsolutePosition();
    }
    // The fill light sits 3 units back on X and Z from the tank at height 10. It is the only light
    // created here that casts shadows.
    const vector3df p = tank->getPosition();
    irr::scene::ILightSceneNode* fill = sceneManager->addLightSceneNode(
        nullptr, vector3df(p.X - 3.f, 10.f, p.Z - 3.f), irr::video::SColorf(0.1f, 0.1f, 0.1f, 1.f), 15.f, -1);
    if (fill)
        fill->enableCastShadow(true);
}

irr::scene::IAnimatedMeshSceneNode* TankWorkshopMenu::hangarNode() const
{
    irr::scene::ISceneNode* node = findNode("WORKSHOP_AREA");
    // The type check makes the static_cast below valid; the empty fallback node gives null.
    if (!node || node->getType() != irr::scene::ESNT_ANIMATED_MESH)
        return nullptr;
    return static_cast<irr::scene::IAnimatedMeshSceneNode*>(node);
}

vector3df TankWorkshopMenu::jointPosition(const char* joint, const vector3df& fallback) const
{
    irr::scene::IAnimatedMeshSceneNode* hangar = hangarNode();
    irr::scene::IBoneSceneNode* bone = hangar ? hangar->getJointNode(joint) : nullptr;
    if (!bone)
        return fallback;
    // Refreshes the bone so its absolute position reflects the current hangar transform.
    bone->updateAbsolutePosition();
    return bone->getAbsolutePosition();
}

void TankWorkshopMenu::createCategory(irr::u32 category)
{
    // category must be below kCategoryCount.
    const CategoryLayout& layout = kCategories[category];
    irr::scene::ISceneNode* node = sceneManager->addEmptySceneNode(partsGroup, layout.nodeId);
    node->setName(layout.nodeName);
    node->setPosition(layout.position);
    // All pass-0 copies of a category are built first, then all pass-1 copies.
    for (irr::u32 pass = 0; pass < 2; ++pass)
        for (irr::u32 index = 0; index < categoryCount(category); ++index)
            createPartNode(category, index, pass, node);
}

void TankWorkshopMenu::createPartNode(irr::u32 category, irr::u32 index, irr::u32 pass,
                                      irr::scene::ISceneNode* categoryNode)
{
    const PartInfo& entry = *catalogueEntry(category, index);
    // True for platform, armor and turret, which relies on those being categories 0 to 2.
    const bool mainPart = category <= kTurret;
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
        // Kits skip the tangent conversion because they are not normal-mapped.
        if (category != kKit)
            addTangents(mesh);
        auto* animated = sceneManager->addAnimatedMeshSceneNode(mesh, categoryNode, -1);
        node = animated;
        // Main parts get the model path name and index ID only on their carousel copy; secondary
        // weapons and kits get them in both passes.
        if (pass == 0 || !mainPart)
        {
            node->setName(entry.modelPath.c_str());
            node->setID(static_cast<irr::s32>(index));
        }
        // Animations on secondary weapons and kits play once rather than looping.
        if (!mainPart)
            animated->setLoopMode(false);
        setPartMaterials(category, index, node);
        // Only platforms, armors and turrets (and their barrels) cast shadows.
        if (mainPart)
            addShadow(animated, entry.collisionModelPath);
        if (category == kTurret)
            createBarrel(index, pass, animated);
    }
    else
    {
        // No weapon, no kit, or a model that did not load: an empty node keeps the place,
        // so that choosing the entry finds a node.
        node = sceneManager->addEmptySceneNode(categoryNode, static_cast<irr::s32>(index));
        // The model path is set as the name only when a model was expected but failed to load.
        if (hasModel(category, entry))
            node->setName(entry.modelPath.c_str());
    }
    // The second copy is renamed with the category prefix (for example "TURRET_2") and moved under
    // the hidden store.
    if (pass == 1)
    {
        node->setName(numbered(kCategories[category].prefix, index).c_str());
        node->setParent(partsStore);
    }
    // Main parts turn only on the carousel copy; secondary weapons and kits turn on any copy that
    // has a mesh. Only entry 0 turns.
    const bool turns = mainPart ? pass == 0 : mesh != nullptr;
    if (index == 0 && turns)
    {
        irr::scene::ISceneNodeAnimator* turning = sceneManager->createRotationAnimator(vector3df(0, 0.1f, 0));
        node->addAnimator(turning);
        // The node holds its own reference to the animator, so this one is released.
        turning->drop();
    }
}

irr::scene::ISceneNode* TankWorkshopMenu::createBarrel(irr::u32 index, irr::u32 pass,
                                                       irr::scene::IAnimatedMeshSceneNode* turret)
{
    // A turret's barrel shares the turret's index.
    const PartInfo& entry = *TankWorkshop::getInstance()->getBarrel(index);
    irr::scene::IAnimatedMesh* mesh = sceneManager->getMesh(entry.modelPath.c_str());
    irr::scene::ISceneNode* barrel = nullptr;
    if (mesh)
    {
        addTangents(mesh);
        // Created without a parent; addChild at the end attaches it to the turret.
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
        // Example: turret 0's barrel gets ID 10 and turret 2's gets 30.
        barrel->setID(static_cast<irr::s32>((index + 1) * 10));
    }
    else
    {
        barrel->setName(numbered("BARREL_", index).c_str());
        barrel->setParent(partsStore);
    }
    if (mesh)
    {
        // The barrel uses the same body camouflage and normal map as the armor and turret of the
        // same index.
        setBodyMaterials(sceneManager->getVideoDriver(), barrel, index, selection.camouflage);
        addShadow(static_cast<irr::scene::IAnimatedMeshSceneNode*>(barrel), entry.collisionModelPath);
    }
    // Without a "barrel_mount" joint the barrel stays at the turret's origin.
    if (irr::scene::IBoneSceneNode* mount = turret->getJointNode("barrel_mount"))
        barrel->setPosition(mount->getPosition());
    // Reparents the barrel under the turret in both passes.
    turret->addChild(barrel);
    return barrel;
}
