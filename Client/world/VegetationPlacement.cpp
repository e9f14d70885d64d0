// Planting a map's vegetation from its vegetation map image: every pixel stands for one
// cell of the terrain, a pixel of a group's key colour grows that group in its cell, and
// the cells are gathered into square patches of patchSize units.
#include "world/VegetationLoader.h"

#include "core/GameRandom.h"
#include "core/Logger.h"

namespace
{
struct Offset
{
    irr::f32 x, z; // in cells, from the cell's reference point
};

// The fixed candidates of each density; densities 1 and 5 add one random point first.
const Offset kDensity2[] = {{-0.75f, 0.25f}, {-0.25f, 0.75f}};
const Offset kDensity3[] = {{-0.5f, 0.25f}, {-0.75f, 0.25f}, {-0.25f, 0.75f}, {-1.0f, 0.75f}};
const Offset kDensity4[] = {{-0.25f, 0.25f}, {-0.75f, 0.25f}, {-0.25f, 0.75f}, {-0.75f, 0.75f}};

template <size_t N>
std::vector<Offset> offsets(const Offset (&list)[N])
{
    return std::vector<Offset>(list, list + N);
}

std::vector<Offset> fixedCandidates(irr::s32 density)
{
    switch (density)
    {
    case 2:
        return offsets(kDensity2);
    case 3:
        return offsets(kDensity3);
    case 4:
    case 5:
        return offsets(kDensity4);
    default:
        return {};
    }
}

bool strictlyInside(irr::f32 value, irr::f32 low, irr::f32 high)
{
    return value > low && value < high;
}
} // namespace

void VegetationLoader::loadFromImage(irr::video::IImage* image, irr::scene::ITerrainSceneNode* terrainNode)
{
    lastMade.clear();
    // A terrain whose height map could not be read has no ground, and no material: nothing
    // grows on it.
    if (!image || !terrainNode || terrainNode->getMaterialCount() == 0)
        return;
    terrain = terrainNode;
    Logger& log = Logger::getInstance();
    log.log(1, "Loading vegetation from Image..");
    log.logf(0, "Vegetation patch size: %d", patchSize);
    if (!copyTerrainTexture())
        fallbackGroundColor = terrain->getMaterial(0).AmbientColor;
    terrainBox = terrain->getBoundingBox();
    const irr::core::dimension2du size = image->getDimension();
    const irr::f32 extentX = terrainBox.MaxEdge.X - terrainBox.MinEdge.X;
    const irr::f32 extentZ = terrainBox.MaxEdge.Z - terrainBox.MinEdge.Z;
    cellSizeX = size.Width ? extentX / size.Width : 0.f;
    cellSizeZ = size.Height ? extentZ / size.Height : 0.f;
    if (patchSize <= 0 || cellSizeX > patchSize || cellSizeZ > patchSize)
    {
        log.log(1, "Vegetation patch size to small for this vegetation map!");
        terrain = nullptr;
        return;
    }
    const auto nx = static_cast<irr::s32>(extentX / patchSize + 1.f);
    const auto nz = static_cast<irr::s32>(extentZ / patchSize + 1.f);
    log.logf(0, "Vegetation patches: %d", nx * nz);
    PatchTable table = gatherCells(*image, nx, nz);
    int nodes = 0;
    for (const auto& patch : table)
        if (patch)
        {
            plantPatch(*patch);
            nodes += makeNodes(*patch);
        }
    writeCache(table);
    terrain = nullptr; // the scene owns it and goes with the map
    log.logf(0, "Patches with Vegetation: %d", nodes);
}

// A copy of the terrain's ground texture for the ground colours. False when there is
// none to copy (no texture, or a driver whose textures cannot be read back).
bool VegetationLoader::copyTerrainTexture()
{
    terrainImage = nullptr;
    irr::video::ITexture* texture = terrain->getMaterial(0).getTexture(0);
    if (!texture)
        return false;
    void* data = texture->lock(irr::video::ETLM_READ_ONLY, 0);
    if (!data)
        return false;
    terrainImage = adoptRef(getDevice()->getVideoDriver()->createImageFromData(texture->getColorFormat(),
                                                                               texture->getSize(), data, false, true));
    texture->unlock();
    return terrainImage.get() != nullptr;
}

// The scan: column 0 lies at the terrain's high-X edge, row 0 at low Z. Each matching pixel
// adds its cell's reference point to its patch's group.
VegetationLoader::PatchTable VegetationLoader::gatherCells(irr::video::IImage& image, irr::s32 nx, irr::s32 nz) const
{
    PatchTable table(static_cast<size_t>(nx) * static_cast<size_t>(nz));
    const irr::core::dimension2du size = image.getDimension();
    const irr::f32 extentX = terrainBox.MaxEdge.X - terrainBox.MinEdge.X;
    const irr::f32 middle = (terrainBox.MinEdge.Y + terrainBox.MaxEdge.Y) / 2.f;
    irr::f32 z = 0.f;
    for (irr::u32 y = 0; y < size.Height; ++y)
    {
        z += cellSizeZ;
        irr::f32 xs = extentX;
        for (irr::u32 x = 0; x < size.Width; ++x)
        {
            xs -= cellSizeX;
            const VegetationGroup* group = findGroup(image.getPixel(x, y).color);
            if (!group || group->entries.empty())
                continue; // no key has an alpha below 255, so such pixels never match
            const auto px = static_cast<irr::s32>(xs / patchSize);
            const auto pz = static_cast<irr::s32>(z / patchSize);
            // Summed in floats, z can reach nz on the last row: such a cell has no slot.
            if (px < 0 || pz < 0 || px >= nx || pz >= nz)
                continue;
            std::unique_ptr<VegetationPatch>& patch = table[static_cast<size_t>(px + pz * nx)];
            if (!patch)
                patch = std::make_unique<VegetationPatch>();
            patch->positions[patch->indexOf(group)].push_back(irr::core::vector3df(xs, middle, z));
        }
    }
    return table;
}

void VegetationLoader::plantPatch(VegetationPatch& patch)
{
    for (size_t g = 0; g < patch.groups.size(); ++g)
    {
        const irr::s32 density = patch.groups[g]->density;
        const std::vector<Offset> fixed = fixedCandidates(density);
        const bool randomPoint = density == 1 || density == 5;
        std::vector<irr::core::vector3df> planted;
        for (const irr::core::vector3df& cell : patch.positions[g])
        {
            if (randomPoint)
            {
                const irr::f32 r1 = cellSizeX != 0.f ? gameRandUnit() : 0.f;
                const irr::f32 r2 = cellSizeZ != 0.f ? gameRandUnit() : 0.f;
                plantCandidate(patch, g, cell.X - r1 * cellSizeX, cell.Z + r2 * cellSizeZ, planted);
            }
            for (const Offset& offset : fixed)
                plantCandidate(patch, g, cell.X + offset.x * cellSizeX, cell.Z + offset.z * cellSizeZ, planted);
        }
        patch.positions[g] = std::move(planted);
    }
}

// A candidate off the terrain is dropped without a trace.
void VegetationLoader::plantCandidate(VegetationPatch& patch, size_t index, irr::f32 x, irr::f32 z,
                                      std::vector<irr::core::vector3df>& planted) const
{
    const irr::f32 middle = (terrainBox.MinEdge.Y + terrainBox.MaxEdge.Y) / 2.f;
    if (!strictlyInside(x, terrainBox.MinEdge.X, terrainBox.MaxEdge.X) ||
        !strictlyInside(z, terrainBox.MinEdge.Z, terrainBox.MaxEdge.Z) ||
        !strictlyInside(middle, terrainBox.MinEdge.Y, terrainBox.MaxEdge.Y) || !terrain)
        return;
    const irr::core::vector3df point(x, terrain->getHeight(x, z), z);
    planted.push_back(point);
    patch.normals[index].push_back(getTerrainNormal(point));
    if (patch.groups[index]->useGroundColor)
        patch.colors[index].push_back(getGroundColor(point));
}

irr::core::vector3df VegetationLoader::getTerrainNormal(const irr::core::vector3df& point) const
{
    irr::core::triangle3df triangle; // all corners zero when nothing is hit
    irr::scene::ITriangleSelector* selector = terrain ? terrain->getTriangleSelector() : nullptr;
    if (selector)
    {
        const irr::core::line3df segment(point.X, point.Y + 100.f, point.Z, point.X, point.Y - 100.f, point.Z);
        irr::core::vector3df hit;
        irr::scene::ISceneNode* node = nullptr;
        getDevice()->getSceneManager()->getSceneCollisionManager()->getCollisionPoint(segment, selector, hit, triangle,
                                                                                      node);
    }
    irr::core::vector3df normal = (triangle.pointB - triangle.pointA).crossProduct(triangle.pointC - triangle.pointA);
    if (normal.getLengthSQ() != 0.f)
        normal.normalize();
    return normal;
}

irr::video::SColor VegetationLoader::getGroundColor(const irr::core::vector3df& point) const
{
    if (!terrainImage)
        return fallbackGroundColor;
    const irr::core::dimension2du size = terrainImage->getDimension();
    const auto width = static_cast<irr::s32>(size.Width);
    const auto height = static_cast<irr::s32>(size.Height);
    const irr::f32 extentX = terrainBox.MaxEdge.X - terrainBox.MinEdge.X;
    const irr::f32 extentZ = terrainBox.MaxEdge.Z - terrainBox.MinEdge.Z;
    if (extentX <= 0.f || extentZ <= 0.f)
        return fallbackGroundColor;
    const auto tx = static_cast<irr::s32>(width - (point.X / extentX) * width);
    const auto tz = static_cast<irr::s32>((point.Z / extentZ) * height);
    auto texel = [&](irr::s32 u, irr::s32 v) {
        if (u < 0 || v < 0 || u >= width || v >= height)
            return irr::video::SColor(0);
        return terrainImage->getPixel(static_cast<irr::u32>(u), static_cast<irr::u32>(v));
    };
    const bool coarseCells = cellSizeX > extentX / width && cellSizeZ > extentZ / height;
    if (tx < 2 || tz < 2 || tx >= width || tz >= height || !coarseCells)
        return texel(tx, tz);
    irr::u32 red = 0, green = 0, blue = 0;
    for (irr::s32 dz = -1; dz <= 1; ++dz)
        for (irr::s32 dx = -1; dx <= 1; ++dx)
        {
            const irr::video::SColor c = texel(tx + dx, tz + dz);
            red += c.getRed();
            green += c.getGreen();
            blue += c.getBlue();
        }
    return irr::video::SColor(255, red / 9, green / 9, blue / 9);
}
