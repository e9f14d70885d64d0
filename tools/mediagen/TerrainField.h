#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace mediagen
{

enum class Climate
{
    Meadow,
    Wet,
    Snow
};

// What a map's ground looks like: size, relief, lake, team bases and climate.
struct TerrainStyle
{
    int size = 129; // heightmap pixels per side (2^n + 1)
    float cell = 4.0f; // world units per heightmap step along X and Z
    float scaleY = 0.25f; // world units per grey level
    int smoothFactor = 3; // the terrain node's smoothing passes (repeated here for our queries)
    unsigned seed = 1;
    float baseHeight = 10.0f;
    float relief = 25.0f;
    float featureSize = 160.0f;
    float borderHeight = 25.0f;
    Climate climate = Climate::Meadow;
    bool lake = false;
    float lakeX = 0, lakeZ = 0, lakeRadius = 0, waterLevel = -1000.0f;
    std::vector<std::pair<float, float>> bases; // flattened team areas (x, z)
    float baseRadius = 45.0f;
    bool road = false; // dirt track between the bases
    float grassAmount = 0.5f; // share of open ground that grows grass (0..1)
};

// The terrain of one map as the engine will build it from our heightmap, plus everything
// derived from it: ground texture, minimap, vegetation map and vegetation cache. World
// orientation follows the engine: heightmap column c is x = (size-1-c) * cell, row r is
// z = r * cell, and the terrain box starts at x = z = 0.
class TerrainField
{
public:
    explicit TerrainField(const TerrainStyle& style);

    float extent() const { return (style.size - 1) * style.cell; }
    float heightAt(float x, float z) const;
    void normalAt(float x, float z, float out[3]) const;
    float slopeAt(float x, float z) const; // rise per unit run
    bool inBase(float x, float z, float margin = 0.0f) const;
    const TerrainStyle& terrainStyle() const { return style; }

    Canvas heightmap() const;
    Color groundColour(float x, float z) const;
    // u = 1 - x / extent, v = z / extent, as the terrain maps its first texture.
    Canvas groundTexture(int size) const;
    Canvas detailTexture(int size) const;
    // North-up: column 0 = min X, row 0 = max Z; water tinted, hills shaded.
    Canvas minimap(int size) const;
    // Engine orientation: column 0 = max X, row 0 = min Z; exact group key colours.
    Canvas vegetationMap(int size) const;
    // The cache the game would write after planting from vegetationMap(size) (patches of
    // `patchSize` units); groups grown with ground colour carry the ground texture's colour.
    std::string vegetationCache(int mapSize, float patchSize) const;

private:
    float rawHeight(float x, float z) const;
    // Key colour of the vegetation group growing at (x, z); alpha 0 = nothing grows.
    Color vegetationAt(float x, float z) const;

    TerrainStyle style;
    std::vector<unsigned char> grey; // row-major [r * size + c]
    std::vector<float> heights; // grey * scaleY, smoothed like the engine does
};

} // namespace mediagen
