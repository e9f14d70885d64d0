/*
 * Builds whole tanks with TankBuilder from the catalogue's set 0, swapping in copies of catalogue
 * entries whose model or sound paths are broken. Each test checks that the builder leaves the
 * missing piece out, logs why, and mounts the other parts where they can go. The recorded sound
 * requests and log lines show what was attempted. The builder holds the fixture's scene manager,
 * collision models, physics world and sound controller, so it is torn down before them.
 */
#include "TankFixture.h"

#include "platform/physics/RaycastVehicle.h"
#include "support/LogCapture.h"
#include "world/TankBuilder.h"
#include "world/TankWorkshop.h"

#include <string>

namespace
{

using irr::core::vector3df;

// A copy of a catalogue entry whose paths a test can break.
std::unique_ptr<PartInfo> copyOf(const PartInfo& entry)
{
    // Only the part, model path, collision model path and sound paths are copied; the part is
    // cloned, so the copy never shares the catalogue's object.
    auto copy = std::make_unique<PartInfo>();
    copy->part = entry.part ? entry.part->clone() : nullptr;
    copy->modelPath = entry.modelPath;
    copy->collisionModelPath = entry.collisionModelPath;
    copy->soundPaths = entry.soundPaths;
    return copy;
}

template <class Part>
std::unique_ptr<Part> cloneOf(const PartInfo& entry)
{
    // Part must be the entry's actual part type, since the cast is not checked.
    return clonePart(*static_cast<const Part*>(entry.part.get()));
}

class MissingPiecesTest : public TankFixture
{
protected:
    void SetUp() override
    {
        TankFixture::SetUp();
        builder = std::make_unique<TankBuilder>(smgr, *collisionModels);
        builder->setPhysicsWorld(world.get());
        builder->setSoundController(sounds.get());
        builder->setTank(&tank);
    }

    void TearDown() override
    {
        builder.reset();
        // The tank goes after the builder but before the fixture, while audio still exists.
        owned.reset(); // its sound nodes need the fixture's audio
        TankFixture::TearDown();
    }

    // Every step of the assembly with the catalogue's set 0, or the given entries.
    void buildAll(const PartInfo* platform = nullptr, const PartInfo* armor = nullptr,
                  const PartInfo* secondary = nullptr)
    {
        // Null arguments fall back to the catalogue's index 0; the kit is always index 3.
        TankWorkshop* catalogue = TankWorkshop::getInstance();
        platform = platform ? platform : catalogue->getPlatform(0);
        armor = armor ? armor : catalogue->getArmor(0);
        secondary = secondary ? secondary : catalogue->getSecondaryWeapon(0);
        builder->buildPlatform(*platform, cloneOf<Platform>(*platform));
        builder->buildArmor(*armor, cloneOf<Armor>(*armor));
        builder->buildTurret(*catalogue->getTurret(0), cloneOf<Turret>(*catalogue->getTurret(0)));
        builder->buildBarrel(*catalogue->getBarrel(0), cloneOf<Barrel>(*catalogue->getBarrel(0)));
        builder->setPrimaryWeapon(*catalogue->getPrimaryWeapon(0), cloneOf<Weapon>(*catalogue->getPrimaryWeapon(0)));
        builder->setKit(*catalogue->getKit(3), cloneOf<Kit>(*catalogue->getKit(3)));
        builder->buildSecondaryWeapon(*secondary, cloneOf<Weapon>(*secondary));
        // The collision body is built last, after every visual part is in place.
        builder->buildCollisionBody();
    }

    LogCapture log;
    std::unique_ptr<Tank> owned = std::make_unique<Tank>();
    // Declared after owned, so it binds to a tank that already exists.
    Tank& tank = *owned;
    std::unique_ptr<TankBuilder> builder;
};

TEST_F(MissingPiecesTest, AMissingArmorModelLeavesTheArmorOutAndTheTurretAtTheRoot)
{
    std::unique_ptr<PartInfo> armor = copyOf(*TankWorkshop::getInstance()->getArmor(1));
    armor->modelPath = "./media/models/tank_parts_1/no_such_armor.b3d";
    buildAll(nullptr, armor.get());

    EXPECT_TRUE(log.contains("\"./media/models/tank_parts_1/no_such_armor.b3d\" could not be loaded"));
    EXPECT_EQ(tank.getArmor()->getNode(), nullptr);
    // The armor part still becomes the tank's though its node was never made.
    EXPECT_EQ(tank.getArmor()->getIndex(), 1) << "the part itself is the tank's";
    // Without armor the platform keeps scale 1.
    EXPECT_EQ(tank.getPlatform()->getNode()->getScale(), vector3df(1.f, 1.f, 1.f)) << "no armor, no scale pair";
    ASSERT_NE(tank.getTurret()->getNode(), nullptr);
    EXPECT_EQ(tank.getTurret()->getNode()->getParent(), smgr->getRootSceneNode());
    EXPECT_TRUE(log.contains("has nothing to mount on"));
    EXPECT_EQ(tank.getTurret()->getBarrel()->getNode()->getParent(), tank.getTurret()->getNode());
    EXPECT_NE(tank.getBody(), nullptr) << "the collision models are still there";
}

TEST_F(MissingPiecesTest, AMissingPlatformModelGivesATankWithoutBody)
{
    std::unique_ptr<PartInfo> platform = copyOf(*TankWorkshop::getInstance()->getPlatform(0));
    platform->modelPath = "./media/models/missing_platform.b3d";
    buildAll(platform.get());

    EXPECT_EQ(tank.getPlatform()->getNode(), nullptr);
    EXPECT_EQ(tank.getArmor()->getNode()->getParent(), smgr->getRootSceneNode());
    EXPECT_EQ(tank.getBody(), nullptr);
    EXPECT_TRUE(log.contains("no collision body"));
    // The secondary weapon's fire sound is the only request when the hull is missing.
    ASSERT_EQ(sounds->requests.size(), 1u) << "no engine sounds without a hull";
    EXPECT_EQ(sounds->requests[0].file, "./media/sounds/tanks/secondary_weapon_0/shoot.wav");
}

TEST_F(MissingPiecesTest, APlatformWithoutJointsMountsTheArmorAtItsOriginAndHasNoWheels)
{
    // A one-material model without mount or wheel joints.
    std::unique_ptr<PartInfo> platform = copyOf(*TankWorkshop::getInstance()->getPlatform(0));
    // A model that lacks both the armor_mount joint and the wheel joints.
    platform->modelPath = "./media/models/mine.b3d";
    // A snapshot of the shared default material, to show the build left it unchanged.
    const irr::video::SMaterial untouched = irr::video::IdentityMaterial;
    buildAll(platform.get());

    EXPECT_TRUE(log.contains("Joint \"armor_mount\" not found in ./media/models/mine.b3d"));
    EXPECT_EQ(tank.getArmor()->getNode()->getParent(), tank.getPlatform()->getNode());
    EXPECT_EQ(tank.getArmor()->getNode()->getPosition(), vector3df(0.f, 0.f, 0.f));
    ASSERT_NE(tank.getVehicle(), nullptr);
    EXPECT_EQ(tank.getVehicle()->getNumWheels(), 0);
    // The wheel material the platform does not have was never written: the engine's one
    // shared default material is what every node gets for such an index.
    EXPECT_TRUE(irr::video::IdentityMaterial == untouched);
    EXPECT_EQ(irr::video::IdentityMaterial.getTexture(1), nullptr);
}

TEST_F(MissingPiecesTest, AGunWithoutMuzzleJointFiresFromItsOriginWithoutFireSound)
{
    // The barrel model has no "weapon_end".
    std::unique_ptr<PartInfo> gun = copyOf(*TankWorkshop::getInstance()->getSecondaryWeapon(0));
    // The barrel's model, which has no weapon_end joint, stands in as the gun's model.
    gun->modelPath = TankWorkshop::getInstance()->getBarrel(0)->modelPath;
    buildAll(nullptr, nullptr, gun.get());

    ASSERT_NE(tank.getSecondaryWeapon(), nullptr);
    irr::scene::ISceneNode* node = tank.getSecondaryWeapon()->getNode();
    ASSERT_NE(node, nullptr);
    bool sprayFound = false;
    // The spray is found among the weapon node's children by its type id.
    for (irr::scene::ISceneNode* child : node->getChildren())
        if (child->getType() == static_cast<irr::scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('b', 'l', 'l', 't')))
        {
            sprayFound = true;
            EXPECT_EQ(child->getPosition(), vector3df(0.f, 0.f, 0.f));
        }
    EXPECT_TRUE(sprayFound);
    EXPECT_EQ(tank.getSecondaryWeapon()->getSound("fire"), nullptr);
    EXPECT_TRUE(log.contains("Joint \"weapon_end\" not found"));
}

TEST_F(MissingPiecesTest, SoundsThatCannotBePlayedOrAreNotListedAreLeftOut)
{
    std::unique_ptr<PartInfo> platform = copyOf(*TankWorkshop::getInstance()->getPlatform(0));
    // Files that do not exist, so neither sound can be played.
    platform->soundPaths = {"./media/sounds/tanks/none_idle.wav", "./media/sounds/tanks/none_move.wav"};
    std::unique_ptr<PartInfo> gun = copyOf(*TankWorkshop::getInstance()->getSecondaryWeapon(0));
    gun->soundPaths.clear();
    buildAll(platform.get(), nullptr, gun.get());

    // Only the platform's two listed paths are asked for; the gun asks for nothing.
    EXPECT_EQ(sounds->requests.size(), 2u) << "a gun without a listed sound asks for none";
    EXPECT_EQ(tank.getPlatform()->getSound("idle"), nullptr);
    EXPECT_EQ(tank.getPlatform()->getSound("move"), nullptr);
    EXPECT_NE(tank.getPlatform()->getNode(), nullptr);
}

} // namespace
