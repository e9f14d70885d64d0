#pragma once

#include "core/EngineRef.h"

#include <irrlicht.h>

#include <vector>

namespace irr
{
namespace scene
{

// True when the driver draws the material in the transparent pass.
bool isTransparentMaterial(video::IVideoDriver* driver, const video::SMaterial& material);

// Registers a node that draws its materials itself for the solid pass when any of them is
// solid and for the transparent pass when any is transparent, so each buffer is drawn in
// the pass its material belongs to.
void registerForMaterialPasses(ISceneNode& node, ISceneManager& sceneManager);

// The meshes of a level-of-detail node, one per distance: level 0 is the model itself,
// level k a copy reduced by edge collapse to 1 - reduction * k / (n - 1) of each buffer's
// triangles, every level continuing the simplification of the one before. Reduced levels
// of a model in the engine's mesh cache are cached there under
// "<model's cache name>_LOD=<k>_Distance=<distance k>" so later nodes for the same model
// take them instead of simplifying again. A model that is not in the cache gets levels of
// its own (an empty name would make unrelated models share them).
class LODLevels
{
public:
    LODLevels(const core::array<f32>& distances, f32 reduction);
    LODLevels(const LODLevels&) = delete;
    LODLevels& operator=(const LODLevels&) = delete;

    // Makes `mesh` level 0 and fills the reduced levels from the cache or by simplifying.
    void setMesh(IMesh* mesh, ISceneManager* sceneManager);

    IMesh* getBase() const { return levels.empty() ? nullptr : levels[0].get(); }
    // The mesh of a level; at or beyond the last level, the last.
    IMesh* getLevel(u32 level) const;
    u32 getLevelCount() const { return static_cast<u32>(levels.size()); }
    // The first level whose distance is at least `distance`; beyond all, the last.
    u32 chooseLevel(f32 distance) const;
    // The level for a node seen from the scene's active camera (0 without a camera).
    u32 chooseLevelFor(const ISceneNode& node, ISceneManager& sceneManager) const;
    // Cache name of a reduced level (level >= 1); the model part is empty when the model is
    // not in the cache (such levels are then never cached).
    io::path getLevelMeshName(u32 level) const;

    const core::array<f32>& getDistances() const { return distances; }
    f32 getReduction() const { return reduction; }

    // Off: level 0 at every distance.
    bool LevelOfDetailOn;

private:
    void setAllLevels(IMesh* mesh);
    bool takeCachedLevels(IMeshCache* cache);
    void buildLevels(IMesh* mesh, ISceneManager* sceneManager);

    core::array<f32> distances;
    f32 reduction;
    std::vector<EngineRef<IMesh>> levels; // each level holds its mesh
    io::path modelName;
};

} // namespace scene
} // namespace irr
