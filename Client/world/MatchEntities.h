#pragma once

#include "world/LandMine.h"
#include "world/PowerUp.h"
#include "world/Projectile.h"

#include <irrTypes.h>

#include <cstddef>
#include <memory>
#include <vector>

class Player;
class World;

// What one match fires, lays and places: the projectiles in flight, the land mines and the
// power-up crates, looked up by their server instance ids. The running Match owns it, so
// they end with the match (their nodes and bodies with them) and the next one starts with
// none. While it lives, the World shows it to the code below the match (the packet
// validator, the projectile camera) as a read-only store, and a physics world replaced or
// cleared under it takes its shells with bodies along. Main thread only.
//
// Each list is bounded and holds an id once: a server cannot pile up nodes, bodies and
// sounds without end. The stand-in game servers announce 16 players; take four times that,
// 64 tanks at once:
// - a shell lives at most range / speed of its gun (1.75 s, 2.5 s, 2.9 s) and its gun fires
//   every 1,000 ms, 1,500 ms, 3,000 ms; but reload power-ups stack, each taking 250 ms off
//   down to 1 ms, so four of them let the first gun fire at every frame: 100 to 250 shells
//   in flight from that one tank at 60 to 144 frames a second, and no bound holds every
//   shell of such a match. A shell costs the most (a body, a trail, a whistle, a muzzle
//   flash), so its list is bound tightly, and a full list takes a new shell all the same:
//   the oldest one, about to land, gives way. It loses its node, body and trail and is
//   kept, bounded too, only until its delete comes, so that it still explodes there;
// - a mine lies until it goes off and its kit lays one a minute: 64 tanks that never set
//   one off lay 640 in a ten-minute match;
// - the server places a few crates a map where they can be reached and takes each one when
//   it is picked up: a crate for each of 64 players would be 64.
class MatchEntities
{
public:
    static constexpr size_t kMaxProjectiles = 256;
    // The shells that gave way, whose deletes are still to come; past it the oldest is
    // forgotten, and its delete then names nothing.
    static constexpr size_t kMaxGivenWayProjectiles = 1024;
    static constexpr size_t kMaxLandMines = 1024;
    static constexpr size_t kMaxPowerUps = 256;

    // Whether a new entity with that id may be listed. The callers ask before they make
    // its node, body or sound; an add that is not admitted lists nothing.
    enum class Admission
    {
        Admitted,
        ListFull, // the list is at its bound (never for a shell: the oldest gives way)
        IdListed // the list holds that id already
    };

    // Shown by the World from now until its end; the World must outlive it.
    explicit MatchEntities(World& world);
    ~MatchEntities();
    MatchEntities(const MatchEntities&) = delete;
    MatchEntities& operator=(const MatchEntities&) = delete;

    // The empty store the World shows while no match runs.
    static const MatchEntities& none();

    Admission admitProjectile(irr::s32 id) const;
    Admission admitLandMine(irr::s32 id) const;
    Admission admitPowerUp(irr::s32 id) const;

    // Appends the projectile without a body; at the bound, the oldest listed one gives way
    // first. One that is not admitted is deleted unlisted: null.
    Projectile* enlistProjectile(std::unique_ptr<Projectile> projectile);
    // Gives a listed projectile its physics body (from its node's mesh). A projectile
    // without a mesh node, or a World without physics, stays without one.
    void giveBody(Projectile& projectile);
    // Both: the projectile listed with its body.
    Projectile* addProjectile(std::unique_ptr<Projectile> projectile);
    // The listed projectile with that id, else one that gave way (no node, no body).
    Projectile* getProjectile(irr::s32 id) const;
    // The listed projectile with that id only: one still flying with its node.
    Projectile* getFlyingProjectile(irr::s32 id) const;
    // Takes the first occurrence out of the list, or out of those that gave way, and deletes
    // it (its body goes to the deletion queue). False when it is in neither: the store never
    // deletes what it does not own.
    bool removeProjectile(Projectile* projectile);
    // The listed ones, oldest first; those that gave way are not among them.
    const std::vector<std::unique_ptr<Projectile>>& getProjectiles() const { return projectiles; }

    LandMine* addLandMine(std::unique_ptr<LandMine> mine);
    LandMine* getLandMine(irr::s32 id) const;
    bool removeLandMine(LandMine* mine);
    const std::vector<std::unique_ptr<LandMine>>& getLandMines() const { return landMines; }

    PowerUp* addPowerUp(std::unique_ptr<PowerUp> powerUp);
    PowerUp* getPowerUp(irr::s32 id) const;
    bool removePowerUp(PowerUp* powerUp);
    const std::vector<std::unique_ptr<PowerUp>>& getPowerUps() const { return powerUps; }

    // Deletes every projectile (those that gave way too) and land mine whose owner is the
    // player (a player leaving).
    void removeExplosivesOf(const Player* owner);
    // Deletes the projectiles that have a body: their physics world is going.
    void removeProjectilesWithBodies();
    // Deletes every projectile, land mine and crate.
    void clear();

private:
    MatchEntities() = default;
    void giveWayToNewerProjectile();

    World* world = nullptr; // null: the empty store of no match
    std::vector<std::unique_ptr<Projectile>> projectiles;
    std::vector<std::unique_ptr<Projectile>> givenWay; // oldest first, without node or body
    std::vector<std::unique_ptr<LandMine>> landMines;
    std::vector<std::unique_ptr<PowerUp>> powerUps;
};
