#pragma once

#include <string>
#include <vector>

// The map files kept as regression cases of fuzz_map_files that passed the map checks of
// their day and still reached the engine's binary readers (images, B3D meshes), opened
// files outside their archive or stood in for the game's own files. Each lays its entries
// at the archive's root.
namespace kept_maps
{
// Their names, as in the corpus file "regression_<name>.map".
const std::vector<std::string>& names();
// The archive's bytes.
std::string archive(const std::string& name);
// The same entries in the folder "m", as the game's maps are laid out, with the scene
// naming them there: the hostile parts themselves reach the checks behind the layout rule.
std::string inOwnFolder(const std::string& archive);
} // namespace kept_maps
