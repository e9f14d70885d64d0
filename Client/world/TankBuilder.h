#pragma once

#include "core/TankPartIndices.h"

#include <irrString.h>
#include <irrTypes.h>

#include <memory>

namespace irr::scene
{
class IAnimatedMeshSceneNode;
class IMeshSceneNode;
class ISceneManager;
class ISceneNode;
} // namespace irr::scene

namespace physics
{
class PhysicsWorld;
class RaycastVehicle;
class RigidBody;
} // namespace physics

class Armor;
class Barrel;
class CollisionModelStore;
class ISoundController;
class Kit;
class Platform;
class Player;
class Tank;
class Turret;
class Weapon;
struct PartInfo;

// Turns the catalogue entries of a set-tank message into a complete tank: the part nodes
// mounted on each other's joints, their textures, materials and shadows, the platform's
// engine sounds, the secondary weapon with its fire sound and tracer node, the template
// nodes of projectiles and kit, and the collision body with its raycast vehicle.
//
// One builder serves one tank. Fill it (tank, physics world, sound controller, camouflage,
// antialias, level of detail), then call the steps in this order, which the mounts need:
// buildPlatform, buildArmor, buildTurret, buildBarrel, setPrimaryWeapon, setKit,
// buildSecondaryWeapon (only when the tank has one), buildCollisionBody. build() does all
// of it from the seven part indices. Each step takes the catalogue entry and a clone of
// its template and hands the clone to the tank.
//
// A model, joint or font that cannot be found leaves that piece out with a log line; the
// tank is still built from what there is. Main thread only.
class TankBuilder
{
public:
    // Nodes are made in this scene manager; the shadow and collision models come from the
    // store of its device.
    TankBuilder(irr::scene::ISceneManager* sceneManager, CollisionModelStore& collisionModels);
    virtual ~TankBuilder();
    TankBuilder(const TankBuilder&) = delete;
    TankBuilder& operator=(const TankBuilder&) = delete;

    // The tank under construction is borrowed; the caller owns it before and after.
    void setTank(Tank* value) { tank = value; }
    Tank* getTank() const { return tank; }
    void setPhysicsWorld(physics::PhysicsWorld* world) { physicsWorld = world; }
    // Without a sound controller the tank gets no sound nodes.
    void setSoundController(ISoundController* controller) { soundController = controller; }
    void setCamouflage(irr::s32 value) { camouflage = value; }
    void setAntialias(bool value) { antialias = value; }
    // On: platform, armor, turret and barrel are level-of-detail nodes.
    void setUseLevelOfDetail(bool value) { useLevelOfDetail = value; }
    bool getUseLevelOfDetail() const { return useLevelOfDetail; }

    // A new tank from the catalogue: the entries of the indices are cloned and run through
    // every step (the secondary weapon only when its entry has a part). The camouflage of
    // the indices is the tank's and the builder's.
    std::unique_ptr<Tank> build(const TankPartIndices& indices);

    void buildPlatform(const PartInfo& entry, std::unique_ptr<Platform> platform);
    void buildArmor(const PartInfo& entry, std::unique_ptr<Armor> armor);
    void buildTurret(const PartInfo& entry, std::unique_ptr<Turret> turret);
    // The barrel entry of the turret's index.
    void buildBarrel(const PartInfo& entry, std::unique_ptr<Barrel> barrel);
    void setPrimaryWeapon(const PartInfo& entry, std::unique_ptr<Weapon> weapon);
    void setKit(const PartInfo& entry, std::unique_ptr<Kit> kit);
    void buildSecondaryWeapon(const PartInfo& entry, std::unique_ptr<Weapon> weapon);
    // The tank's body and raycast vehicle in the physics world; see TankBody.
    void buildCollisionBody();
    physics::RaycastVehicle* createVehicle(irr::scene::IAnimatedMeshSceneNode* platformNode, physics::RigidBody* body);

    // A hidden animated node of the model under the scene root, named by its path and held
    // by the scene only: a level-of-detail node while level of detail is on, otherwise the
    // engine's node. Null, with a log line, when the model cannot be loaded.
    irr::scene::IAnimatedMeshSceneNode* createAnimatedLodNode(const irr::core::stringc& path);
    // A hidden plain mesh node of the model under the scene root, named by its path and
    // held by the scene only; null, with a log line, when the model cannot be loaded.
    irr::scene::IMeshSceneNode* createLodNode(const irr::core::stringc& path);

    // The floating name over another player's tank, in the player's team colour (dark red
    // without a team), one unit high and 5 above the platform. Left out, with a log line,
    // when the player has no platform node or the font cannot be loaded.
    static void createPlayerNameNode(Player& player);

private:
    // Visible, shadowed (unless it is the secondary weapon), textured with the part set's
    // camouflage or the secondary weapon's textures.
    void finishPart(irr::scene::IAnimatedMeshSceneNode* node, const PartInfo& entry, irr::u32 set,
                    bool secondaryWeapon);
    void applyTextures(irr::scene::ISceneNode* node, const irr::core::stringc& diffuse,
                       const irr::core::stringc& normalMap, irr::f32 shininess);
    void applyArmorScales(irr::scene::ISceneNode* platformNode, irr::scene::ISceneNode* armorNode, irr::s32 armorIndex);
    // Puts child at the joint of the parent and under it (see the .cpp for missing pieces).
    void mount(irr::scene::ISceneNode* child, irr::scene::ISceneNode* parent, const char* joint);
    void addPlatformSounds(const PartInfo& entry, Platform& platform, irr::scene::ISceneNode* node);
    void addFireSound(const PartInfo& entry, Weapon& weapon, irr::scene::IAnimatedMeshSceneNode* node);
    void addBulletSpray(Weapon& weapon, irr::scene::IAnimatedMeshSceneNode* node);

    irr::scene::ISceneManager* sceneManager;
    CollisionModelStore& collisionModels;
    Tank* tank = nullptr;
    physics::PhysicsWorld* physicsWorld = nullptr;
    ISoundController* soundController = nullptr;
    irr::s32 camouflage = 0;
    bool antialias = false;
    bool useLevelOfDetail = false;
};

// Builds the reduced level-of-detail meshes of every armor, platform, turret and barrel
// model into the engine's mesh cache, so that assemblies during a match find them ready.
// The match host calls it with the device's scene manager as each match starts; meshes
// and levels already in the cache are not loaded or reduced again.
void preloadTankPartMeshes(irr::scene::ISceneManager* sceneManager);
