/*
 * Checks how a World and a MatchEntities store built over it own and release their contents: the
 * defaults a new World starts with, the player list and the local player it keeps, what clear()
 * and replacing the physics world drop, and the id, bound and give-way rules of the projectile,
 * land mine and power-up lists. Bodies leave a physics world only at the next
 * updateCollisionObjects(), so several tests take body and scene-node counts and flush that queue
 * before comparing. Tanks come from makeStandInTank, with or without a physics world. Each test
 * builds its own World on the fixture's device and scene manager.
 */
#include "StandInTank.h"

#include "platform/physics/PhysicsWorld.h"
#include "support/NullDeviceFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace
{

using irr::core::vector3df;

// Adds factories for unlisted players and shells; the test owns each one until it hands the
// unique_ptr to the World or the store, which then returns a raw pointer, or nullptr when refused.
class WorldLifecycle : public NullDeviceFixture
{
protected:
    // Only the id is set, so lookups by id can tell these players apart.
    std::unique_ptr<Player> namedPlayer(irr::s32 id)
    {
        auto player = std::make_unique<Player>();
        player->setId(id);
        return player;
    }

    // A projectile whose node is a cube mesh: what a fired shell looks like to the World.
    std::unique_ptr<Projectile> shell(irr::s32 id, irr::f32 speed = 100.f)
    {
        // Starts at (0, 10, 0) heading along +z; the store gives the body direction times speed as
        // its velocity, so speed 250 gives (0, 0, 250) in a test below.
        auto projectile =
            std::make_unique<Projectile>(1.f, 10, vector3df(0, 10, 0), vector3df(0, 0, 1), speed, 5.f, 1000.f);
        // The index is the id by which the store lists and finds the shell.
        projectile->setIndex(id);
        // Parented to the scene root (nullptr parent), so the root's child count rises by one per
        // shell and falls when a shell's node goes.
        projectile->setNode(smgr->addCubeSceneNode(0.5f, nullptr, -1, vector3df(0, 10, 0)));
        return projectile;
    }
};

TEST_F(WorldLifecycle, StartsWithOwnPlayerPhysicsAndDefaultBoundsButNoMatch)
{
    // A fresh World already has a local player, a physics world and a game, but no map, and it is
    // inactive; the local player is not in the list until added.
    World world(device);
    ASSERT_NE(world.getLocalPlayer(), nullptr);
    EXPECT_TRUE(world.getPlayers().empty());
    ASSERT_NE(world.getPhysicsWorld(), nullptr);
    EXPECT_NE(world.getGame(), nullptr);
    EXPECT_EQ(world.getMap(), nullptr);
    EXPECT_FALSE(world.isActive());
    // Without a map the terrain bounds are the box from -1 to 1 on each axis, and a collision
    // selector exists anyway.
    EXPECT_EQ(world.getMapScene().getTerrainBounds(), irr::core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_NE(world.getMapScene().getCollisionSelector(), nullptr);
    // Constructing the World also set the scene manager's shadow colour and ambient light.
    EXPECT_EQ(smgr->getShadowColor(), irr::video::SColor(150, 0, 0, 0));
    EXPECT_FLOAT_EQ(smgr->getAmbientLight().r, 0.4f);
}

TEST_F(WorldLifecycle, LocalPlayerIsListedOnceAndNeverDeletedByRemoval)
{
    World world(device);
    // Adding the local player twice still lists it once, so with the remote player the size is 2.
    world.addLocalPlayer();
    world.addLocalPlayer();
    Player* other = world.addPlayer(namedPlayer(7));
    ASSERT_EQ(world.getPlayers().size(), 2u);
    EXPECT_EQ(world.getPlayer(7), other);
    EXPECT_EQ(world.getPlayer(99), nullptr);

    // Removing the local player only unlists it: the World still holds it, so getLocalPlayer stays
    // non-null.
    EXPECT_TRUE(world.removePlayer(world.getLocalPlayer()));
    EXPECT_NE(world.getLocalPlayer(), nullptr);
    EXPECT_FALSE(world.removePlayer(world.getLocalPlayer())); // not listed any more
    EXPECT_TRUE(world.removePlayer(other));
    EXPECT_TRUE(world.getPlayers().empty());
}

TEST_F(WorldLifecycle, ClearKeepsOnlyTheLocalPlayerWithoutTankAndDropsPhysics)
{
    World world(device);
    // Built over the World, so clear() and physics replacement on the World also empty or prune
    // this store.
    MatchEntities entities(world); // a running match's store
    world.setActive(true);
    world.addLocalPlayer();
    world.getLocalPlayer()->setId(3);
    world.getLocalPlayer()->setTank(makeStandInTank(smgr, world.getPhysicsWorld()));
    // A kill recorded now must be gone after clear(), so the local player's stats are reset, not
    // kept.
    world.getLocalPlayer()->getStats()->addKill(5);
    Team* team = world.addTeam(std::make_unique<Team>());
    team->addPlayer(world.addPlayer(namedPlayer(8)));
    entities.addProjectile(shell(1));
    entities.addLandMine(std::make_unique<LandMine>());
    entities.addPowerUp(std::make_unique<PowerUp>(PowerUp::REPAIR, L"Repair", 10.f));
    // A map and a spawn position are set so that clear() is seen dropping both.
    world.setMap(std::make_unique<Map>("m", "m.map", 600, 8, false));
    world.getMapScene().addSpawnPosition({vector3df(1, 2, 3), 1});

    world.clear();

    EXPECT_TRUE(world.getPlayers().empty());
    EXPECT_EQ(world.getLocalPlayer()->getId(), 3);
    EXPECT_EQ(world.getLocalPlayer()->getTank(), nullptr);
    EXPECT_TRUE(world.getLocalPlayer()->getStats()->getKillTimes().empty());
    EXPECT_TRUE(world.getTeams().empty());
    EXPECT_TRUE(entities.getProjectiles().empty());
    EXPECT_TRUE(entities.getLandMines().empty());
    EXPECT_TRUE(entities.getPowerUps().empty());
    EXPECT_EQ(world.getMap(), nullptr);
    EXPECT_TRUE(world.getMapScene().getSpawnPositions().empty());
    // clear() leaves no physics world, while the active flag set above survives.
    EXPECT_EQ(world.getPhysicsWorld(), nullptr);
    EXPECT_TRUE(world.isActive());

    // A new physics world has to be made and set before anything can get a body again.
    world.setPhysicsWorld(world.makePhysicsWorld());
    EXPECT_NE(world.getPhysicsWorld(), nullptr);
}

TEST_F(WorldLifecycle, ProjectileGetsAContactlessFallingBodyAlongItsDirection)
{
    World world(device);
    MatchEntities entities(world); // a running match's store
    Projectile* projectile = entities.addProjectile(shell(4, 250.f));
    physics::RigidBody* body = projectile->getBody();
    ASSERT_NE(body, nullptr);
    // Collision flags and gravity are expected at exactly these values for a projectile body.
    EXPECT_EQ(body->getCollisionFlags(), 4);
    EXPECT_EQ(body->getLinearVelocity(), vector3df(0, 0, 250.f));
    EXPECT_FLOAT_EQ(float(body->getBulletBody()->getGravity().y()), -20.f);
    EXPECT_EQ(entities.getProjectile(4), projectile);

    LandMine* mine = entities.addLandMine(std::make_unique<LandMine>());
    // Land mines are listed without any body.
    EXPECT_EQ(mine->getBody(), nullptr);
}

TEST_F(WorldLifecycle, AnIdIsListedOnceAndRemovalKeepsOrder)
{
    World world(device);
    MatchEntities entities(world); // a running match's store
    Projectile* first = entities.addProjectile(shell(5));
    Projectile* middle = entities.addProjectile(shell(6));
    Projectile* last = entities.addProjectile(shell(7));
    // Body count before the duplicate, so the refused add is shown to build no body either.
    const int bodies = world.getPhysicsWorld()->getNumCollisionObjects();
    // admitProjectile only reports what an add would do; here id 5 is already listed.
    EXPECT_EQ(entities.admitProjectile(5), MatchEntities::Admission::IdListed);
    EXPECT_EQ(entities.addProjectile(shell(5)), nullptr) << "a second shell 5 is not listed";
    EXPECT_EQ(world.getPhysicsWorld()->getNumCollisionObjects(), bodies) << "nor given a body";
    EXPECT_EQ(entities.getProjectile(5), first);
    EXPECT_EQ(entities.getProjectile(42), nullptr);

    // Removal erases the entry and keeps the others in their order: middle, then last.
    ASSERT_TRUE(entities.removeProjectile(first));
    EXPECT_EQ(entities.getProjectile(5), nullptr);
    ASSERT_EQ(entities.getProjectiles().size(), 2u);
    EXPECT_EQ(entities.getProjectiles()[0].get(), middle);
    EXPECT_EQ(entities.getProjectiles()[1].get(), last);
    // Once removed, id 5 is admitted again and gets a new shell.
    EXPECT_NE(entities.addProjectile(shell(5)), nullptr) << "once gone, its id may come again";

    auto power = std::make_unique<PowerUp>(PowerUp::REPAIR, L"Repair", 10.f);
    power->setId(9);
    PowerUp* crate = entities.addPowerUp(std::move(power));
    EXPECT_EQ(entities.getPowerUp(9), crate);
    // Power-ups are found by setId rather than setIndex, and their removal frees the id the same
    // way.
    EXPECT_TRUE(entities.removePowerUp(crate));
    EXPECT_EQ(entities.getPowerUp(9), nullptr);
}

// Each list takes new ids up to its bound and none past it, whoever adds them.
TEST_F(WorldLifecycle, EachListRefusesAnEntityPastItsBound)
{
    World world(device);
    MatchEntities entities(world); // a running match's store
    for (irr::s32 id = 1; id <= static_cast<irr::s32>(MatchEntities::kMaxLandMines); ++id)
    {
        auto mine = std::make_unique<LandMine>();
        mine->setIndex(id);
        ASSERT_NE(entities.addLandMine(std::move(mine)), nullptr) << id;
    }
    for (irr::s32 id = 1; id <= static_cast<irr::s32>(MatchEntities::kMaxPowerUps); ++id)
    {
        auto crate = std::make_unique<PowerUp>(PowerUp::REPAIR, L"Repair", 10.f);
        crate->setId(id);
        ASSERT_NE(entities.addPowerUp(std::move(crate)), nullptr) << id;
    }
    // An id far above those used to fill the lists, so ListFull comes from the bound, not from a
    // duplicate.
    const irr::s32 next = 100000;
    EXPECT_EQ(entities.admitLandMine(next), MatchEntities::Admission::ListFull);
    EXPECT_EQ(entities.admitPowerUp(next), MatchEntities::Admission::ListFull);
    // The projectile list is empty here, and past its bound it admits by giving way (next test),
    // so it reports Admitted.
    EXPECT_EQ(entities.admitProjectile(next), MatchEntities::Admission::Admitted);
    auto mine = std::make_unique<LandMine>();
    mine->setIndex(next);
    // Adds refused by a full list return nullptr and leave its size at the bound.
    EXPECT_EQ(entities.addLandMine(std::move(mine)), nullptr);
    auto crate = std::make_unique<PowerUp>(PowerUp::REPAIR, L"Repair", 10.f);
    crate->setId(next);
    EXPECT_EQ(entities.addPowerUp(std::move(crate)), nullptr);
    EXPECT_EQ(entities.getLandMines().size(), MatchEntities::kMaxLandMines);
    EXPECT_EQ(entities.getPowerUps().size(), MatchEntities::kMaxPowerUps);
}

// Past its bound the newest shell is listed all the same: the oldest gives way, its node
// and body go, and it stays found by its id (for its delete) until it is removed.
TEST_F(WorldLifecycle, TheOldestShellGivesWayToTheNewest)
{
    World world(device);
    MatchEntities entities(world); // a running match's store
    physics::PhysicsWorld* physics = world.getPhysicsWorld();
    const irr::s32 bound = static_cast<irr::s32>(MatchEntities::kMaxProjectiles);
    for (irr::s32 id = 1; id <= bound; ++id)
        ASSERT_NE(entities.addProjectile(shell(id)), nullptr) << id;
    // Counts before the newest shell: one body and node arrive with it and the oldest shell's
    // leave, so after the flush both counts match again.
    const int bodies = physics->getNumCollisionObjects();
    const irr::u32 nodes = smgr->getRootSceneNode()->getChildren().size();
    Player* owner = world.addPlayer(namedPlayer(2));
    // The owner is set on the shell about to give way, to show it is kept.
    entities.getProjectile(1)->setOwner(owner);

    // At the bound admission still says Admitted, unlike the land mine and power-up lists.
    EXPECT_EQ(entities.admitProjectile(bound + 1), MatchEntities::Admission::Admitted);
    Projectile* newest = entities.addProjectile(shell(bound + 1));
    ASSERT_NE(newest, nullptr);
    ASSERT_EQ(entities.getProjectiles().size(), MatchEntities::kMaxProjectiles);
    // Id 1 left the list, so id 2 is now the oldest at the front and the newest is at the back.
    EXPECT_EQ(entities.getProjectiles().front()->getIndex(), 2);
    EXPECT_EQ(entities.getProjectiles().back().get(), newest);
    // The shell that gave way is off the list but still found by id 1, with no node and no body.
    Projectile* gaveWay = entities.getProjectile(1);
    ASSERT_NE(gaveWay, nullptr) << "found for its delete";
    EXPECT_EQ(gaveWay->getNode(), nullptr);
    EXPECT_EQ(gaveWay->getBody(), nullptr);
    EXPECT_EQ(gaveWay->getOwner(), owner);
    // Its body's removal was only queued; this flush takes it out of the physics world.
    physics->updateCollisionObjects();
    EXPECT_EQ(physics->getNumCollisionObjects(), bodies);
    EXPECT_EQ(smgr->getRootSceneNode()->getChildren().size(), nodes);

    // Removing a given-way shell returns true once and frees its id; a second try finds nothing.
    EXPECT_TRUE(entities.removeProjectile(gaveWay)); // its delete
    EXPECT_EQ(entities.getProjectile(1), nullptr);
    EXPECT_FALSE(entities.removeProjectile(gaveWay));
}

// Those that gave way are bounded too, go with their owner, and one whose id comes again
// is over: the new shell is the one its id names.
TEST_F(WorldLifecycle, TheShellsThatGaveWayAreBoundedAndForgottenWhenOver)
{
    World world(device);
    MatchEntities entities(world); // a running match's store
    Player* leaving = world.addPlayer(namedPlayer(2));
    const irr::s32 listed = static_cast<irr::s32>(MatchEntities::kMaxProjectiles);
    const irr::s32 kept = static_cast<irr::s32>(MatchEntities::kMaxGivenWayProjectiles);
    // Worked example: with a bound of 4 and 3 kept, last is 9; ids 6 to 9 are listed, 1 to 5 gave
    // way, and only the newest three of those (3, 4, 5) are kept, so 1 and 2 are forgotten.
    const irr::s32 last = listed + kept + 2; // ids 1 and 2 gave way first and are forgotten
    for (irr::s32 id = 1; id <= last; ++id)
        ASSERT_NE(entities.addProjectile(shell(id)), nullptr) << id;
    EXPECT_EQ(entities.getProjectiles().size(), MatchEntities::kMaxProjectiles);
    EXPECT_EQ(entities.getProjectile(1), nullptr);
    EXPECT_EQ(entities.getProjectile(2), nullptr);
    // The oldest and the newest kept ids; both are still found, without a node.
    for (irr::s32 id : {3, last - listed})
    {
        ASSERT_NE(entities.getProjectile(id), nullptr) << id;
        EXPECT_EQ(entities.getProjectile(id)->getNode(), nullptr) << id;
    }

    // Id 3 is still kept as given way, yet a new shell 3 is admitted and replaces it as the one
    // the id finds.
    Projectile* again = entities.addProjectile(shell(3));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(entities.getProjectile(3), again);
    EXPECT_NE(again->getNode(), nullptr);

    // Id 4 is a kept given-way shell; removeExplosivesOf drops such shells of the owner too, while
    // id 5, whose owner was never set, stays.
    entities.getProjectile(4)->setOwner(leaving);
    entities.removeExplosivesOf(leaving);
    EXPECT_EQ(entities.getProjectile(4), nullptr);
    EXPECT_NE(entities.getProjectile(5), nullptr);
}

// The World deletes only what it owns: a projectile that was never listed stays with its
// owner, whose unique_ptr remains valid.
TEST_F(WorldLifecycle, RemovingAnUnlistedProjectileLeavesItToItsOwner)
{
    World world(device);
    MatchEntities entities(world); // a running match's store
    std::unique_ptr<Projectile> unlisted = shell(1);
    // For a shell not in the store removeProjectile returns false and deletes nothing, so the
    // test's unique_ptr is still usable.
    EXPECT_FALSE(entities.removeProjectile(unlisted.get()));
    EXPECT_EQ(unlisted->getIndex(), 1);
}

TEST_F(WorldLifecycle, RemovedProjectileBodyLeavesAtTheNextCollisionUpdate)
{
    World world(device);
    MatchEntities entities(world); // a running match's store
    physics::PhysicsWorld* physics = world.getPhysicsWorld();
    Projectile* projectile = entities.addProjectile(shell(1));
    const int bodies = physics->getNumCollisionObjects();
    // Removal deletes the shell but only queues its body, so the count is unchanged until the
    // flush.
    entities.removeProjectile(projectile);
    EXPECT_EQ(physics->getNumCollisionObjects(), bodies);
    physics->updateCollisionObjects();
    EXPECT_EQ(physics->getNumCollisionObjects(), bodies - 1);
}

TEST_F(WorldLifecycle, ExplosivesOfALeavingPlayerGo)
{
    World world(device);
    MatchEntities entities(world); // a running match's store
    Player* leaving = world.addPlayer(namedPlayer(2));
    Player* staying = world.addPlayer(namedPlayer(3));
    // Only the leaving player's shell and land mine must go; the staying player's shell remains.
    entities.addProjectile(shell(1))->setOwner(leaving);
    entities.addProjectile(shell(2))->setOwner(staying);
    entities.addLandMine(std::make_unique<LandMine>())->setOwner(leaving);
    entities.removeExplosivesOf(leaving);
    ASSERT_EQ(entities.getProjectiles().size(), 1u);
    EXPECT_EQ(entities.getProjectiles()[0]->getOwner(), staying);
    EXPECT_TRUE(entities.getLandMines().empty());
}

// A set-tank that arrives before the first map status builds the tank in the World's first
// physics world; the map status then replaces that world. Nothing may keep a body of it.
TEST_F(WorldLifecycle, ReplacingPhysicsDeletesTanksAndShellsWithBodiesOfTheOldWorld)
{
    World world(device);
    MatchEntities entities(world); // a running match's store
    world.addLocalPlayer();
    Player* remote = world.addPlayer(namedPlayer(4));
    // The local tank has a body in the World's current physics world; the remote tank has none.
    world.getLocalPlayer()->setTank(makeStandInTank(smgr, world.getPhysicsWorld()));
    remote->setTank(makeStandInTank(smgr, nullptr)); // not built into physics yet
    entities.addProjectile(shell(1));
    entities.addLandMine(std::make_unique<LandMine>());

    // Replacing the physics world deletes the local tank and the projectile, which hold bodies of
    // the old world, and keeps the bodiless remote tank and the land mine.
    world.setPhysicsWorld(world.makePhysicsWorld());

    EXPECT_EQ(world.getLocalPlayer()->getTank(), nullptr);
    EXPECT_NE(remote->getTank(), nullptr);
    EXPECT_TRUE(entities.getProjectiles().empty());
    EXPECT_EQ(entities.getLandMines().size(), 1u);
    // A frame of the World and of the new physics world afterwards must run without touching
    // anything from the old world.
    world.setActive(true);
    world.update(16.f);
    world.getPhysicsWorld()->update(16.f);
}

// Tanks held outside the World (a wreck, a workshop preview) must also survive the end of
// their physics world: they see no body instead of a dangling one.
TEST_F(WorldLifecycle, TankOutlivingItsPhysicsWorldSeesNoBody)
{
    auto physics = std::make_unique<physics::PhysicsWorld>(device);
    std::unique_ptr<Tank> tank = makeStandInTank(smgr, physics.get());
    ASSERT_NE(tank->getVehicle(), nullptr);
    // The physics world ends while the tank lives; from then on the tank reports no body and no
    // vehicle.
    physics.reset();
    EXPECT_EQ(tank->getBody(), nullptr);
    EXPECT_EQ(tank->getVehicle(), nullptr);
    // Both reset() and the destructor must cope with a tank that has lost its physics world.
    tank->reset();
    tank.reset(); // its destructor has no body left to queue
}

TEST_F(WorldLifecycle, DestroyedTankQueuesItsBodyForTheNextUpdate)
{
    physics::PhysicsWorld physics(device);
    std::unique_ptr<Tank> tank = makeStandInTank(smgr, &physics);
    physics::RigidBody* body = tank->getBody();
    // Destroying the tank only queues its body: the physics world holds it until
    // updateCollisionObjects().
    tank.reset();
    EXPECT_TRUE(physics.holds(body));
    physics.updateCollisionObjects();
    EXPECT_FALSE(physics.holds(body));
}

TEST_F(WorldLifecycle, RespawnResetStandsTheBodyUprightWhereItIs)
{
    physics::PhysicsWorld physics(device);
    std::unique_ptr<Tank> tank = makeStandInTank(smgr, &physics, vector3df(3, 4, 5));
    irr::core::matrix4 tilted;
    // Tilted on all three axes at (3, 4, 5); reset() must keep the position and clear the
    // rotation, within the tolerances below.
    tilted.setRotationDegrees(vector3df(40, 10, 70));
    tilted.setTranslation(vector3df(3, 4, 5));
    tank->getBody()->setWorldTransform(tilted);
    tank->reset();
    irr::core::matrix4 now = tank->getBody()->getWorldTransform();
    EXPECT_TRUE(now.getRotationDegrees().equals(vector3df(0, 0, 0), 1e-3f));
    EXPECT_TRUE(now.getTranslation().equals(vector3df(3, 4, 5), 1e-4f));
}

TEST_F(WorldLifecycle, PlayersSortInPlaceKeepingTiesInOrder)
{
    World world(device);
    for (irr::s32 id : {1, 2, 3, 4})
        world.addPlayer(namedPlayer(id));
    // The key is id parity: even ids (0) sort before odd ones (1), and ties keep their list order,
    // giving 2, 4, 1, 3.
    world.sortPlayers([](const Player* a, const Player* b) { return (a->getId() % 2) < (b->getId() % 2); });
    std::vector<irr::s32> ids;
    for (Player* player : world.getPlayers())
        ids.push_back(player->getId());
    EXPECT_EQ(ids, (std::vector<irr::s32>{2, 4, 1, 3}));
}

// The local player joins the list where it stands when it joins; lookups and the sort see
// it in list order like any other entry, and only the remote players are deleted.
TEST_F(WorldLifecycle, LocalPlayerTakesItsPlaceInTheListOrder)
{
    World world(device);
    Player* early = world.addPlayer(namedPlayer(5));
    world.addLocalPlayer();
    // The local player now shares id 5 with the remote player listed before it.
    world.getLocalPlayer()->setId(5);
    world.addPlayer(namedPlayer(1));
    // getPlayer returns the first listed player with the id, which is the remote one added before
    // the local player.
    EXPECT_EQ(world.getPlayer(5), early) << "the first listed with the id";
    world.removePlayer(early);
    EXPECT_EQ(world.getPlayer(5), world.getLocalPlayer());

    // Sorting by id moves the local player like any entry: 1 first, then 5 at index 1.
    world.sortPlayers([](const Player* a, const Player* b) { return a->getId() < b->getId(); });
    std::vector<irr::s32> ids;
    for (Player* player : world.getPlayers())
        ids.push_back(player->getId());
    EXPECT_EQ(ids, (std::vector<irr::s32>{1, 5}));
    EXPECT_EQ(world.getPlayers()[1], world.getLocalPlayer());

    // clear() deletes the remote player and unlists the local one, which keeps its id.
    world.clear();
    EXPECT_TRUE(world.getPlayers().empty());
    EXPECT_EQ(world.getLocalPlayer()->getId(), 5);
}

} // namespace
