/*
 * Assembles a Tank from catalogue indices. Each part is cloned from its TankWorkshop template,
 * given a scene node from its model, textured, and hung on a joint of the part below it; a
 * temporary TankBody then adds the collision body and vehicle. The order platform, armor, turret,
 * barrel is required, because each part mounts on the node of the one before; weapons and kit
 * follow, and the body comes last. The tank member points at the tank under construction only
 * during build, and every build step returns early without it. camouflage, useLevelOfDetail and
 * antialias steer how nodes are made and textured; soundController and physicsWorld, when set, add
 * sounds and the body.
 */
#include "world/TankBuilder.h"

#include "world/Armor.h"
#include "world/Barrel.h"
#include "world/CollisionModelStore.h"
#include "world/Kit.h"
#include "world/PartNodes.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/TankBody.h"
#include "world/TankWorkshop.h"
#include "world/Team.h"
#include "world/Turret.h"
#include "world/Weapon.h"

#include "core/EngineRef.h"
#include "core/ISoundController.h"
#include "core/Logger.h"
#include "scene/AnimatedLODSceneNode.h"
#include "scene/BulletSpraySceneNode.h"
#include "scene/SoundSceneNode.h"

#include <irrlicht.h>

using irr::core::stringc;
using irr::core::vector3df;
using irr::scene::IAnimatedMeshSceneNode;
using irr::scene::ISceneNode;

namespace
{
constexpr irr::f32 kLodReduction = 0.5f;
constexpr irr::f32 kPartShininess = 20.0f;
constexpr irr::f32 kSecondaryShininess = 10.0f;
constexpr irr::f32 kSecondaryAnimationFps = 80.0f;
// The same index TankBody treats as the low platform; here it picks the armor scales.
constexpr irr::s32 kLowPlatform = 2;
const char* const kPlayerNameFont = "./media/fonts/player_name.xml";

// The clone of an entry's template as the class the step wants; null (with a log line)
// for an entry without a part of that class.
template <class Part>
std::unique_ptr<Part> cloneEntry(const PartInfo* entry, const char* what)
{
    // A null entry, or an entry whose part is of another class, gives null through the failed
    // cast.
    const Part* part = entry ? dynamic_cast<const Part*>(entry->part.get()) : nullptr;
    if (!part)
    {
        Logger::getInstance().logf(1, "Tank assembly: no %s in the catalogue entry", what);
        return nullptr;
    }
    return clonePart(*part);
}

// The part models are skinned meshes; the bump shader needs their tangents.
void convertToTangents(irr::scene::IAnimatedMesh* mesh)
{
    // The cast is valid only because the mesh type was checked first; other mesh types are left
    // without tangents.
    if (mesh->getMeshType() == irr::scene::EAMT_SKINNED)
        static_cast<irr::scene::ISkinnedMesh*>(mesh)->convertMeshToTangents();
}

// A new level-of-detail node of the mesh under the scene root, held by the root alone as
// a node from addAnimatedMeshSceneNode is.
IAnimatedMeshSceneNode* newLevelOfDetailNode(irr::scene::ISceneManager* sceneManager, irr::scene::IAnimatedMesh* mesh)
{
    return keptByParent(new irr::scene::AnimatedLODSceneNode(
        mesh, sceneManager->getRootSceneNode(), sceneManager, kLodReduction, vector3df(0, 0, 0), vector3df(0, 0, 0),
        vector3df(1, 1, 1), TankWorkshop::getInstance()->getLodDistances()));
}

irr::scene::IAnimatedMesh* loadPartModel(irr::scene::ISceneManager* sceneManager, const stringc& path)
{
    if (!sceneManager)
    {
        Logger::getInstance().log(1, "Tank assembly without a scene: no part nodes");
        return nullptr;
    }
    // An empty path is not handed to the engine at all, but it is still logged as a missing model.
    irr::scene::IAnimatedMesh* mesh = path.empty() ? nullptr : sceneManager->getMesh(path);
    if (!mesh)
        Logger::getInstance().logf(1, "Tank part model \"%s\" could not be loaded: the part is left out", path.c_str());
    return mesh;
}

// Materials are only ever taken below the node's count: the engine answers a higher index
// with its one shared default material, which must never be written.
template <class Change>
void forEachMaterial(ISceneNode* node, Change change)
{
    // Each change is applied to every material, so for one call all materials of the node end up
    // alike.
    for (irr::u32 i = 0; i < node->getMaterialCount(); ++i)
        change(node->getMaterial(i));
}

ISceneNode* nodeOf(const TankPart* part)
{
    return part ? part->getNode() : nullptr;
}
} // namespace

TankBuilder::TankBuilder(irr::scene::ISceneManager* sceneManager, CollisionModelStore& collisionModels)
    : sceneManager(sceneManager), collisionModels(collisionModels)
{
}

TankBuilder::~TankBuilder() = default;

std::unique_ptr<Tank> TankBuilder::build(const TankPartIndices& indices)
{
    TankWorkshop* catalogue = TankWorkshop::getInstance();
    auto newTank = std::make_unique<Tank>();
    // The camouflage is kept in a member because finishPart reads it later, long after this call.
    camouflage = static_cast<irr::s32>(indices.camouflage);
    newTank->setCamouflage(camouflage);
    tank = newTank.get();

    // The platform must come first, since armor scaling and mounting read the platform node from
    // the tank.
    buildPlatform(*catalogue->getPlatform(indices.platform),
                  cloneEntry<Platform>(catalogue->getPlatform(indices.platform), "platform"));
    buildArmor(*catalogue->getArmor(indices.armor), cloneEntry<Armor>(catalogue->getArmor(indices.armor), "armor"));
    buildTurret(*catalogue->getTurret(indices.turret),
                cloneEntry<Turret>(catalogue->getTurret(indices.turret), "turret"));
    // The barrel entry is looked up by the turret index, in the same way preloadTankPartMeshes
    // walks barrels by turret count.
    buildBarrel(*catalogue->getBarrel(indices.turret),
                cloneEntry<Barrel>(catalogue->getBarrel(indices.turret), "barrel"));
    setPrimaryWeapon(*catalogue->getPrimaryWeapon(indices.primaryWeapon),
                     cloneEntry<Weapon>(catalogue->getPrimaryWeapon(indices.primaryWeapon), "primary weapon"));
    setKit(*catalogue->getKit(indices.kit), cloneEntry<Kit>(catalogue->getKit(indices.kit), "kit"));
    const PartInfo* secondary = catalogue->getSecondaryWeapon(indices.secondaryWeapon);
    // A secondary-weapon entry with no part template means the tank has none, and the step is
    // skipped without a log line.
    if (secondary->part)
        buildSecondaryWeapon(*secondary, cloneEntry<Weapon>(secondary, "secondary weapon"));
    // The body comes last because TankBody reads the platform node and the platform, armor and
    // turret indices set above.
    buildCollisionBody();
    // Once cleared, the build steps return early, and createVehicle falls back to platform index
    // 0.
    tank = nullptr;
    return newTank;
}

IAnimatedMeshSceneNode* TankBuilder::createAnimatedLodNode(const stringc& path)
{
    irr::scene::IAnimatedMesh* mesh = loadPartModel(sceneManager, path);
    if (!mesh)
        return nullptr;
    convertToTangents(mesh);
    IAnimatedMeshSceneNode* node = nullptr;
    // The level-of-detail node and the plain engine node both end up under the scene root with
    // identity transform.
    if (useLevelOfDetail)
        node = newLevelOfDetailNode(sceneManager, mesh);
    else
        node = sceneManager->addAnimatedMeshSceneNode(mesh, nullptr, -1, vector3df(0, 0, 0), vector3df(0, 0, 0),
                                                      vector3df(1, 1, 1));
    if (node)
    {
        node->setName(path);
        // Nodes start hidden, and each build step shows its own. The primary-weapon and kit nodes
        // made through createLodNode are never shown here.
        node->setVisible(false);
    }
    return node;
}

irr::scene::IMeshSceneNode* TankBuilder::createLodNode(const stringc& path)
{
    irr::scene::IAnimatedMesh* mesh = loadPartModel(sceneManager, path);
    if (!mesh)
        return nullptr;
    irr::scene::IMeshSceneNode* node =
        sceneManager->addMeshSceneNode(mesh, nullptr, -1, vector3df(0, 0, 0), vector3df(0, 0, 0), vector3df(1, 1, 1));
    if (node)
    {
        node->setName(path);
        node->setVisible(false);
    }
    return node;
}

void TankBuilder::buildPlatform(const PartInfo& entry, std::unique_ptr<Platform> platform)
{
    if (!tank || !platform)
        return;
    IAnimatedMeshSceneNode* node = createAnimatedLodNode(entry.modelPath);
    if (node)
    {
        node->setVisible(true);
        // The new node's children are cleared before the shadow volume and the mounted parts are
        // added under it.
        node->removeAll();
        node->setParent(sceneManager->getRootSceneNode());
        // The shadow volume is built from the collision model, not the visual mesh. A missing
        // collision model just means no shadow.
        if (irr::scene::IAnimatedMesh* shadow = collisionModels.load(sceneManager, entry.collisionModelPath))
            node->addShadowVolumeSceneNode(shadow, -1, true, 1000.0f);
        // The platform keeps its model's track and wheel textures; the wheels get their
        // normal map.
        if (node->getMaterialCount() > 1)
        {
            irr::video::SMaterial& wheels = node->getMaterial(1);
            wheels.setTexture(1, sceneManager->getVideoDriver()->getTexture(
                                     TankWorkshop::getWheelsNormalMapPath(irr::u32(platform->getIndex()))));
            wheels.MaterialType = irr::video::EMT_NORMAL_MAP_SOLID;
        }
        // This runs after the wheel material is set, so the wheels also get Gouraud shading and
        // antialiasing.
        forEachMaterial(node, [this](irr::video::SMaterial& material) {
            material.GouraudShading = true;
            if (antialias)
                material.AntiAliasing = irr::video::EAAM_SIMPLE;
        });
        platform->setNode(node);
    }
    // The tank takes the platform even when its model failed to load; it then has no node and gets
    // no sounds.
    tank->setPlatform(std::move(platform));
    if (node)
        addPlatformSounds(entry, *tank->getPlatform(), node);
}

void TankBuilder::addPlatformSounds(const PartInfo& entry, Platform& platform, ISceneNode* node)
{
    // Both paths are needed: path 0 is the idle sound and path 1 the move sound. With fewer than
    // two, the platform is silent.
    if (!soundController || entry.soundPaths.size() < 2)
        return;
    const char* const names[] = {"idle", "move"};
    for (size_t k = 0; k < 2; ++k)
    {
        irr::scene::SoundSceneNode* sound =
            soundController->createSoundSceneNode(entry.soundPaths[k].c_str(), node, true, true, 5.5f, 45.0f);
        if (!sound)
            continue;
        // Each sound sits one unit along the platform node's Z axis.
        sound->setPosition(vector3df(0.f, 0.f, 1.f));
        platform.addSound(sound, names[k]);
    }
}

void TankBuilder::buildArmor(const PartInfo& entry, std::unique_ptr<Armor> armor)
{
    if (!tank || !armor)
        return;
    IAnimatedMeshSceneNode* node = createAnimatedLodNode(entry.modelPath);
    if (node)
    {
        finishPart(node, entry, irr::u32(armor->getIndex()), false);
        ISceneNode* platformNode = nodeOf(tank->getPlatform());
        // Scales are applied before mounting; the armor's scale depends on the platform's scale.
        applyArmorScales(platformNode, node, armor->getIndex());
        mount(node, platformNode, "armor_mount");
        armor->setNode(node);
    }
    tank->setArmor(std::move(armor));
}

// The platform grows or shrinks to fit the armor while the armor, its child, keeps its
// own size.
void TankBuilder::applyArmorScales(ISceneNode* platformNode, ISceneNode* armorNode, irr::s32 armorIndex)
{
    if (!platformNode)
        return;
    irr::f32 platformScale = 1.0f;
    // Platform 2 under armor 0 or 1 gets 0.9, so the armor gets 1/0.9, about 1.11. Any other
    // platform under armor 2 gets 1.08, so the armor gets about 0.926. Either way the armor's size
    // in the world stays 1.
    if (tank->getPlatform()->getIndex() == kLowPlatform)
        platformScale = (armorIndex == 0 || armorIndex == 1) ? 0.9f : 1.0f;
    else if (armorIndex == 0)
        platformScale = 0.95f;
    else if (armorIndex == 1)
        platformScale = 1.01f;
    else if (armorIndex == 2)
        platformScale = 1.08f;
    platformNode->setScale(vector3df(platformScale));
    armorNode->setScale(vector3df(1.0f / platformScale));
}

void TankBuilder::buildTurret(const PartInfo& entry, std::unique_ptr<Turret> turret)
{
    if (!tank || !turret)
        return;
    IAnimatedMeshSceneNode* node = createAnimatedLodNode(entry.modelPath);
    if (node)
    {
        finishPart(node, entry, irr::u32(turret->getIndex()), false);
        // When the armor is missing, mount logs it and the turret stays at the scene root.
        mount(node, nodeOf(tank->getArmor()), "turret_mount");
        turret->setNode(node);
    }
    tank->setTurret(std::move(turret));
}

void TankBuilder::buildBarrel(const PartInfo& entry, std::unique_ptr<Barrel> barrel)
{
    if (!tank || !barrel)
        return;
    IAnimatedMeshSceneNode* node = createAnimatedLodNode(entry.modelPath);
    if (node)
    {
        finishPart(node, entry, irr::u32(barrel->getIndex()), false);
        mount(node, nodeOf(tank->getTurret()), "barrel_mount");
        barrel->setNode(node);
    }
    // The barrel belongs to the turret, not directly to the tank.
    tank->getTurret()->setBarrel(std::move(barrel));
}

void TankBuilder::setPrimaryWeapon(const PartInfo& entry, std::unique_ptr<Weapon> weapon)
{
    if (!tank || !weapon)
        return;
    irr::scene::IMeshSceneNode* node = createLodNode(entry.modelPath);
    // The model node goes to the weapon's projectile template, not to the weapon. Without a
    // template the node is attached to no part.
    if (node && weapon->getTemplate())
        weapon->getTemplate()->setNode(node);
    tank->setPrimaryWeapon(std::move(weapon));
}

void TankBuilder::setKit(const PartInfo& entry, std::unique_ptr<Kit> kit)
{
    if (!tank || !kit)
        return;
    // Checking for an empty path here avoids the missing-model log line that loadPartModel would
    // write for a kit with no model.
    if (!entry.modelPath.empty())
    {
        if (irr::scene::IMeshSceneNode* node = createLodNode(entry.modelPath))
        {
            // The kit and its template are given the same node.
            kit->setNode(node);
            if (kit->getTemplate())
                kit->getTemplate()->setNode(node);
        }
    }
    tank->setKit(std::move(kit));
}

void TankBuilder::buildSecondaryWeapon(const PartInfo& entry, std::unique_ptr<Weapon> weapon)
{
    if (!tank || !weapon)
        return;
    // The machine gun is always a plain engine node: its firing animation must play.
    const bool levelOfDetail = useLevelOfDetail;
    useLevelOfDetail = false;
    IAnimatedMeshSceneNode* node = createAnimatedLodNode(entry.modelPath);
    if (node)
    {
        node->setVisible(true);
        // The animation plays once per trigger instead of looping.
        node->setLoopMode(false);
        node->setAnimationSpeed(kSecondaryAnimationFps);
        finishPart(node, entry, irr::u32(weapon->getIndex()), true);
        mount(node, nodeOf(tank->getTurret()), "secondary_weapon_mount");
        weapon->setNode(node);
    }
    // The projectile template gets an empty node of its own, and only when a scene manager exists.
    if (Projectile* bullet = sceneManager ? weapon->getTemplate() : nullptr)
        bullet->setNode(sceneManager->addEmptySceneNode(nullptr, -1));
    // The reference is taken before the move, because the unique_ptr is empty afterwards while the
    // tank keeps the weapon.
    Weapon& placed = *weapon;
    tank->setSecondaryWeapon(std::move(weapon));
    if (node)
    {
        addBulletSpray(placed, node);
        addFireSound(entry, placed, node);
    }
    // The caller's choice is restored, so later builds use their own setting again.
    useLevelOfDetail = levelOfDetail;
}

void TankBuilder::addBulletSpray(Weapon& weapon, IAnimatedMeshSceneNode* node)
{
    // A weapon without a projectile template gives the spray range 0.
    const irr::f32 range = weapon.getTemplate() ? weapon.getTemplate()->getRange() : 0.0f;
    auto* spray = keptByParent(new irr::scene::BulletSpraySceneNode(node, sceneManager, physicsWorld, range));
    // The spray starts hidden, at the weapon_end joint of the gun node, which is its parent.
    spray->setPosition(partnodes::jointPosition(node, "weapon_end"));
    spray->setVisible(false);
}

void TankBuilder::addFireSound(const PartInfo& entry, Weapon& weapon, IAnimatedMeshSceneNode* node)
{
    if (!soundController || entry.soundPaths.empty())
        return;
    // Hanging the sound on the muzzle joint makes it follow the gun as it moves.
    ISceneNode* muzzle = node->getJointNode("weapon_end");
    if (!muzzle)
    {
        Logger::getInstance().logf(1, "Joint \"weapon_end\" not found in %s: no fire sound", node->getName());
        return;
    }
    irr::scene::SoundSceneNode* sound =
        soundController->createSoundSceneNode(entry.soundPaths[0].c_str(), muzzle, true, true, 0.5f, 55.0f);
    if (!sound)
        return;
    sound->RemoveWhenFinished = false; // it stays for the next burst
    weapon.addSound(sound, "fire");
}

void TankBuilder::finishPart(IAnimatedMeshSceneNode* node, const PartInfo& entry, irr::u32 set, bool secondaryWeapon)
{
    node->setVisible(true);
    // The secondary weapon gets neither a shadow volume nor camouflage; it uses its own texture
    // set and lower shininess.
    if (secondaryWeapon)
    {
        applyTextures(node, TankWorkshop::getSecondaryWeaponTexturePath(set),
                      TankWorkshop::getSecondaryWeaponNormalMapPath(set), kSecondaryShininess);
        return;
    }
    if (irr::scene::IAnimatedMesh* shadow = collisionModels.load(sceneManager, entry.collisionModelPath))
        node->addShadowVolumeSceneNode(shadow, -1, true, 1000.0f);
    // The camouflage index comes from a server: one that names no texture takes the first.
    const irr::u32 pattern = irr::u32(camouflage) < TankWorkshop::kCamouflageCount ? irr::u32(camouflage) : 0;
    applyTextures(node, TankWorkshop::getCamouflageTexturePath(set, pattern), TankWorkshop::getNormalMapPath(set),
                  kPartShininess);
}

void TankBuilder::applyTextures(ISceneNode* node, const stringc& diffuse, const stringc& normalMap, irr::f32 shininess)
{
    irr::video::IVideoDriver* driver = sceneManager->getVideoDriver();
    // When a texture cannot be found, the driver returns null and the material is set with that
    // null.
    irr::video::ITexture* diffuseTexture = driver->getTexture(diffuse);
    irr::video::ITexture* normalTexture = driver->getTexture(normalMap);
    forEachMaterial(node, [&](irr::video::SMaterial& material) {
        material.setTexture(0, diffuseTexture);
        material.setTexture(1, normalTexture);
        // The view later swaps this for its bump shader.
        material.MaterialType = irr::video::EMT_NORMAL_MAP_SOLID;
        material.GouraudShading = true;
        if (antialias)
            material.AntiAliasing = irr::video::EAAM_SIMPLE;
    });
    // Shininess is set on the first material only.
    if (node->getMaterialCount() > 0)
        node->getMaterial(0).Shininess = shininess;
}

// A part whose parent part is missing stays at the scene root's origin; a missing joint
// mounts it at the parent's origin. Both are logged.
void TankBuilder::mount(ISceneNode* child, ISceneNode* parent, const char* joint)
{
    if (!parent)
    {
        Logger::getInstance().logf(1, "%s has nothing to mount on (\"%s\")", child->getName(), joint);
        return;
    }
    // The position is the joint's place in the parent, so the child sits on the joint once it is
    // added under the parent.
    child->setPosition(partnodes::jointPosition(parent, joint));
    parent->addChild(child);
}

void TankBuilder::buildCollisionBody()
{
    // A tank built without a physics world or a scene simply has no body.
    if (!tank || !physicsWorld || !sceneManager)
    {
        Logger::getInstance().log(1, "Tank assembly: no tank or physics world for the collision body");
        return;
    }
    // TankBody keeps nothing beyond its three references, so a temporary one is enough. Body and
    // vehicle live on in the physics world.
    TankBody(sceneManager, collisionModels, *physicsWorld).build(*tank);
}

physics::RaycastVehicle* TankBuilder::createVehicle(IAnimatedMeshSceneNode* platformNode, physics::RigidBody* body)
{
    if (!physicsWorld || !sceneManager)
        return nullptr;
    // Outside build, tank is null, so the wheels take the sizes of platform index 0.
    const irr::s32 platformIndex = tank ? tank->getPlatform()->getIndex() : 0;
    return TankBody(sceneManager, collisionModels, *physicsWorld).createVehicle(platformNode, body, platformIndex);
}

void TankBuilder::createPlayerNameNode(Player& player)
{
    ISceneNode* platformNode = player.getTank() ? player.getTank()->getPlatform()->getNode() : nullptr;
    if (!platformNode)
    {
        Logger::getInstance().logf(1, "No tank to carry the name of %s", player.getName().c_str());
        return;
    }
    irr::scene::ISceneManager* scene = platformNode->getSceneManager();
    irr::gui::IGUIEnvironment* gui = scene->getGUIEnvironment();
    irr::gui::IGUIFont* font = gui ? gui->getFont(kPlayerNameFont) : nullptr;
    if (!font)
    {
        Logger::getInstance().logf(1, "Font %s could not be loaded: no name over the tank", kPlayerNameFont);
        return;
    }
    const irr::core::stringw text(player.getName().c_str());
    const irr::video::SColor colour =
        player.getTeam() ? player.getTeam()->getColor() : irr::video::SColor(255, 180, 0, 0);
    const irr::core::dimension2du pixels = font->getDimension(text.c_str());
    // The width is in line heights. A name 120 by 20 pixels gives a label 6 wide and 1 tall; a
    // font reporting zero height gives width 0.
    const irr::f32 width = pixels.Height > 0 ? irr::f32(pixels.Width) / irr::f32(pixels.Height) : 0.0f;
    irr::scene::IBillboardTextSceneNode* label =
        scene->addBillboardTextSceneNode(font, text.c_str(), platformNode, irr::core::dimension2df(width, 1.0f),
                                         vector3df(0.f, 5.f, 0.f), -1, colour, colour);
    player.setNameTag(label);
}

void preloadTankPartMeshes(irr::scene::ISceneManager* sceneManager)
{
    if (!sceneManager)
        return;
    TankWorkshop* catalogue = TankWorkshop::getInstance();
    std::vector<const PartInfo*> entries;
    for (irr::u32 i = 0; i < catalogue->getArmorCount(); ++i)
        entries.push_back(catalogue->getArmor(i));
    for (irr::u32 i = 0; i < catalogue->getPlatformCount(); ++i)
        entries.push_back(catalogue->getPlatform(i));
    for (irr::u32 i = 0; i < catalogue->getTurretCount(); ++i)
        entries.push_back(catalogue->getTurret(i));
    // Barrels are walked by turret count, since build looks them up by turret index.
    for (irr::u32 i = 0; i < catalogue->getTurretCount(); ++i)
        entries.push_back(catalogue->getBarrel(i));
    for (const PartInfo* entry : entries)
    {
        irr::scene::IAnimatedMesh* mesh = loadPartModel(sceneManager, entry->modelPath);
        if (!mesh)
            continue;
        convertToTangents(mesh);
        // Making the node builds the reduced levels into the mesh cache; the node itself
        // is not needed.
        newLevelOfDetailNode(sceneManager, mesh)->remove();
    }
}
