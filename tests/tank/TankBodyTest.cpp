/*
 * Checks the physics side of a built tank: the rigid body on the platform node with its name,
 * collision filter, damping and mass, and the raycast vehicle whose wheels come from the platform
 * model's wheel joints. Further tests show that the collision mesh combined from the three parts'
 * models is cached by their indices and reused by later tanks, that each part's collision model is
 * grown by one percent only once even when tanks share it, and how the platform's collision scale
 * depends on platform and armor.
 */
#include "TankFixture.h"

#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"
#include "support/LogCapture.h"
#include "world/TankBody.h"
#include "world/TankWorkshop.h"

#include <string>

namespace
{

using irr::core::vector3df;

class TankBodyTest : public TankFixture
{
};

TEST_F(TankBodyTest, TheBodyCarriesThePlatformWithTheTanksPhysicalValues)
{
    std::unique_ptr<Tank> tank = buildTank(indices(1, 2, 0));
    physics::RigidBody* body = tank->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getNode(), tank->getPlatform()->getNode());
    EXPECT_EQ(body->getName(), "TANK_RigidBody");
    EXPECT_EQ(world->getCollisionObjectByName("TANK_RigidBody"), body);
    EXPECT_EQ(body->getCollisionGroup(), 16);
    EXPECT_EQ(body->getCollisionMask(), 1502);
    EXPECT_EQ(body->getActivationState(), 4);
    EXPECT_FLOAT_EQ(body->getFriction(), 7.f);
    EXPECT_FLOAT_EQ(body->getBulletBody()->getLinearDamping(), 0.45f);
    EXPECT_FLOAT_EQ(body->getBulletBody()->getAngularDamping(), 0.45f);
    // An inverse mass of 1/3000 means a mass of 3000.
    EXPECT_FLOAT_EQ(body->getBulletBody()->getInvMass(), 1.f / 3000.f);
    ASSERT_NE(tank->getVehicle(), nullptr);
    EXPECT_EQ(body->getVehicle(), tank->getVehicle());
    // The combined collision mesh is cached under the platform, armor and turret digits:
    // indices(1, 2, 0) gives "collision_mesh_120".
    EXPECT_TRUE(smgr->getMeshCache()->isMeshLoaded("collision_mesh_120"));
}

TEST_F(TankBodyTest, WheelsHangFromTheWheelJointsWithTheTanksTuning)
{
    for (irr::u32 platform = 0; platform < 3; ++platform)
    {
        SCOPED_TRACE("platform " + std::to_string(platform));
        std::unique_ptr<Tank> tank = buildTank(indices(platform, 1, 1));
        physics::RaycastVehicle* vehicle = tank->getVehicle();
        ASSERT_NE(vehicle, nullptr);
        auto* node = static_cast<irr::scene::IAnimatedMeshSceneNode*>(tank->getPlatform()->getNode());

        // Walk the joints in order: each wheel joint gives one wheel, "?_Wheel1" a forward-
        // tilted one first.
        int wheel = 0;
        // Walks every joint in order; only names with 'W' as their third character are wheel
        // joints, and shorter names are skipped.
        for (irr::u32 j = 0; j < node->getJointCount(); ++j)
        {
            const std::string name = node->getJointNode(j)->getName();
            if (name.size() < 3 || name[2] != 'W')
                continue;
            const vector3df joint = node->getJointNode(j)->getPosition();
            // An eight-character name ending in '1' is tilted and yields two wheels, the first
            // pointing along z and the copy not, so the wheel index runs ahead of the joint index.
            const bool tilted = name.size() == 8 && name[7] == '1';
            for (int copy = 0; copy < (tilted ? 2 : 1); ++copy, ++wheel)
            {
                const btWheelInfo* info = vehicle->getWheelInfo(wheel);
                ASSERT_NE(info, nullptr) << name;
                EXPECT_FLOAT_EQ(info->m_chassisConnectionPointCS.x(), joint.X) << name;
                EXPECT_FLOAT_EQ(info->m_chassisConnectionPointCS.z(), joint.Z) << name;
                // A name starting with 'L' gives an axle x of 0.5, any other -0.5.
                EXPECT_FLOAT_EQ(info->m_wheelAxleCS.x(), name[0] == 'L' ? 0.5f : -0.5f) << name;
                EXPECT_FLOAT_EQ(info->m_wheelDirectionCS.z(), tilted && copy == 0 ? 1.f : 0.f) << name;
                EXPECT_FLOAT_EQ(info->m_wheelDirectionCS.y(), -1.f);
                // Platform 2 has a shorter suspension rest length and smaller wheels than
                // platforms 0 and 1.
                EXPECT_FLOAT_EQ(info->m_suspensionRestLength1, platform == 2 ? 0.55f : 0.8f);
                EXPECT_FLOAT_EQ(info->m_wheelsRadius, platform == 2 ? 0.4f : 0.5f);
                EXPECT_FALSE(info->m_bIsFrontWheel);
                EXPECT_FLOAT_EQ(info->m_suspensionStiffness, 10000.f);
                EXPECT_FLOAT_EQ(info->m_wheelsDampingRelaxation, 10000.5f);
                EXPECT_FLOAT_EQ(info->m_wheelsDampingCompression, 10000.5f);
                EXPECT_FLOAT_EQ(info->m_frictionSlip, 0.8f);
                EXPECT_FLOAT_EQ(info->m_rollInfluence, 0.1f);
                EXPECT_FLOAT_EQ(info->m_maxSuspensionTravelCm, 15.f);
                EXPECT_FLOAT_EQ(info->m_maxSuspensionForce, 6000.f) << "Bullet's default stays";
            }
        }
        // At least 12 wheels, and the vehicle holds exactly as many as the joints yielded.
        EXPECT_GE(wheel, 12) << "both tracks carry wheels";
        EXPECT_EQ(vehicle->getNumWheels(), wheel);
        EXPECT_TRUE(vehicle->getRaycaster().isFilterEnabled());
        EXPECT_EQ(vehicle->getRaycaster().getCollisionFilterGroup(), 32);
        // Mask 6 is groups 2 and 4 together, the scenery and terrain groups the drive test lets
        // the rays see.
        EXPECT_EQ(vehicle->getRaycaster().getCollisionFilterMask(), 6);
    }
}

TEST_F(TankBodyTest, ASecondTankOfTheSameThreePartsTakesTheCachedCollisionMesh)
{
    LogCapture log;
    // The first build of parts 2, 1, 0 batches the three models and stores the result as
    // collision_mesh_210.
    std::unique_ptr<Tank> first = buildTank(indices(2, 1, 0));
    EXPECT_TRUE(log.contains("Batching meshes.."));
    EXPECT_TRUE(log.contains("Added collision mesh to cache"));
    EXPECT_FALSE(log.contains("Loaded collision mesh from cache"));
    irr::scene::IAnimatedMesh* cached = smgr->getMeshCache()->getMeshByName("collision_mesh_210");
    ASSERT_NE(cached, nullptr);

    // The same three parts with another secondary, kit and camouflage reuse that mesh, though the
    // second tank still gets its own body.
    std::unique_ptr<Tank> second = buildTank(indices(2, 1, 0, 0, 3, 5));
    EXPECT_TRUE(log.contains("Loaded collision mesh from cache"));
    EXPECT_EQ(smgr->getMeshCache()->getMeshByName("collision_mesh_210"), cached);
    EXPECT_NE(second->getBody(), first->getBody());
}

TEST_F(TankBodyTest, CollisionModelsAreGrownByOnePercentOnlyOnce)
{
    const irr::core::stringc path = TankWorkshop::getInstance()->getTurret(1)->collisionModelPath;
    // A separate null device loads the model fresh, giving the ungrown bounds to compare with.
    irr::IrrlichtDevice* other = createNullDevice();
    const irr::core::aabbox3df original = other->getSceneManager()->getMesh(path)->getBoundingBox();
    other->drop();

    // Both tanks use turret 1; the bounds must show one growth, e.g. MaxEdge.X 2.0 becomes 2.02,
    // not 2.0402.
    std::unique_ptr<Tank> first = buildTank(indices(0, 0, 1));
    std::unique_ptr<Tank> second = buildTank(indices(1, 1, 1));
    const irr::core::aabbox3df grown = smgr->getMesh(path)->getBoundingBox();
    EXPECT_NEAR(grown.MaxEdge.X, original.MaxEdge.X * 1.01f, 1e-4f);
    EXPECT_NEAR(grown.MinEdge.Y, original.MinEdge.Y * 1.01f, 1e-4f);
    EXPECT_NEAR(grown.MaxEdge.Z, original.MaxEdge.Z * 1.01f, 1e-4f);
}

TEST_F(TankBodyTest, ThePlatformsCollisionModelShrinksUnderLighterArmor)
{
    struct Case
    {
        irr::s32 platform;
        irr::s32 armor;
        irr::f32 scale;
    };
    // Armor 0 shrinks each listed platform to 0.95 and armor 2 keeps 1; under armor 1, platform 2
    // takes 0.95 and platform 1 keeps 1.
    const Case cases[] = {{0, 0, 0.95f}, {2, 1, 0.95f}, {1, 0, 0.95f}, {1, 1, 1.f}, {0, 2, 1.f}, {2, 2, 1.f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TankBody::platformCollisionScale(c.platform, c.armor), c.scale) << c.platform << " " << c.armor;

    // Platform 1 under armor 0 is scaled by 0.95, so the batched mesh's minimum Z must be the
    // platform model's times 0.95.
    std::unique_ptr<Tank> shrunk = buildTank(indices(1, 0, 0));
    const irr::core::aabbox3df platformModel =
        smgr->getMesh(TankWorkshop::getInstance()->getPlatform(1)->collisionModelPath)->getBoundingBox();
    const irr::core::aabbox3df batched = smgr->getMeshCache()->getMeshByName("collision_mesh_100")->getBoundingBox();
    EXPECT_NEAR(batched.MinEdge.Z, platformModel.MinEdge.Z * 0.95f, 1e-3f) << "the hull's rear end";
}

} // namespace
