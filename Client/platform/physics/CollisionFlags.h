#pragma once

namespace physics
{

// Bullet's collision flags as the game puts them on its bodies (btCollisionObject's
// values), named in one place.
enum CollisionFlag : int
{
    // Reports contacts but is not pushed by them: shells fly through everything (the
    // server decides hits) and a destroyed tank no longer collides.
    kNoContactResponse = 4,
    // A living tank: collides again after its respawn.
    kCharacterObject = 16,
};

} // namespace physics
