// The own tank brought back after a long death (streams/long_death.stream): whatever its
// body did while the tank lay dead, the respawned tank stands at rest and upright where the
// server put it.
#include "MatchReplay.h"

#include "platform/physics/RigidBody.h"
#include "world/Armor.h"
#include "world/Player.h"
#include "world/Tank.h"

#include <gtest/gtest.h>

namespace
{
constexpr irr::u32 kOwnTankKilledMs = 6300;
constexpr irr::u32 kOwnTankBackMs = 46300;
// Long enough for a tank dropped onto the ground to settle on its suspension.
constexpr irr::u32 kSettleMs = 3000;
const irr::core::vector3df kSpawn(256.f, 11.5f, 70.f);
} // namespace

class RespawnReplayTest : public MatchReplay
{
protected:
    void SetUp() override
    {
        MatchReplay::SetUp();
        load("long_death.stream");
    }

    Tank& ownTank() const { return *player(kLocalId)->getTank(); }
};

TEST_F(RespawnReplayTest, ATankBackAfterALongDeathStandsStillAndUprightOnItsSpawn)
{
    playUntil(kOwnTankKilledMs + 200);
    ASSERT_EQ(ownTank().getArmor()->getHitPoints(), 0);

    playUntil(kOwnTankBackMs + 20);
    ASSERT_GT(ownTank().getArmor()->getHitPoints(), 0);
    physics::RigidBody& body = *ownTank().getBody();
    EXPECT_LT(body.getLinearVelocity().getLength(), 1.f) << "no speed kept from the time it lay dead";
    EXPECT_LT(body.getAngularVelocity().getLength(), 0.1f);

    playUntil(kOwnTankBackMs + kSettleMs);
    irr::core::vector3df up(0.f, 1.f, 0.f);
    body.getWorldTransform().rotateVect(up);
    EXPECT_GT(up.Y, 0.995f) << "tilted: up is " << up.X << ", " << up.Y << ", " << up.Z;
    const irr::core::vector3df at = body.getPosition();
    EXPECT_LT(irr::core::vector2df(at.X - kSpawn.X, at.Z - kSpawn.Z).getLength(), 1.f)
        << "at " << at.X << ", " << at.Y << ", " << at.Z;
    EXPECT_LT(body.getLinearVelocity().getLength(), 1.f);
}
