// The three map archives (media/maps/<name>.map) and media/maps/index.txt.
#include "EntryHelpers.h"
#include "ImageBytes.h"
#include "MapDescription.h"
#include "ModelTextures.h"
#include "PropModels.h"
#include "ZipWriter.h"
#include "core/MD5.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

namespace mediagen
{

namespace
{

// Smallest of the three maps; fields not set here keep whatever MapDescription initialises them
// to. The base x of 256 is half of (size - 1) * cell = 128 * 4 = 512, and the bases at z 70 and
// 442 mirror each other inside that span (512 - 442 = 70).
MapDescription provingGround()
{
    MapDescription map;
    map.name = "proving_ground";
    TerrainStyle& t = map.terrain;
    t.size = 129;
    t.cell = 4.0f;
    t.scaleY = 0.25f;
    t.seed = 1201;
    t.baseHeight = 8;
    t.relief = 16;
    t.featureSize = 130;
    t.borderHeight = 26;
    t.bases = {{256, 70}, {256, 442}};
    t.baseRadius = 38;
    t.road = true;
    t.grassAmount = 0.45f;
    map.weather = "CLEAR";
    map.skyTop = rgb(64, 116, 196);
    map.skyHorizon = rgb(178, 206, 234);
    map.dust = rgb(150, 128, 96);
    map.vegetationMapSize = 64;
    map.rocks = 8;
    map.rockTint = rgb(150, 140, 126);
    map.cloudLayers = 2;
    map.cloudColour = rgb(245, 245, 250);
    return map;
}

// With 257 samples and cell 4, (size - 1) * cell = 1024, and the bases at z 110 and 914 are again
// mirrored (1024 - 914 = 110). Only this map sets a lake, decals and wind[0].
MapDescription valley()
{
    MapDescription map;
    map.name = "valley";
    TerrainStyle& t = map.terrain;
    t.size = 257;
    t.cell = 4.0f;
    t.scaleY = 0.35f;
    t.seed = 2203;
    t.baseHeight = 14;
    t.relief = 30;
    t.featureSize = 220;
    t.borderHeight = 40;
    t.climate = Climate::Wet;
    t.lake = true;
    t.lakeX = 640;
    t.lakeZ = 540;
    t.lakeRadius = 95;
    t.waterLevel = 13.5f;
    t.bases = {{300, 110}, {300, 914}};
    t.baseRadius = 45;
    t.grassAmount = 0.55f;
    map.weather = "RAIN";
    map.ambientSound = "./media/sounds/ambient/ambient_storm.mp3";
    map.wind[0] = 0.6f;
    map.wind[2] = 0.8f;
    map.windStrength = 0.02f;
    map.ambient[0] = 0.3f;
    map.ambient[1] = 0.32f;
    map.ambient[2] = 0.34f;
    map.sunColour[0] = 0.75f;
    map.sunColour[1] = 0.75f;
    map.sunColour[2] = 0.78f;
    map.skyTop = rgb(86, 92, 102);
    map.skyHorizon = rgb(150, 154, 160);
    map.dust = rgb(110, 100, 84);
    map.vegetationMapSize = 128;
    // Forty entries cycling through designs 0 to 4, so each design appears eight times.
    for (int i = 0; i < 40; ++i)
        map.treeDesigns.push_back(i % 5);
    map.rocks = 10;
    map.rockTint = rgb(130, 128, 120);
    map.cloudLayers = 1;
    map.cloudColour = rgb(140, 144, 150);
    map.decals = 6;
    return map;
}

// Cell 3 gives (size - 1) * cell = 768, whose middle is the base x of 384; z 90 and 678 mirror
// each other (768 - 678 = 90). Only this map sets vegetationCache, which makes buildArchive add
// vegetation.xml.
MapDescription tundra()
{
    MapDescription map;
    map.name = "tundra";
    TerrainStyle& t = map.terrain;
    t.size = 257;
    t.cell = 3.0f;
    t.scaleY = 0.3f;
    t.seed = 3307;
    t.baseHeight = 10;
    t.relief = 24;
    t.featureSize = 150;
    t.borderHeight = 36;
    t.climate = Climate::Snow;
    t.bases = {{384, 90}, {384, 678}};
    t.baseRadius = 40;
    t.grassAmount = 0.2f;
    map.weather = "SNOW";
    map.ambientSound = "./media/sounds/ambient/wind.ogg";
    map.wind[2] = 0.3f;
    map.windStrength = 0.03f;
    map.ambient[0] = 0.45f;
    map.ambient[1] = 0.47f;
    map.ambient[2] = 0.52f;
    map.sunColour[0] = 0.85f;
    map.sunColour[1] = 0.88f;
    map.sunColour[2] = 0.95f;
    map.skyTop = rgb(150, 166, 188);
    map.skyHorizon = rgb(214, 220, 228);
    map.dust = rgb(220, 224, 232);
    map.vegetationMapSize = 128;
    map.vegetationCache = true;
    // 24 entries weighted towards design 2: eighteen 2s, four 1s and two 3s.
    map.treeDesigns = {2, 2, 2, 1, 2, 2, 3, 2, 2, 1, 2, 2, 2, 1, 2, 2, 3, 2, 2, 2, 1, 2, 2, 2};
    map.rocks = 8;
    map.rockTint = rgb(120, 124, 130);
    map.cloudLayers = 1;
    map.cloudColour = rgb(230, 232, 238);
    return map;
}

// Paints the side picture of the sky as a 256 by 256 vertical gradient in which every row is a
// single colour.
Canvas skySide(const MapDescription& map)
{
    Canvas c(256, 256);
    // The 1.6 power keeps the top near skyTop for longer: at y = 64 the row is only 0.5^1.6 ≈ 0.33
    // of the way to skyHorizon. The lower half ends near scaled(skyHorizon, 0.7), the colour
    // buildArchive also uses for sky_bottom.jpg.
    for (int y = 0; y < 256; ++y)
    {
        // Upper half: zenith to horizon; lower half: haze fading to the ground colour.
        Color row = y < 128 ? mix(map.skyTop, map.skyHorizon, std::pow(y / 128.0f, 1.6f))
                            : mix(map.skyHorizon, scaled(map.skyHorizon, 0.7f), (y - 128) / 128.0f);
        for (int x = 0; x < 256; ++x)
            c.at(x, y) = row;
    }
    return c;
}

// All coverage is in the alpha channel of a white picture: alpha = clamp((n - 0.42) * 2.6), so
// noise up to 0.42 is fully clear and noise from about 0.805 is fully opaque.
Canvas cloudTexture(unsigned seed)
{
    Canvas c(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            float n = fbm(x / 32.0f, y / 32.0f, seed, 5, 8);
            float a = std::max(0.0f, std::min(1.0f, (n - 0.42f) * 2.6f));
            c.at(x, y) = Color{1, 1, 1, a};
        }
    return c;
}

// The model names rock.jpg as its texture, which buildArchive stores in the same folder of the
// archive.
std::string rockModel(float size, unsigned seed)
{
    B3DWriter model;
    buildRock(model, "rock.jpg", size, seed);
    return model.serialize();
}

// Every entry goes under "<name>/". One TerrainField is shared by the scene, heightmap, ground
// textures, minimap and vegetation data, so they all describe the same terrain. Seeds derived from
// terrain.seed (+40, +50, +60, +61) make the clouds, the rock texture and the two rock models
// differ from each other and from map to map.
std::string buildArchive(irr::IrrlichtDevice* device, const MapDescription& map)
{
    TerrainField field(map.terrain);
    const std::string dir = map.name + "/";
    ZipWriter zip;
    zip.add(dir + map.name + ".irr", buildMapScene(device, map, field));
    zip.add(dir + "heightmap.png", encodeImage(device, field.heightmap(), "heightmap.png"));
    zip.add(dir + "colormap.jpg", encodeImage(device, field.groundTexture(1024), "colormap.jpg", 82));
    zip.add(dir + "detail.jpg", encodeImage(device, field.detailTexture(256), "detail.jpg", 85));
    zip.add(dir + "minimap.jpg", encodeImage(device, field.minimap(512), "minimap.jpg", 85));
    zip.add(dir + "vegetationMap.png",
            encodeImage(device, field.vegetationMap(map.vegetationMapSize), "vegetationMap.png"));
    if (map.vegetationCache)
        zip.add(dir + "vegetation.xml", field.vegetationCache(map.vegetationMapSize, 35.0f));
    zip.add(dir + "sky_side.jpg", encodeImage(device, skySide(map), "sky_side.jpg"));
    zip.add(dir + "sky_top.jpg", encodeImage(device, Canvas(64, 64, map.skyTop), "sky_top.jpg"));
    zip.add(dir + "sky_bottom.jpg",
            encodeImage(device, Canvas(64, 64, scaled(map.skyHorizon, 0.7f)), "sky_bottom.jpg"));
    zip.add(dir + "clouds.png", encodeImage(device, cloudTexture(map.terrain.seed + 40), "clouds.png"));
    zip.add(dir + "rock.jpg", encodeImage(device, rockTexture(map.terrain.seed + 50, map.rockTint), "rock.jpg"));
    zip.add(dir + "rock1.b3d", rockModel(3.0f, map.terrain.seed + 60));
    zip.add(dir + "rock2.b3d", rockModel(5.0f, map.terrain.seed + 61));
    return zip.bytes();
}

// Creates the parent folders, then replaces any existing file. A failed open or write leaves the
// stream failed and is reported as runtime_error; create_directories throws its own filesystem
// error.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

// Fresh descriptions are built on each call. This order fixes both the registration order and the
// line order of index.txt.
std::vector<MapDescription> mapDescriptions()
{
    return {provingGround(), valley(), tundra()};
}

// Builds each name's archive at most once. The lock is held during the build, so concurrent
// callers wait instead of building twice. The returned reference stays valid because std::map
// nodes never move and nothing is erased. A later description with an already cached name gets the
// first archive, and the device passed on later calls goes unused.
const std::string& mapArchive(irr::IrrlichtDevice* device, const MapDescription& map)
{
    static std::mutex guard;
    static std::map<std::string, std::string> built;
    std::lock_guard<std::mutex> lock(guard);
    auto found = built.find(map.name);
    if (found == built.end())
        found = built.emplace(map.name, buildArchive(device, map)).first;
    return found->second;
}

void registerMaps(MediaRegistry& registry)
{
    // The recipe captures its description by value because the vector from mapDescriptions is a
    // temporary that is gone by the time the recipe runs.
    for (const MapDescription& map : mapDescriptions())
        registry.add(fileEntry("media/maps/" + map.name + ".map", MediaKind::Map),
                     [map](const GenContext& context, const MediaEntry& entry) {
                         writeFile(outputPath(context, entry), mapArchive(context.device, map));
                     });
    registry.add(fileEntry("media/maps/index.txt", MediaKind::Text),
                 [](const GenContext& context, const MediaEntry& entry) {
                     // Digests come from mapArchive rather than from written files, so they match
                     // the .map bytes whichever recipe runs first. Each line is the name, the path
                     // and the MD5 hex digest separated by spaces.
                     std::string index;
                     for (const MapDescription& map : mapDescriptions())
                     {
                         const std::string path = "media/maps/" + map.name + ".map";
                         index += map.name + " " + path + " " + md5HexDigest(mapArchive(context.device, map)) + "\n";
                     }
                     writeFile(outputPath(context, entry), index);
                 });
}

} // namespace mediagen
