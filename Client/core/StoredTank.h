#pragma once

#include <irrTypes.h>

#include <optional>

// The tank that the workshop remembers in the settings file ([tank]): the seven part
// indices of the last tank sent, as catalogue positions. Nothing here checks them against
// the catalogue; the reader does.
struct StoredTank
{
    irr::u32 armor = 0;
    irr::u32 platform = 0;
    irr::u32 turret = 0;
    irr::u32 primaryWeapon = 0;
    irr::u32 secondaryWeapon = 0;
    irr::u32 kit = 0;
    irr::u32 camouflage = 0;
};

// Reads the stored tank; a missing key reads as 0. None when the settings cannot be opened,
// so that the reader keeps its own defaults.
std::optional<StoredTank> loadStoredTank();
// Stores all seven keys and writes the settings file; false when the settings cannot be
// opened (nothing is written then).
bool saveStoredTank(const StoredTank& tank);
