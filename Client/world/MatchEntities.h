#pragma once

#include "world/LandMine.h"
#include "world/PowerUp.h"
#include "world/Projectile.h"

#include <irrTypes.h>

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
class MatchEntities
{
public:
    // Shown by the World from now until its end; the World must outlive it.
    explicit MatchEntities(World& world);
    ~MatchEntities();
    MatchEntities(const MatchEntities&) = delete;
    MatchEntities& operator=(const MatchEntities&) = delete;

    // The empty store the World shows while no match runs.
    static const MatchEntities& none();

    // Gives the projectile its physics body (from its node's mesh) and appends it.
    // A projectile without a mesh node, or a World without physics, is listed without body.
    Projectile* addProjectile(std::unique_ptr<Projectile> projectile);
    Projectile* getProjectile(irr::s32 id) const;
    // Takes the first occurrence out of the list and deletes it (its body goes to the
    // deletion queue). False when it is not listed: the store never deletes what it does
    // not own.
    bool removeProjectile(Projectile* projectile);
    const std::vector<std::unique_ptr<Projectile>>& getProjectiles() const { return projectiles; }

    LandMine* addLandMine(std::unique_ptr<LandMine> mine);
    LandMine* getLandMine(irr::s32 id) const;
    bool removeLandMine(LandMine* mine);
    const std::vector<std::unique_ptr<LandMine>>& getLandMines() const { return landMines; }

    PowerUp* addPowerUp(std::unique_ptr<PowerUp> powerUp);
    PowerUp* getPowerUp(irr::s32 id) const;
    bool removePowerUp(PowerUp* powerUp);
    const std::vector<std::unique_ptr<PowerUp>>& getPowerUps() const { return powerUps; }

    // Deletes every projectile and land mine whose owner is the player (a player leaving).
    void removeExplosivesOf(const Player* owner);
    // Deletes the projectiles that have a body: their physics world is going.
    void removeProjectilesWithBodies();
    // Deletes every projectile, land mine and crate.
    void clear();

private:
    MatchEntities() = default;

    World* world = nullptr; // null: the empty store of no match
    std::vector<std::unique_ptr<Projectile>> projectiles;
    std::vector<std::unique_ptr<LandMine>> landMines;
    std::vector<std::unique_ptr<PowerUp>> powerUps;
};
