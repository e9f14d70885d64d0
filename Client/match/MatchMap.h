#pragma once

#include "network/GameEvents.h"

#include <irrTypes.h>

#include <cstdint>

class MatchServices;

// Everything of one map that a match lives on, in the World and on screen: set up in order
// of dependency when the match starts, undone in reverse when it ends. The members below are
// that order; each undoes in its destructor what its constructor did, so the end of a map has
// one place, the end of its match.
//
// Outside a match the World holds no map: an empty physics world, an empty scene with a
// camera, no teams, no map record, and the effects hold nothing of a map. Main thread only.
class MatchMap
{
public:
    // Loads the map the accepted status names (the loading screen is up meanwhile).
    MatchMap(const MatchServices& services, const event::MapAnnounced& announced);
    MatchMap(const MatchMap&) = delete;
    MatchMap& operator=(const MatchMap&) = delete;

    // A server's respawn delay, cut to the longest the game makes a player wait.
    static irr::s32 respawnDelay(uint32_t announcedSec);

private:
    // Nothing at the start; last of all at the end, once the map's scene and physics world
    // went: the heap they freed goes back to the system.
    class FreedMemory
    {
    public:
        explicit FreedMemory(const MatchServices& services) : services(services) {}
        ~FreedMemory();

    private:
        const MatchServices& services;
    };

    // The physics world the map's bodies live in, paused while the map loads; at the end a
    // fresh empty one takes its place, and the map's bodies go with the old one.
    class Physics
    {
    public:
        explicit Physics(const MatchServices& services);
        ~Physics();
        void resume() const;

    private:
        const MatchServices& services;
    };

    // The map record and the map's scene (terrain, scenery, trees, vegetation, collision);
    // at the end the scene is cleared, a new camera waits in it, and the record goes.
    class Scene
    {
    public:
        Scene(const MatchServices& services, const event::MapAnnounced& announced);
        ~Scene();

    private:
        const MatchServices& services;
    };

    // The game's rules as the map status gives them (mode, respawn delay, friendly fire, the
    // teams and their scores); at the end the teams go and the players' kill and death
    // times with them, their counts stay.
    class Rules
    {
    public:
        Rules(const MatchServices& services, const event::MapAnnounced& announced);
        ~Rules();

    private:
        const MatchServices& services;
    };

    // The map on screen: the camera at the map's opening view with its collision, the effects'
    // hold on the map (decal surfaces, wind), weather, shaders, the minimap's image, empty text
    // areas and the map's ambient sounds; at the end the effects let go of the map before its
    // scene is cleared, and its sounds stop.
    class View
    {
    public:
        explicit View(const MatchServices& services);
        ~View();

    private:
        const MatchServices& services;
    };

    FreedMemory freedMemory;
    Physics physics;
    Scene scene;
    Rules rules;
    View view;
};
