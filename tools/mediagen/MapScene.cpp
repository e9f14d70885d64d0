// The .irr scene of a map: root settings and user data, sun, terrain, sky, clouds,
// water, scenery meshes, trees and decal placeholders, each with complete attributes.
#include "IrrSceneWriter.h"
#include "MapDescription.h"

#include <irrlicht.h>

#include <cmath>

namespace mediagen
{

namespace
{

using Values = IrrSceneWriter::Values;
using Key = IrrSceneWriter::Key;
using W = IrrSceneWriter;

// Short local spelling of W::number, giving six fixed decimals.
std::string num(float v)
{
    return W::number(v);
}

// Adds scene types the engine has no prototype for, each built on the empty node's keys. Tree,
// cloud and decal nodes must each carry exactly one material, and water nodes none. buildMapScene
// calls this before any addNode, because addNode looks types up with at() and throws on an unknown
// name.
void defineOwnTypes(IrrSceneWriter& scene)
{
    const std::string zero = num(0);
    scene.defineType("tree", {{"int", "TreeDesign", "0"}, {"int", "Seed", "0"}, {"string", "LeafTexture", ""}}, 1);
    scene.defineType("realistic_water", {}, 0);
    std::vector<Key> cloud;
    for (const char* name : {"InnerRadius", "OuterRadius", "CenterHeight", "InnerHeight", "OuterHeight"})
        cloud.push_back({"float", name, zero});
    for (const char* name : {"CenterColor", "InnerColor", "OuterColor"})
        cloud.push_back({"color", name, W::color(0, 0, 0, 0)});
    for (const char* name :
         {"TranslationX", "TranslationY", "CurrentTranslationX", "CurrentTranslationY", "TextureScale"})
        cloud.push_back({"float", name, zero});
    scene.defineType("cloud", cloud, 1);
    scene.defineType("decal",
                     {{"vector3d", "Dimension", W::vec(1, 1, 1)},
                      {"vector3d", "Normal", W::vec(0, 1, 0)},
                      {"float", "TextureRotation", zero},
                      {"float", "Lifetime", zero},
                      {"float", "Distance", zero},
                      {"bool", "UseTerrainOnly", "false"}},
                     1);
}

std::vector<Key> userData(const MapDescription& map, const TerrainField& field)
{
    // The camera sits at the centre in x, 4% of the extent in along z and 45 units above the
    // ground there, and it looks at the ground height at the map's centre.
    float e = field.extent();
    std::vector<Key> keys = {
        {"colorf", "AmbientColor", W::colorf(map.ambient[0], map.ambient[1], map.ambient[2])},
        {"colorf", "ShadowColor", W::colorf(0, 0, 0, 0.55f)},
        {"string", "WeatherType", map.weather},
        {"colorf", "DustColor", W::colorf(map.dust.r, map.dust.g, map.dust.b, 1)},
        {"vector3d", "CameraPosition", W::vec(e * 0.5f, field.heightAt(e * 0.5f, e * 0.04f) + 45, e * 0.04f)},
        {"vector3d", "CameraTarget", W::vec(e * 0.5f, field.heightAt(e * 0.5f, e * 0.5f), e * 0.5f)},
    };
    // With an empty sound name the AmbientSound key is left out entirely rather than written
    // empty.
    if (!map.ambientSound.empty())
        keys.push_back({"string", "AmbientSound", map.ambientSound});
    keys.push_back({"vector3d", "WindDirection", W::vec(map.wind[0], map.wind[1], map.wind[2])});
    keys.push_back({"float", "WindStrength", num(map.windStrength)});
    // Eight spawn points per team on the flattened base areas, keys contiguous from 1.
    const auto& bases = map.terrain.bases;
    for (size_t team = 0; team < bases.size(); ++team)
        for (int i = 0; i < 8; ++i)
        {
            // (i % 3) - 1 and (i / 3) - 1 give grid offsets of -1, 0 or 1, spaced 11 units apart.
            // Eight points fill a 3x3 grid except its last cell (+11, +11): i = 0 lands at (-11,
            // -11) and i = 7 at (0, +11). Each spawn is 1.5 units above the ground.
            float x = bases[team].first + ((i % 3) - 1) * 11.0f, z = bases[team].second + ((i / 3) - 1) * 11.0f;
            keys.push_back({"vector3d", "SpawnPositionTeam" + std::to_string(team + 1) + "_" + std::to_string(i + 1),
                            W::vec(x, field.heightAt(x, z) + 1.5f, z)});
        }
    return keys;
}

void addSun(IrrSceneWriter& scene, const MapDescription& map)
{
    irr::core::vector3df offset(map.sunOffset[0], map.sunOffset[1], map.sunOffset[2]);
    // A directional light shines along its node's +Z: turn +Z towards the scene.
    irr::core::vector3df facing = (-offset).getHorizontalAngle();
    scene.addNode("light", {{"Name", "light1"},
                            {"Position", W::vec(offset.X, offset.Y, offset.Z)},
                            {"Rotation", W::vec(facing.X, facing.Y, 0)},
                            {"LightType", "Directional"},
                            {"AmbientColor", W::colorf(0, 0, 0, 1)},
                            {"DiffuseColor", W::colorf(map.sunColour[0], map.sunColour[1], map.sunColour[2], 1)},
                            {"SpecularColor", W::colorf(0.6f, 0.6f, 0.6f, 1)},
                            {"Radius", num(20)},
                            {"CastShadows", "false"}});
}

void addTerrain(IrrSceneWriter& scene, const MapDescription& map)
{
    const TerrainStyle& t = map.terrain;
    const std::string dir = map.name + "/";
    scene.addNode("terrain",
                  {{"Name", "terrain"},
                   {"Position", W::vec(0, 0, 0)},
                   {"Scale", W::vec(t.cell, t.scaleY, t.cell)},
                   {"Heightmap", dir + "heightmap.png"},
                   {"TextureScale1", num(1)},
                   {"TextureScale2", num(std::round(t.size / 3.0f))},
                   {"SmoothFactor", std::to_string(t.smoothFactor)}},
                  {{{"Type", "detail_map"},
                    {"Texture1", dir + "colormap.jpg"},
                    {"Texture2", dir + "detail.jpg"},
                    {"Ambient", W::color(220, 220, 220)},
                    {"Lighting", "true"}}});
}

void addSky(IrrSceneWriter& scene, const MapDescription& map)
{
    const std::string dir = map.name + "/";
    // The six faces must be in this order, since the sky box takes its materials in sequence.
    std::vector<Values> faces;
    // Sky box materials: front, left, back, right, top, bottom.
    for (const char* file :
         {"sky_side.jpg", "sky_side.jpg", "sky_side.jpg", "sky_side.jpg", "sky_top.jpg", "sky_bottom.jpg"})
        faces.push_back({{"Texture1", dir + file},
                         {"Lighting", "false"},
                         {"ZWriteEnable", "false"},
                         {"TextureWrapU1", "texture_clamp_clamp_to_edge"},
                         {"TextureWrapV1", "texture_clamp_clamp_to_edge"}});
    scene.addNode("skyBox", {{"Name", "sky"}}, faces);
    // With cloudLayers at 0 no cloud node is written.
    for (int layer = 0; layer < map.cloudLayers; ++layer)
    {
        const Color& c = map.cloudColour;
        // Colour floats are scaled to 0..255 by truncation, so 0.9 becomes 229.
        int r = static_cast<int>(c.r * 255), g = static_cast<int>(c.g * 255), b = static_cast<int>(c.b * 255);
        scene.addNode("cloud",
                      {{"Name", "clouds" + std::to_string(layer + 1)},
                       {"InnerRadius", num(1.5f)},
                       {"OuterRadius", num(2.0f)},
                       {"CenterHeight", num(0.5f - layer * 0.06f)},
                       {"InnerHeight", num(0.1f + layer * 0.03f)},
                       {"OuterHeight", num(0)},
                       {"CenterColor", W::color(r, g, b, 220 - layer * 60)},
                       {"InnerColor", W::color(r, g, b, 170 - layer * 50)},
                       {"OuterColor", W::color(r, g, b, 0)},
                       {"TranslationX", num(0.006f + layer * 0.004f)},
                       {"TranslationY", num(0.002f)},
                       {"TextureScale", num(1.0f + layer)}},
                      {{{"Type", "onetexture_blend"},
                        {"Texture1", dir + "clouds.png"},
                        {"Lighting", "false"},
                        {"ZWriteEnable", "false"},
                        {"BackfaceCulling", "false"}}});
    }
}

void addScenery(IrrSceneWriter& scene, const MapDescription& map, const TerrainField& field)
{
    const std::string dir = map.name + "/";
    // Rocks and trees use different seed offsets (+200 and +300), so their spot sequences differ.
    auto spots = scatterSpots(field, map.rocks, 25.0f, map.terrain.seed + 200);
    for (size_t i = 0; i < spots.size(); ++i)
    {
        auto [x, z] = spots[i];
        // Scale runs from 1 to 1.7, and each rock is sunk 0.4 * scale into the ground.
        float scale = 1.0f + hash01(static_cast<int>(i), 3, map.terrain.seed) * 0.7f;
        // The name is the rock's mesh: decals lie on the nodes named "rock1" and "rock2".
        const std::string rock = i % 2 ? "rock2" : "rock1";
        scene.addNode("mesh",
                      {{"Name", rock},
                       {"Position", W::vec(x, field.heightAt(x, z) - 0.4f * scale, z)},
                       {"Rotation", W::vec(0, hash01(static_cast<int>(i), 4, map.terrain.seed) * 360, 0)},
                       {"Scale", W::vec(scale, scale, scale)},
                       {"Mesh", dir + rock + ".b3d"}},
                      {{{"Texture1", dir + "rock.jpg"}}});
    }
    static const char* leaves[5] = {"leaves_oak.png", "leaves_aspen.png", "leaves_pine.png", "leaves_willow.png",
                                    "leaves_maple.png"};
    // scatterSpots can return fewer spots than requested. The loop runs over the spots actually
    // found, so only the first treeSpots.size() designs are used, in order.
    auto treeSpots = scatterSpots(field, static_cast<int>(map.treeDesigns.size()), 14.0f, map.terrain.seed + 300);
    for (size_t i = 0; i < treeSpots.size(); ++i)
    {
        auto [x, z] = treeSpots[i];
        // The design indexes the five-entry leaves table, so it must be between 0 and 4.
        int design = map.treeDesigns[i];
        scene.addNode("tree",
                      {{"Name", "tree"},
                       {"Position", W::vec(x, field.heightAt(x, z), z)},
                       {"TreeDesign", std::to_string(design)},
                       {"Seed", std::to_string(1000 + 37 * static_cast<int>(i))},
                       {"LeafTexture", std::string("./media/textures/trees/") + leaves[design]}},
                      {{{"Texture1", "./media/textures/trees/bark.png"},
                        {"Texture2", "./media/textures/trees/bark_normal.png"}}});
    }
}

void addWaterAndDecals(IrrSceneWriter& scene, const MapDescription& map, const TerrainField& field)
{
    const TerrainStyle& t = map.terrain;
    if (t.lake)
        scene.addNode("realistic_water", {{"Name", "realistic_water"},
                                          {"Position", W::vec(t.lakeX, t.waterLevel, t.lakeZ)},
                                          {"Scale", W::vec(t.lakeRadius * 2.2f, 1, t.lakeRadius * 2.2f / 1.3f)}});
    static const char* textures[5] = {"scorched1.png", "scorched2.png", "scorched3.png", "scorched4.png",
                                      "bullet_holes1.png"};
    for (int i = 0; i < map.decals; ++i)
    {
        // Battle marks on the open ground between the bases.
        float e = field.extent();
        // Decals land in the middle band of the map, with x in 0.35..0.65 and z in 0.3..0.7 of the
        // extent, both picked deterministically from the terrain seed.
        float x = e * (0.35f + 0.3f * hash01(i, 1, t.seed)), z = e * (0.3f + 0.4f * hash01(i, 2, t.seed));
        scene.addNode("decal",
                      {{"Name", "decal"},
                       {"Position", W::vec(x, field.heightAt(x, z) + 1.0f, z)},
                       {"Dimension", W::vec(9, 9, 9)},
                       {"Normal", W::vec(0, 1, 0)},
                       {"TextureRotation", num(hash01(i, 3, t.seed) * 360)},
                       {"Lifetime", num(0)},
                       {"Distance", num(350)},
                       {"UseTerrainOnly", "true"}},
                      {{{"Type", "trans_alphach"},
                        {"Texture1", std::string("./media/textures/decals/") + textures[i % 5]},
                        {"ZWriteEnable", "false"}}});
    }
}

} // namespace

std::string buildMapScene(irr::IrrlichtDevice* device, const MapDescription& map, const TerrainField& field)
{
    // A fresh writer per map means no node text carries over from one map to the next.
    IrrSceneWriter scene(device);
    defineOwnTypes(scene);
    scene.setRoot({{"Name", "root"}, {"AmbientLight", W::colorf(map.ambient[0], map.ambient[1], map.ambient[2], 1)}},
                  userData(map, field));
    // Light and terrain first: trees read both while they load.
    addSun(scene, map);
    addTerrain(scene, map);
    // The remaining nodes are only appended after the light and terrain, in this order.
    addSky(scene, map);
    addWaterAndDecals(scene, map, field);
    addScenery(scene, map, field);
    return scene.text();
}

std::vector<std::pair<float, float>> scatterSpots(const TerrainField& field, int count, float spacing, unsigned seed)
{
    std::vector<std::pair<float, float>> spots;
    const TerrainStyle& t = field.terrainStyle();
    float e = field.extent();
    // Attempts are capped at 60 per requested spot. A count of 0 runs no attempts and returns an
    // empty list.
    for (int attempt = 0; attempt < count * 60 && static_cast<int>(spots.size()) < count; ++attempt)
    {
        // Candidates keep a 30-unit margin from every edge, so x and z fall in 30..e-30.
        float x = 30 + hash01(attempt, 1, seed) * (e - 60), z = 30 + hash01(attempt, 2, seed) * (e - 60);
        // Rejects spots within 20 units of a base and ground whose slope exceeds 0.5.
        if (field.inBase(x, z, 20) || field.slopeAt(x, z) > 0.5f)
            continue;
        // On lake maps, spots less than 1.5 units above the water level are skipped.
        if (t.lake && field.heightAt(x, z) < t.waterLevel + 1.5f)
            continue;
        // The road winds along x = e/2 + 28 sin(z / 70), and spots within 12 units of it in x are
        // rejected.
        if (t.road && std::fabs(x - (e * 0.5f + std::sin(z / 70.0f) * 28.0f)) < 12)
            continue;
        bool crowded = false;
        for (const auto& [sx, sz] : spots)
            crowded = crowded || std::hypot(sx - x, sz - z) < spacing;
        if (!crowded)
            spots.push_back({x, z});
    }
    return spots;
}

} // namespace mediagen
