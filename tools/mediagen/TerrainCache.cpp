// The vegetation cache of a map: the same planting the game does from the vegetation
// map, written in the game's cache format so the map loads without terrain queries.
#include "TerrainField.h"

#include <cmath>
#include <map>
#include <sstream>
#include <vector>

namespace mediagen
{

namespace
{

// One planted vegetation instance: its world position on the terrain surface, the surface normal
// there, and the ground colour (used only by groups grown with ground colour).
struct Instance
{
    float x, y, z;
    float normal[3];
    Color ground;
};

// All instances of one key colour within one patch, in planting order.
struct PatchGroup
{
    Color key;
    std::vector<Instance> instances;
};

// Density and ground-colour use of a key colour (see media/vegetation.xml).
int densityOf(const Color& key, bool& useGround)
{
    // Key colours are classified by their rounded red and green channels. (0,255,0) gives 4 and
    // uses the ground colour. (0,128,0) gives 1 and does not. (255,255,0) gives 2 and uses the
    // ground colour.
    int g = static_cast<int>(std::lround(key.g * 255)), r = static_cast<int>(std::lround(key.r * 255));
    useGround = !(r == 0 && g == 128);
    if (r == 255)
        return 2;
    return g == 128 ? 1 : 4;
}

// Offsets in cells from a pixel's planting corner. Density 1 places one point at hashed offsets;
// density 2 places two diagonal quarter points; any other density places all four quarter points.
std::vector<std::pair<float, float>> candidates(int density, float randomX, float randomZ)
{
    switch (density)
    {
    case 1:
        return {{-randomX, randomZ}};
    case 2:
        return {{-0.75f, 0.25f}, {-0.25f, 0.75f}};
    default:
        return {{-0.25f, 0.25f}, {-0.75f, 0.25f}, {-0.25f, 0.75f}, {-0.75f, 0.75f}};
    }
}

int channel(float v)
{
    // Clamps to 0..1 before scaling, so values outside that range write 0 or 255. For example, 0.5
    // gives lround(127.5) = 128.
    return static_cast<int>(std::lround(v < 0 ? 0 : (v > 1 ? 255 : v * 255)));
}

} // namespace

std::string TerrainField::vegetationCache(int mapSize, float patchSize) const
{
    // This vegetation map is the same one the game plants from, so the instances below match what
    // the game would place.
    Canvas map = vegetationMap(mapSize);
    // With the default style, e = 512. For mapSize 256 the cell is 2 units. nx is the number of
    // patch columns: with patchSize 50 it is int(10.24) + 1 = 11.
    float e = extent(), cell = e / mapSize;
    int nx = static_cast<int>(e / patchSize) + 1;
    std::map<int, std::vector<PatchGroup>> patches; // by patch index, in table order
    for (int row = 0; row < mapSize; ++row)
        for (int column = 0; column < mapSize; ++column)
        {
            const Color& key = map.at(column, row);
            // Black pixels are cells where nothing grows, and vegetationMap leaves them black.
            if (key.r == 0 && key.g == 0 && key.b == 0)
                continue;
            // Pixel (column, row) is planted from the corner one cell in, mirrored in x. Example:
            // column 0, row 0 gives cx = 510, cz = 2, which is patch 10 + 0·11 = 10.
            float cx = e - (column + 1) * cell, cz = (row + 1) * cell;
            std::vector<PatchGroup>& groups =
                patches[static_cast<int>(cx / patchSize) + static_cast<int>(cz / patchSize) * nx];
            PatchGroup* group = nullptr;
            // Groups in a patch are found by exact key colour and created in first-seen order.
            // This order is also the order in which they are written out.
            for (PatchGroup& g : groups)
                if (g.key.r == key.r && g.key.g == key.g && g.key.b == key.b)
                    group = &g;
            if (!group)
            {
                groups.push_back(PatchGroup{key, {}});
                group = &groups.back();
            }
            bool useGround = false;
            int density = densityOf(key, useGround);
            for (const auto& [dx, dz] : candidates(density, hash01(column, row, 501), hash01(column, row, 502)))
            {
                float x = cx + dx * cell, z = cz + dz * cell;
                // Points on or beyond the terrain box edge are dropped. A group or patch may
                // therefore exist with no instances.
                if (x <= 0 || z <= 0 || x >= e || z >= e)
                    continue;
                // The normal starts pointing straight up and is overwritten by normalAt. The
                // ground colour is computed only for groups that will write it.
                Instance instance{x, heightAt(x, z), z, {0, 1, 0}, useGround ? groundColour(x, z) : Color{}};
                normalAt(x, z, instance.normal);
                group->instances.push_back(instance);
            }
        }
    std::ostringstream out;
    out << "<?xml version=\"1.0\"?>\n";
    // std::map iterates in ascending patch index, so patches are written in that order.
    for (const auto& [index, groups] : patches)
    {
        // Every patch gets an n element, even if all of its groups were skipped as empty.
        out << "<n>\n";
        for (const PatchGroup& g : groups)
        {
            if (g.instances.empty())
                continue;
            bool useGround = false;
            // Called only for the useGround flag, which decides whether each instance writes a c
            // attribute.
            densityOf(g.key, useGround);
            out << "<g c=\"" << channel(g.key.r) << ' ' << channel(g.key.g) << ' ' << channel(g.key.b) << "\">\n";
            for (const Instance& v : g.instances)
            {
                out << "<v p=\"" << v.x << ' ' << v.y << ' ' << v.z << '"';
                if (useGround)
                    out << "c=\"" << channel(v.ground.r) << ' ' << channel(v.ground.g) << ' ' << channel(v.ground.b)
                        << '"';
                out << "n=\"" << v.normal[0] << ' ' << v.normal[1] << ' ' << v.normal[2] << "\" />\n";
            }
            out << "</g>\n";
        }
        out << "</n>\n";
    }
    return out.str();
}

} // namespace mediagen
