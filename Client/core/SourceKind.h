#pragma once

#include <cstdint>

// What dealt damage or made a kill, as a game server names it in its damage and score
// messages: 1 primary weapon, 2 secondary weapon, 3 splash damage, 4 suicide (score only: no
// kill counted), 5 land mine. Any other value reads as suicide. The network reads it, the
// match acts on it and the HUD shows its icon: one list for all three.
enum class SourceKind : uint32_t
{
    PrimaryWeapon = 1,
    SecondaryWeapon = 2,
    Splash = 3,
    Suicide = 4,
    LandMine = 5,
};
