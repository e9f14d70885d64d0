#pragma once

#include <irrTypes.h>
#include <vector3d.h>

class LandMine;
class MatchEntities;
class MatchServices;
class Player;
class Tank;

// The steps that several of the match's event families share: a tank destroyed and its
// wreck, a one-shot sound, a land mine's blast. Borrows the services and the match's
// entities; main thread only.
class MatchSteps
{
public:
    MatchSteps(const MatchServices& services, MatchEntities& entities) : services(services), entities(entities) {}

    // A tank destroyed on its player's own request (a team switch, leaving the match for
    // the workshop): the death is counted and announced, the wreck replaces the tank. A tank
    // already destroyed was counted when it was destroyed.
    void destroyOwnTank(Player& player, irr::u32 nowSec) const;
    // The wreck of the player's destroyed tank, with its explosion and sound, made in the
    // tank's place (replacing an older one); the dead tank's body waits below it.
    void createWreck(Player& player) const;
    // The player's wreck goes (a new tank, a respawn, leaving).
    static void removeWreck(Player& player);
    // The dead tank stops: hidden, no contact response, drives off, weapons reset.
    static void stillTank(Tank& tank);
    // A one-shot sound; nothing without a file or sound.
    void playSoundAt(const char* file, const irr::core::vector3df& position, irr::f32 maxDistance,
                     irr::f32 minDistance) const;
    // The mine's explosion where the server says, and the mine gone from the match.
    void blowUpLandMine(LandMine& mine, const irr::core::vector3df& position) const;

private:
    const MatchServices& services;
    MatchEntities& entities;
};
