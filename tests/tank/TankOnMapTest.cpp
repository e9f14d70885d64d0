/*
 * Drops a tank built by TankBuilder onto the proving-ground map inside a live World, then checks
 * that it rests on its wheels with the brakes holding and that it drives forward when both tracks
 * get the engine force. SetUp points Config at a per-process temp file before the World is made.
 * TearDown releases things in the reverse order. groundUnder casts a vertical ray through the
 * whole terrain box. frames advances the World and then its physics world by 16 ms per step.
 */
#include "TankFixture.h"

#include "core/Config.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/RigidBody.h"
#include "world/TankBuilder.h"
#include "world/World.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace
{

using irr::core::vector3df;

// A tank on the small test map's terrain, driven by the World's own wheel forces. Settings
// come from a private file so the run folder's client.ini is never touched.
class TankOnMapTest : public TankFixture
{
protected:
    void SetUp() override
    {
        TankFixture::SetUp();
        // The process id in the name keeps runs in separate processes from sharing one settings
        // file.
        settingsPath = std::filesystem::temp_directory_path() / ("tank-map-" + std::to_string(getpid()) + ".ini");
        // Set before the World is constructed, so every setting it reads comes from this temp
        // file.
        Config::setFileName(settingsPath.c_str());
        game = std::make_unique<World>(device);
        ASSERT_TRUE(
            game->getMapScene().loadMap(std::make_unique<Map>("test", "media/maps/proving_ground.map", 600, 8, false)));
        game->setActive(true);
    }

    void TearDown() override
    {
        // Released before Config is destroyed and the file removed, the reverse of SetUp's order.
        game.reset();
        Config::destroyInstance();
        std::filesystem::remove(settingsPath);
        TankFixture::TearDown();
    }

    // The terrain's height under (x, z), found as the wheels find it.
    float groundUnder(float x, float z) const
    {
        const irr::core::aabbox3df& bounds = game->getMapScene().getTerrainBounds();
        // The ray starts 10 units above and ends 10 below the terrain's bounding box, so it
        // crosses the surface wherever it lies.
        physics::RayHit hit = game->getPhysicsWorld()->rayTest(vector3df(x, bounds.MaxEdge.Y + 10.f, z),
                                                               vector3df(x, bounds.MinEdge.Y - 10.f, z), 32, 6);
        // A miss is recorded as a failure, but the function still returns hit.point.Y.
        EXPECT_TRUE(hit.hit());
        return hit.point.Y;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // In each 16 ms frame the World is updated first and the physics step runs after it.
            game->update(16.f);
            game->getPhysicsWorld()->update(16.f);
        }
    }

    std::filesystem::path settingsPath;
    std::unique_ptr<World> game;
};

TEST_F(TankOnMapTest, ATankStandsOnTheTerrainAndDrivesWhenItsTracksTurn)
{
    TankBuilder builder(smgr, game->getCollisionModels());
    builder.setPhysicsWorld(game->getPhysicsWorld());
    auto player = std::make_unique<Player>();
    player->setTank(builder.build(indices(0, 1, 2, 0, 3, 2)));
    Tank& tank = *player->getTank();
    game->addPlayer(std::move(player));

    const irr::core::aabbox3df& bounds = game->getMapScene().getTerrainBounds();
    const vector3df centre = bounds.getCenter();
    const float ground = groundUnder(centre.X, centre.Z);
    irr::core::matrix4 place;
    // Placed 1.5 units above the ground at the terrain's centre, so it falls onto the surface
    // instead of starting inside it.
    place.setTranslation(vector3df(centre.X, ground + 1.5f, centre.Z));
    tank.getBody()->setCenterOfMassTransform(place);

    frames(150); // both drives 0: the World brakes every wheel
    physics::RigidBody& body = *tank.getBody();
    // The height of the body's origin over the ground straight below it; a value between 0.5 and
    // 1.1 counts as resting on the wheels.
    const float height = body.getPosition().Y - groundUnder(body.getPosition().X, body.getPosition().Z);
    EXPECT_GT(height, 0.5f) << "on its wheels, not on its hull";
    EXPECT_LT(height, 1.1f);
    EXPECT_LT(body.getLinearVelocity().getLength(), 0.5f) << "the brakes hold it";

    const vector3df start = body.getPosition();
    for (int frame = 0; frame < 120; ++frame)
    {
        // Both tracks are given the full engine force, and this is set again before every single
        // frame.
        tank.getPlatform()->setDrive(tank.getPlatform()->getEngineForce(), tank.getPlatform()->getEngineForce());
        frames(1);
    }
    const vector3df moved = body.getPosition() - start;
    // After 120 frames of 16 ms (about 1.9 s) the tank must be more than 1 unit along +Z, with
    // sideways drift under 30% of that. For example, 2.0 forward allows at most 0.6 in X.
    EXPECT_GT(moved.Z, 1.f) << "forward is the hull's +Z";
    EXPECT_LT(std::abs(moved.X), 0.3f * moved.Z) << "both tracks pull alike";
}

} // namespace
