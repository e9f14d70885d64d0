/*
 * Picks render passes for nodes by material transparency and builds, caches and selects a model's
 * level-of-detail meshes. setMesh first points every level at the model, then replaces the reduced
 * ones either with meshes already in the scene manager's cache or by running one progressive
 * simplifier per buffer through rising reduction targets. Callers then pick a level by distance
 * with chooseLevel or chooseLevelFor and fetch its mesh with getLevel, which clamps the index.
 */
#include "scene/LODLevels.h"

#include "scene/ProgressiveMeshBuffer.h"

#include "core/Logger.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace irr
{
namespace scene
{

bool isTransparentMaterial(video::IVideoDriver* driver, const video::SMaterial& material)
{
    // A material type the driver has no renderer for counts as solid.
    video::IMaterialRenderer* renderer = driver->getMaterialRenderer(material.MaterialType);
    return renderer && renderer->isTransparent();
}

void registerForMaterialPasses(ISceneNode& node, ISceneManager& sceneManager)
{
    video::IVideoDriver* driver = sceneManager.getVideoDriver();
    bool solid = false;
    bool transparent = false;
    const u32 count = node.getMaterialCount();
    // The scan stops once both passes are needed, since later materials cannot change either flag;
    // a node with no materials registers for neither pass.
    for (u32 i = 0; i < count && !(solid && transparent); ++i)
    {
        if (isTransparentMaterial(driver, node.getMaterial(i)))
            transparent = true;
        else
            solid = true;
    }
    if (solid)
        sceneManager.registerNodeForRendering(&node, ESNRP_SOLID);
    if (transparent)
        sceneManager.registerNodeForRendering(&node, ESNRP_TRANSPARENT);
}

LODLevels::LODLevels(const core::array<f32>& levelDistances, f32 levelReduction)
    : LevelOfDetailOn(true), distances(levelDistances), reduction(levelReduction), levels(levelDistances.size())
{
}

void LODLevels::setAllLevels(IMesh* mesh)
{
    // Each slot takes its own reference to the same mesh, so a level that is never reduced still
    // draws the full model.
    for (EngineRef<IMesh>& level : levels)
        level = shareRef(mesh);
}

void LODLevels::setMesh(IMesh* mesh, ISceneManager* sceneManager)
{
    // Passing the current base again changes nothing, so the reduced levels are not rebuilt.
    if (!mesh || mesh == getBase())
        return;
    setAllLevels(mesh);
    // With fewer than two distances there is no level to reduce, and without a scene manager there
    // is no cache or manipulator: every level stays the full model.
    if (levels.size() < 2 || !sceneManager)
        return;
    IMeshCache* cache = sceneManager->getMeshCache();
    // A mesh not in the cache gets an empty name, which skips the cache lookup below and the cache
    // insertion in buildLevels.
    modelName = cache->getMeshName(mesh).getPath();
    if (!modelName.empty() && takeCachedLevels(cache))
        return;
    buildLevels(mesh, sceneManager);
}

// Any cached level stops the building; levels not found keep the model's own mesh.
bool LODLevels::takeCachedLevels(IMeshCache* cache)
{
    bool found = false;
    // Level 0 is the model itself and is never stored under a level name, so the search starts at
    // 1.
    for (u32 k = 1; k < levels.size(); ++k)
    {
        const io::path name = getLevelMeshName(k);
        if (!cache->isMeshLoaded(name))
            continue;
        levels[k] = shareRef<IMesh>(cache->getMeshByName(name));
        found = true;
    }
    return found;
}

void LODLevels::buildLevels(IMesh* mesh, ISceneManager* sceneManager)
{
    const u32 bufferCount = mesh->getMeshBufferCount();
    std::vector<std::unique_ptr<ProgressiveMeshBuffer>> simplifiers;
    std::vector<u32> triangleCounts;
    // One simplifier per buffer lives across all levels, so each level continues contracting from
    // where the previous one stopped instead of starting again from the full mesh.
    for (u32 i = 0; i < bufferCount; ++i)
    {
        simplifiers.push_back(std::make_unique<ProgressiveMeshBuffer>(mesh->getMeshBuffer(i)));
        triangleCounts.push_back(simplifiers.back()->getTriangleCount());
    }
    IMeshBuffer* first = mesh->getMeshBuffer(0);
    // The first buffer's vertex type decides for the whole mesh whether tangents or normals are
    // recomputed; a mesh without buffers counts as having no tangents.
    const bool tangents = first && first->getVertexType() == video::EVT_TANGENTS;
    IMeshManipulator* manipulator = sceneManager->getMeshManipulator();
    const u32 steps = levels.size() - 1;

    for (u32 k = 1; k <= steps; ++k)
    {
        EngineRef<SMesh> reduced = adoptRef(new SMesh());
        for (u32 i = 0; i < bufferCount; ++i)
        {
            const f32 total = static_cast<f32>(triangleCounts[i]);
            // With 1000 triangles, reduction 0.6 and three distances (steps 2), level 1 targets
            // 1000 - 300 = 700 and level 2 targets 400; the cast drops any fraction.
            const u32 target = static_cast<u32>(total - total * reduction / static_cast<f32>(steps) * static_cast<f32>(k));
            Logger::getInstance().logf(0, "Contracting till Triangles: %d:", static_cast<int>(target));
            simplifiers[i]->contract(target);
            reduced->addMeshBuffer(simplifiers[i]->getMeshBuffer().get());
        }
        reduced->recalculateBoundingBox();
        if (tangents)
            manipulator->recalculateTangents(reduced.get(), true, false, false);
        else
            manipulator->recalculateNormals(reduced.get(), false, false);
        // adoptRef takes the manipulator's creation reference; the cache holds the mesh by its own
        // reference once it is added there.
        EngineRef<IAnimatedMesh> level = adoptRef(manipulator->createAnimatedMesh(reduced.get(), EAMT_UNKNOWN));
        if (!modelName.empty())
        {
            const io::path name = getLevelMeshName(k);
            sceneManager->getMeshCache()->addMesh(name, level.get());
            Logger::getInstance().logf(0, "Added LOD mesh to cache: Path: %s", name.c_str());
        }
        levels[k] = std::move(level);
    }
}

IMesh* LODLevels::getLevel(u32 level) const
{
    if (levels.empty())
        return nullptr;
    // Clamping makes any index past the end, such as 7 with 3 levels, give the last mesh.
    return levels[std::min<size_t>(level, levels.size() - 1)].get();
}

u32 LODLevels::chooseLevel(f32 distance) const
{
    if (!LevelOfDetailOn || levels.empty())
        return 0;
    // With distances {50, 150, 400}, a distance of 30 gives 0, exactly 150 gives 1 because the
    // bound is inclusive, and 500 falls through to level 2.
    for (u32 i = 0; i < distances.size(); ++i)
        if (distances[i] >= distance)
            return i;
    return levels.size() - 1;
}

io::path LODLevels::getLevelMeshName(u32 level) const
{
    // Only indices with a distance get a name; any other index gives an empty path.
    if (level >= distances.size())
        return io::path();
    io::path name = modelName;
    name += "_LOD=";
    // A model cached as "tank.b3d" with distances {50, 150, 400} names level 2
    // "tank.b3d_LOD=2_Distance=400"; the distance is cut to a whole number.
    name += level;
    name += "_Distance=";
    name += static_cast<s32>(distances[level]);
    return name;
}

u32 LODLevels::chooseLevelFor(const ISceneNode& node, ISceneManager& sceneManager) const
{
    ICameraSceneNode* camera = sceneManager.getActiveCamera();
    // Without an active camera there is no distance to measure, so the full model is chosen.
    if (!camera)
        return 0;
    return chooseLevel(camera->getAbsolutePosition().getDistanceFrom(node.getAbsolutePosition()));
}

} // namespace scene
} // namespace irr
