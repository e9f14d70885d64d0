#pragma once

#include "core/TankPartIndices.h"

#include <optional>

// The tank that the workshop remembers in the settings file ([tank]): the seven part
// indices of the last tank sent, as catalogue positions. Nothing here checks them against
// the catalogue; the reader does.

// Reads the stored tank; a missing key reads as 0. None when the settings cannot be opened,
// so that the reader keeps its own defaults.
std::optional<TankPartIndices> loadStoredTank();
// Stores all seven keys and writes the settings file; false when the settings cannot be
// opened (nothing is written then).
bool saveStoredTank(const TankPartIndices& tank);
