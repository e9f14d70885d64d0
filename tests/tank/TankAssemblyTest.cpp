/*
 * Checks that TankBuilder turns each catalogue choice of platform, armor, turret, secondary
 * weapon, kit and camouflage into the expected scene graph. The platform sits under the root and
 * each big part is mounted at its parent model's joint, scaled and textured by part set and
 * camouflage; a hidden projectile template, an optional machine gun with its bullet spray, and a
 * kit are added. Free helpers compare texture paths and joint positions, and expectPartGraph and
 * expectWeaponsAndKit hold the checks each test runs on the tanks it builds, with or without
 * level-of-detail nodes. Further tests cover mesh preloading, sound requests, building without a
 * sound controller, antialiasing and out-of-range camouflage.
 */
#include "TankFixture.h"

#include "platform/physics/RigidBody.h"
#include "scene/BulletSpraySceneNode.h"
#include "scene/SoundSceneNode.h"
#include "support/LogCapture.h"
#include "world/TankBuilder.h"
#include "world/TankWorkshop.h"

#include <string>

namespace
{

using irr::core::vector3df;
using irr::scene::IAnimatedMeshSceneNode;
using irr::scene::ISceneNode;

// Node type ids of the level-of-detail and bullet-spray nodes, built from four characters as
// Irrlicht does for custom types, so nodes can be told apart by getType().
const irr::scene::ESCENE_NODE_TYPE LOD_TYPE =
    static_cast<irr::scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('a', 'l', 'o', 'd'));
const irr::scene::ESCENE_NODE_TYPE SPRAY_TYPE =
    static_cast<irr::scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('b', 'l', 'l', 't'));

// True when the texture's full path ends with tail, so only the part-set tail has to be known; a
// null texture, as in an empty slot, never matches.
bool endsWith(const irr::video::ITexture* texture, const std::string& tail)
{
    if (!texture)
        return false;
    std::string name = texture->getName().getPath().c_str();
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

// Path inside a part set's folder: set 2 and "normal.png" give "tank_parts_2/normal.png".
std::string partFile(irr::u32 set, const char* file)
{
    return "tank_parts_" + std::to_string(set) + "/" + file;
}

// Unchecked static_cast to the animated-mesh interface; nothing checks the node's type first.
IAnimatedMeshSceneNode* animated(ISceneNode* node)
{
    return static_cast<IAnimatedMeshSceneNode*>(node);
}

// The child sits where the parent model's joint is, under that parent.
void expectMounted(ISceneNode* child, ISceneNode* parent, const char* joint)
{
    ASSERT_NE(child, nullptr);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(child->getParent(), parent) << joint;
    irr::scene::IBoneSceneNode* bone = animated(parent)->getJointNode(joint);
    ASSERT_NE(bone, nullptr) << joint;
    EXPECT_EQ(child->getPosition(), bone->getPosition()) << joint;
    // A match at the origin would also pass if neither node had been placed, so the joint must lie
    // somewhere else.
    EXPECT_NE(child->getPosition(), vector3df(0.f, 0.f, 0.f)) << joint << " is a real place on the model";
}

// Every material of the node must carry the set's camouflage texture in slot 0 and the set's
// normal map in slot 1, drawn normal-mapped with Gouraud shading; shininess 20 is checked on the
// first material only. Set 1 with camouflage 3 expects a path ending in
// "tank_parts_1/camouflage_3.png".
void expectCamouflaged(ISceneNode* node, irr::u32 set, irr::u32 camouflage)
{
    const std::string diffuse = partFile(set, ("camouflage_" + std::to_string(camouflage) + ".png").c_str());
    // Without a material the loop would check nothing and getMaterial(0) would have nothing to
    // return.
    ASSERT_GT(node->getMaterialCount(), 0u);
    for (irr::u32 i = 0; i < node->getMaterialCount(); ++i)
    {
        const irr::video::SMaterial& material = node->getMaterial(i);
        EXPECT_TRUE(endsWith(material.getTexture(0), diffuse)) << node->getName();
        EXPECT_TRUE(endsWith(material.getTexture(1), partFile(set, "normal.png"))) << node->getName();
        EXPECT_EQ(material.MaterialType, irr::video::EMT_NORMAL_MAP_SOLID);
        EXPECT_TRUE(material.GouraudShading);
    }
    EXPECT_FLOAT_EQ(node->getMaterial(0).Shininess, 20.f);
}

// Platform scale by (platform, armor); the armor takes the inverse.
irr::f32 expectedPlatformScale(irr::u32 platform, irr::u32 armor)
{
    // Platform 2 takes 1 under armor 2 and 0.9 under the others; platforms 0 and 1 take 0.95, 1.01
    // or 1.08 by armor index alone.
    if (platform == 2)
        return armor == 2 ? 1.f : 0.9f;
    const irr::f32 scales[] = {0.95f, 1.01f, 1.08f};
    // armor must be 0 to 2 here, the size of the table.
    return scales[armor];
}

class TankAssemblyTest : public TankFixture
{
protected:
    // Checks the four big parts: node type, visibility, reference counts, mounting, scale and
    // textures.
    void expectPartGraph(const Tank& tank, const TankPartIndices& parts, bool levelOfDetail);
    // Checks the projectile template, the secondary weapon with its spray or its absence, and the
    // kit, against the indices.
    void expectWeaponsAndKit(const Tank& tank, const TankPartIndices& parts);
};

void TankAssemblyTest::expectPartGraph(const Tank& tank, const TankPartIndices& parts, bool levelOfDetail)
{
    ISceneNode* platform = tank.getPlatform()->getNode();
    ISceneNode* armor = tank.getArmor()->getNode();
    ISceneNode* turret = tank.getTurret()->getNode();
    ISceneNode* barrel = tank.getTurret()->getBarrel()->getNode();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->getParent(), smgr->getRootSceneNode());
    // Level-of-detail builds give all four parts the custom node type; otherwise each is a plain
    // animated mesh node.
    const irr::scene::ESCENE_NODE_TYPE partType = levelOfDetail ? LOD_TYPE : irr::scene::ESNT_ANIMATED_MESH;
    for (ISceneNode* node : {platform, armor, turret, barrel})
    {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getType(), partType);
        EXPECT_TRUE(node->isVisible());
        // Part and engine parent hold it (the platform also the body that moves it); the
        // builder has let go of its own reference.
        EXPECT_EQ(node->getReferenceCount(), node == platform ? 3 : 2) << node->getName();
    }
    // The platform node is named after its catalogue model path.
    EXPECT_STREQ(platform->getName(), TankWorkshop::getInstance()->getPlatform(parts.platform)->modelPath.c_str());
    expectMounted(armor, platform, "armor_mount");
    expectMounted(turret, armor, "turret_mount");
    expectMounted(barrel, turret, "barrel_mount");

    // The platform spreads in X and Z by the scale while the armor takes the inverse in Y:
    // platform 1 with armor 2 gives 1.08, and the armor's Y scale is about 0.926.
    const irr::f32 scale = expectedPlatformScale(parts.platform, parts.armor);
    EXPECT_FLOAT_EQ(platform->getScale().X, scale);
    EXPECT_FLOAT_EQ(platform->getScale().Z, scale);
    EXPECT_FLOAT_EQ(armor->getScale().Y, 1.f / scale);

    expectCamouflaged(armor, parts.armor, parts.camouflage);
    expectCamouflaged(turret, parts.turret, parts.camouflage);
    // The barrel uses the turret's part set and the tank's camouflage.
    expectCamouflaged(barrel, parts.turret, parts.camouflage);
    // The platform keeps its model's tracks and wheels; the wheels get their normal map.
    ASSERT_EQ(platform->getMaterialCount(), 2u);
    // Material 0 holds the tracks texture and material 1 the wheels with their normal map in slot
    // 1; only the wheels' material type is checked.
    EXPECT_TRUE(endsWith(platform->getMaterial(0).getTexture(0), partFile(parts.platform, "tracks.png")));
    EXPECT_TRUE(endsWith(platform->getMaterial(1).getTexture(0), partFile(parts.platform, "wheels.png")));
    EXPECT_TRUE(endsWith(platform->getMaterial(1).getTexture(1), partFile(parts.platform, "wheels_normal.png")));
    EXPECT_EQ(platform->getMaterial(1).MaterialType, irr::video::EMT_NORMAL_MAP_SOLID);
}

void TankAssemblyTest::expectWeaponsAndKit(const Tank& tank, const TankPartIndices& parts)
{
    // The primary weapon's projectile template is a hidden static mesh named after the projectile
    // model.
    ISceneNode* shell = tank.getPrimaryWeapon()->getTemplate()->getNode();
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->isVisible());
    EXPECT_EQ(shell->getType(), irr::scene::ESNT_MESH);
    EXPECT_STREQ(shell->getName(), "./media/models/projectile.b3d");

    Weapon* secondary = tank.getSecondaryWeapon();
    // With kNoSecondaryWeapon there is no weapon object and no turret child whose name contains
    // "secondary_weapon".
    if (parts.secondaryWeapon == TankWorkshop::kNoSecondaryWeapon)
    {
        EXPECT_EQ(secondary, nullptr);
        for (ISceneNode* child : tank.getTurret()->getNode()->getChildren())
            EXPECT_EQ(std::string(child->getName()).find("secondary_weapon"), std::string::npos)
                << "no machine gun on the turret";
    }
    else
    {
        ASSERT_NE(secondary, nullptr);
        ISceneNode* gun = secondary->getNode();
        expectMounted(gun, tank.getTurret()->getNode(), "secondary_weapon_mount");
        EXPECT_EQ(gun->getType(), irr::scene::ESNT_ANIMATED_MESH) << "never a level-of-detail node";
        // Loop mode off, so the gun's animation stops after one pass at speed 80.
        EXPECT_FALSE(animated(gun)->getLoopMode());
        EXPECT_FLOAT_EQ(animated(gun)->getAnimationSpeed(), 80.f);
        const irr::u32 set = parts.secondaryWeapon;
        EXPECT_TRUE(endsWith(gun->getMaterial(0).getTexture(0), partFile(set, "secondary_weapon.png")));
        EXPECT_TRUE(endsWith(gun->getMaterial(0).getTexture(1), partFile(set, "secondary_weapon_normal.png")));
        EXPECT_FLOAT_EQ(gun->getMaterial(0).Shininess, 10.f);
        // The secondary weapon's template is an empty node, unlike the primary's mesh.
        EXPECT_EQ(secondary->getTemplate()->getNode()->getType(), irr::scene::ESNT_EMPTY);

        // Scans the gun's children by type; if several were spray nodes, the last one would be
        // checked.
        irr::scene::BulletSpraySceneNode* spray = nullptr;
        for (ISceneNode* child : gun->getChildren())
            if (child->getType() == SPRAY_TYPE)
                spray = static_cast<irr::scene::BulletSpraySceneNode*>(child);
        ASSERT_NE(spray, nullptr);
        EXPECT_FALSE(spray->isVisible());
        // Only the scene graph holds the spray; the builder has dropped its own reference.
        EXPECT_EQ(spray->getReferenceCount(), 1);
        EXPECT_EQ(spray->getPhysicsWorld(), world.get());
        // The spray reaches as far as the weapon template's range and starts at the gun's
        // weapon_end joint.
        EXPECT_FLOAT_EQ(spray->getRange(), secondary->getTemplate()->getRange());
        EXPECT_EQ(spray->getPosition(), animated(gun)->getJointNode("weapon_end")->getPosition());
    }

    // Every tank has a kit object, even for kit 0, which then has no node.
    Kit* kit = tank.getKit();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getType(), static_cast<irr::s32>(parts.kit));
    if (parts.kit == 0)
    {
        EXPECT_EQ(kit->getNode(), nullptr);
    }
    else
    {
        ASSERT_NE(kit->getNode(), nullptr);
        EXPECT_FALSE(kit->getNode()->isVisible());
        EXPECT_EQ(kit->getNode()->getType(), irr::scene::ESNT_MESH) << "kits are plain nodes";
    }
    if (parts.kit == 3)
    {
        // Kit 3 shares its node with its template.
        EXPECT_EQ(kit->getTemplate()->getNode(), kit->getNode()) << "one node for the kit and its mine";
    }
}

TEST_F(TankAssemblyTest, EveryCombinationOfPartsIsMountedOnItsJointsAndTextured)
{
    // The log must stay free of missing-file and load-failure messages across all 27 builds.
    LogCapture log;
    // Counts the builds and also drives the secondary, kit and camouflage indices: when built is 5
    // they are 5 % 4 = 1, (5 / 2) % 4 = 2 and 5 % 9 = 5.
    int built = 0;
    for (irr::u32 platform = 0; platform < 3; ++platform)
        for (irr::u32 armor = 0; armor < 3; ++armor)
            for (irr::u32 turret = 0; turret < 3; ++turret)
            {
                // Every secondary weapon, kit and camouflage comes round several times.
                const TankPartIndices parts = indices(platform, armor, turret, built % 4, (built / 2) % 4, built % 9);
                // Failures inside the helpers then report which combination was being built.
                SCOPED_TRACE("platform " + std::to_string(platform) + " armor " + std::to_string(armor) + " turret " +
                             std::to_string(turret) + " secondary " + std::to_string(parts.secondaryWeapon) + " kit " +
                             std::to_string(parts.kit));
                std::unique_ptr<Tank> tank = buildTank(parts);
                expectPartGraph(*tank, parts, false);
                expectWeaponsAndKit(*tank, parts);
                EXPECT_EQ(tank->getCamouflage(), static_cast<irr::s32>(parts.camouflage));
                EXPECT_NE(tank->getBody(), nullptr);
                ++built;
            }
    // Three platforms times three armors times three turrets.
    EXPECT_EQ(built, 27);
    EXPECT_EQ(log.text().find("not found"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("could not be loaded"), std::string::npos) << log.text();
}

TEST_F(TankAssemblyTest, LevelOfDetailTanksUseLevelOfDetailNodesForTheFourBigParts)
{
    // The reduced meshes are preloaded before any level-of-detail tank is built.
    preloadTankPartMeshes(smgr);
    for (irr::u32 set = 0; set < 3; ++set)
    {
        // Rotates the sets so each index 0 to 2 appears in every role: set 1 gives platform 1,
        // armor 2, turret 0, secondary 1, kit 3 and camouflage 1.
        const TankPartIndices parts = indices(set, (set + 1) % 3, (set + 2) % 3, set, 3, set);
        std::unique_ptr<Tank> tank = buildTank(parts, true);
        expectPartGraph(*tank, parts, true);
        expectWeaponsAndKit(*tank, parts);
    }
}

TEST_F(TankAssemblyTest, PreloadingPutsEveryReducedLevelOfTheBigPartsInTheMeshCache)
{
    preloadTankPartMeshes(smgr);
    irr::scene::IMeshCache* cache = smgr->getMeshCache();
    TankWorkshop* catalogue = TankWorkshop::getInstance();
    for (irr::u32 set = 0; set < 3; ++set)
        for (const PartInfo* entry : {catalogue->getArmor(set), catalogue->getPlatform(set), catalogue->getTurret(set),
                                      catalogue->getBarrel(set)})
        {
            // The mesh's name in the cache is the base of its level names.
            irr::scene::IAnimatedMesh* model = smgr->getMesh(entry->modelPath);
            const irr::io::path name = cache->getMeshName(model).getPath();
            for (int level = 1; level <= 4; ++level)
            {
                // Levels 1 to 4 are cached under the base name with _LOD=level and _Distance=40 *
                // (level + 1), so level 1 is at 80 and level 4 at 200.
                const irr::io::path levelName =
                    name + "_LOD=" + irr::io::path(level) + "_Distance=" + irr::io::path(40 * (level + 1));
                EXPECT_TRUE(cache->isMeshLoaded(levelName)) << levelName.c_str();
            }
        }
    // Preloading leaves no node under the scene root.
    EXPECT_EQ(smgr->getRootSceneNode()->getChildren().size(), 0u) << "the preloading nodes are gone";
}

TEST_F(TankAssemblyTest, PlatformSoundsAndTheFireSoundHangWhereTheyAreHeard)
{
    // Platform 1 with secondary 1 makes exactly three requests, in this order: the platform's idle
    // and move sounds, then the gun's shot.
    std::unique_ptr<Tank> tank = buildTank(indices(1, 0, 2, 1, 0, 0));
    ASSERT_EQ(sounds->requests.size(), 3u);
    const RecordingSoundController::Request& idle = sounds->requests[0];
    EXPECT_EQ(idle.file, "./media/sounds/tanks/platform_1/idle.wav");
    EXPECT_EQ(idle.parent, tank->getPlatform()->getNode());
    EXPECT_TRUE(idle.startSilent);
    EXPECT_TRUE(idle.loop);
    EXPECT_FLOAT_EQ(idle.minDistance, 5.5f);
    EXPECT_FLOAT_EQ(idle.maxDistance, 45.f);
    EXPECT_EQ(sounds->requests[1].file, "./media/sounds/tanks/platform_1/move.wav");

    const RecordingSoundController::Request& fire = sounds->requests[2];
    EXPECT_EQ(fire.file, "./media/sounds/tanks/secondary_weapon_1/shoot.wav");
    // The fire sound hangs on the gun's weapon_end joint, not on the gun node itself.
    EXPECT_EQ(fire.parent, animated(tank->getSecondaryWeapon()->getNode())->getJointNode("weapon_end"));
    EXPECT_FLOAT_EQ(fire.minDistance, 0.5f);
    EXPECT_FLOAT_EQ(fire.maxDistance, 55.f);

    // getSound looks the nodes up by name; the move sound sits one unit along z from the
    // platform's origin.
    auto* move = static_cast<irr::scene::SoundSceneNode*>(tank->getPlatform()->getSound("move"));
    ASSERT_NE(move, nullptr) << "the null audio backend plays the generated sounds";
    EXPECT_EQ(move->getPosition(), vector3df(0.f, 0.f, 1.f));
    ASSERT_NE(tank->getPlatform()->getSound("idle"), nullptr);
    auto* shoot = static_cast<irr::scene::SoundSceneNode*>(tank->getSecondaryWeapon()->getSound("fire"));
    ASSERT_NE(shoot, nullptr);
    EXPECT_FALSE(shoot->RemoveWhenFinished) << "the fire sound stays for the next burst";
}

TEST_F(TankAssemblyTest, WithoutASoundControllerATankIsBuiltSilent)
{
    // Built without setSoundController: no sound nodes are made, yet the secondary weapon still
    // gets its model.
    TankBuilder builder(smgr, *collisionModels);
    builder.setPhysicsWorld(world.get());
    std::unique_ptr<Tank> tank = builder.build(indices(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(tank->getPlatform()->getSound("idle"), nullptr);
    EXPECT_EQ(tank->getSecondaryWeapon()->getSound("fire"), nullptr);
    EXPECT_NE(tank->getSecondaryWeapon()->getNode(), nullptr);
}

TEST_F(TankAssemblyTest, AntialiasingIsSwitchedOnInEveryPartMaterial)
{
    TankBuilder builder(smgr, *collisionModels);
    builder.setPhysicsWorld(world.get());
    // With antialiasing on, each material of the five part nodes must use simple antialiasing;
    // secondary 2 supplies the gun node checked last.
    builder.setAntialias(true);
    std::unique_ptr<Tank> tank = builder.build(indices(2, 1, 0, 2, 0, 4));
    for (TankPart* part : std::initializer_list<TankPart*>{tank->getPlatform(), tank->getArmor(), tank->getTurret(),
                                                           tank->getTurret()->getBarrel(), tank->getSecondaryWeapon()})
        for (irr::u32 i = 0; i < part->getNode()->getMaterialCount(); ++i)
            EXPECT_EQ(part->getNode()->getMaterial(i).AntiAliasing, irr::video::EAAM_SIMPLE);
}

TEST_F(TankAssemblyTest, ACamouflageThatNamesNoTextureFallsBackToTheFirst)
{
    // Neither value names a camouflage texture, and 4000000000 lies beyond the s32 range that
    // getCamouflage returns; both fall back to camouflage 0.
    for (irr::u32 camouflage : {9u, 4000000000u})
    {
        std::unique_ptr<Tank> tank = buildTank(indices(0, 2, 1, 3, 0, camouflage));
        // Armor set 2 and turret set 1 both show camouflage_0.
        expectCamouflaged(tank->getArmor()->getNode(), 2, 0);
        expectCamouflaged(tank->getTurret()->getNode(), 1, 0);
    }
}

} // namespace
