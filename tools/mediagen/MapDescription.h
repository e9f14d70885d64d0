#pragma once

#include "Canvas.h"
#include "TerrainField.h"

#include <string>
#include <vector>

namespace irr
{
class IrrlichtDevice;
}

namespace mediagen
{

// Everything that makes one map archive different from the others.
struct MapDescription
{
    std::string name; // archive media/maps/<name>.map, scene <name>/<name>.irr
    TerrainStyle terrain;
    std::string weather; // "CLEAR", "RAIN", "SNOW"
    std::string ambientSound; // empty: no key written
    float wind[3] = {1, 0, 0};
    float windStrength = 0.01f;
    float ambient[3] = {0.35f, 0.35f, 0.38f};
    float sunColour[3] = {1.0f, 0.96f, 0.88f};
    float sunOffset[3] = {-350, 520, 300}; // where the sun is drawn, relative to the camera
    Color skyTop, skyHorizon, dust;
    int vegetationMapSize = 64;
    bool vegetationCache = false;
    std::vector<int> treeDesigns; // one entry per tree: design number 0 Oak .. 4 Maple
    int rocks = 0;
    Color rockTint;
    int cloudLayers = 1;
    Color cloudColour;
    int decals = 0;
};

std::vector<MapDescription> mapDescriptions();

// The .irr text of a map (paths inside the archive are "<name>/...").
std::string buildMapScene(irr::IrrlichtDevice* device, const MapDescription& map, const TerrainField& field);

// The whole archive, built once per run and shared by the map's recipe and the index.
const std::string& mapArchive(irr::IrrlichtDevice* device, const MapDescription& map);

// Deterministic spots for scenery: away from bases, water, steep ground and each other.
std::vector<std::pair<float, float>> scatterSpots(const TerrainField& field, int count, float spacing, unsigned seed);

} // namespace mediagen
