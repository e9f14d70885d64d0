// The three map archives (media/maps/<name>.map) and media/maps/index.txt.
#include "EntryHelpers.h"
#include "ImageBytes.h"
#include "MapSpec.h"
#include "ModelTextures.h"
#include "PropModels.h"
#include "ZipWriter.h"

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

MapSpec provingGround()
{
    MapSpec spec;
    spec.name = "proving_ground";
    TerrainStyle& t = spec.terrain;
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
    spec.weather = "CLEAR";
    spec.skyTop = rgb(64, 116, 196);
    spec.skyHorizon = rgb(178, 206, 234);
    spec.dust = rgb(150, 128, 96);
    spec.vegetationMapSize = 64;
    spec.rocks = 8;
    spec.rockTint = rgb(150, 140, 126);
    spec.cloudLayers = 2;
    spec.cloudColour = rgb(245, 245, 250);
    return spec;
}

MapSpec valley()
{
    MapSpec spec;
    spec.name = "valley";
    TerrainStyle& t = spec.terrain;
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
    spec.weather = "RAIN";
    spec.ambientSound = "./media/sounds/ambient/ambient_storm.mp3";
    spec.wind[0] = 0.6f;
    spec.wind[2] = 0.8f;
    spec.windStrength = 0.02f;
    spec.ambient[0] = 0.3f;
    spec.ambient[1] = 0.32f;
    spec.ambient[2] = 0.34f;
    spec.sunColour[0] = 0.75f;
    spec.sunColour[1] = 0.75f;
    spec.sunColour[2] = 0.78f;
    spec.skyTop = rgb(86, 92, 102);
    spec.skyHorizon = rgb(150, 154, 160);
    spec.dust = rgb(110, 100, 84);
    spec.vegetationMapSize = 128;
    for (int i = 0; i < 40; ++i)
        spec.treeDesigns.push_back(i % 5);
    spec.rocks = 10;
    spec.rockTint = rgb(130, 128, 120);
    spec.cloudLayers = 1;
    spec.cloudColour = rgb(140, 144, 150);
    spec.decals = 6;
    return spec;
}

MapSpec tundra()
{
    MapSpec spec;
    spec.name = "tundra";
    TerrainStyle& t = spec.terrain;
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
    spec.weather = "SNOW";
    spec.ambientSound = "./media/sounds/ambient/wind.ogg";
    spec.wind[2] = 0.3f;
    spec.windStrength = 0.03f;
    spec.ambient[0] = 0.45f;
    spec.ambient[1] = 0.47f;
    spec.ambient[2] = 0.52f;
    spec.sunColour[0] = 0.85f;
    spec.sunColour[1] = 0.88f;
    spec.sunColour[2] = 0.95f;
    spec.skyTop = rgb(150, 166, 188);
    spec.skyHorizon = rgb(214, 220, 228);
    spec.dust = rgb(220, 224, 232);
    spec.vegetationMapSize = 128;
    spec.vegetationCache = true;
    spec.treeDesigns = {2, 2, 2, 1, 2, 2, 3, 2, 2, 1, 2, 2, 2, 1, 2, 2, 3, 2, 2, 2, 1, 2, 2, 2};
    spec.rocks = 8;
    spec.rockTint = rgb(120, 124, 130);
    spec.cloudLayers = 1;
    spec.cloudColour = rgb(230, 232, 238);
    return spec;
}

Canvas skySide(const MapSpec& spec)
{
    Canvas c(256, 256);
    for (int y = 0; y < 256; ++y)
    {
        // Upper half: zenith to horizon; lower half: haze fading to the ground colour.
        Color row = y < 128 ? mix(spec.skyTop, spec.skyHorizon, std::pow(y / 128.0f, 1.6f))
                            : mix(spec.skyHorizon, scaled(spec.skyHorizon, 0.7f), (y - 128) / 128.0f);
        for (int x = 0; x < 256; ++x)
            c.at(x, y) = row;
    }
    return c;
}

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

std::string rockModel(float size, unsigned seed)
{
    B3DWriter model;
    buildRock(model, "rock.jpg", size, seed);
    return model.serialize();
}

std::string buildArchive(irr::IrrlichtDevice* device, const MapSpec& spec)
{
    TerrainField field(spec.terrain);
    const std::string dir = spec.name + "/";
    ZipWriter zip;
    zip.add(dir + spec.name + ".irr", buildMapScene(device, spec, field));
    zip.add(dir + "heightmap.png", encodeImage(device, field.heightmap(), "heightmap.png"));
    zip.add(dir + "colormap.jpg", encodeImage(device, field.groundTexture(1024), "colormap.jpg", 82));
    zip.add(dir + "detail.jpg", encodeImage(device, field.detailTexture(256), "detail.jpg", 85));
    zip.add(dir + "minimap.jpg", encodeImage(device, field.minimap(512), "minimap.jpg", 85));
    zip.add(dir + "vegetationMap.png", encodeImage(device, field.vegetationMap(spec.vegetationMapSize), "vegetationMap.png"));
    if (spec.vegetationCache)
        zip.add(dir + "vegetation.xml", field.vegetationCache(spec.vegetationMapSize, 35.0f));
    zip.add(dir + "sky_side.jpg", encodeImage(device, skySide(spec), "sky_side.jpg"));
    zip.add(dir + "sky_top.jpg", encodeImage(device, Canvas(64, 64, spec.skyTop), "sky_top.jpg"));
    zip.add(dir + "sky_bottom.jpg", encodeImage(device, Canvas(64, 64, scaled(spec.skyHorizon, 0.7f)), "sky_bottom.jpg"));
    zip.add(dir + "clouds.png", encodeImage(device, cloudTexture(spec.terrain.seed + 40), "clouds.png"));
    zip.add(dir + "rock.jpg", encodeImage(device, rockTexture(spec.terrain.seed + 50, spec.rockTint), "rock.jpg"));
    zip.add(dir + "rock1.b3d", rockModel(3.0f, spec.terrain.seed + 60));
    zip.add(dir + "rock2.b3d", rockModel(5.0f, spec.terrain.seed + 61));
    return zip.bytes();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

std::vector<MapSpec> mapSpecs()
{
    return {provingGround(), valley(), tundra()};
}

const std::string& mapArchive(irr::IrrlichtDevice* device, const MapSpec& spec)
{
    static std::mutex guard;
    static std::map<std::string, std::string> built;
    std::lock_guard<std::mutex> lock(guard);
    auto found = built.find(spec.name);
    if (found == built.end())
        found = built.emplace(spec.name, buildArchive(device, spec)).first;
    return found->second;
}

void registerMaps(MediaRegistry& registry)
{
    for (const MapSpec& spec : mapSpecs())
        registry.add(fileEntry("media/maps/" + spec.name + ".map", MediaKind::Map),
                     [spec](const GenContext& context, const MediaEntry& entry) {
                         writeFile(outputPath(context, entry), mapArchive(context.device, spec));
                     });
    registry.add(fileEntry("media/maps/index.txt", MediaKind::Text), [](const GenContext& context, const MediaEntry& entry) {
        std::string index;
        for (const MapSpec& spec : mapSpecs())
        {
            const std::string path = "media/maps/" + spec.name + ".map";
            index += spec.name + " " + path + " " + md5Hex(mapArchive(context.device, spec)) + "\n";
        }
        writeFile(outputPath(context, entry), index);
    });
}

} // namespace mediagen
