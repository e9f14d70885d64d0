#pragma once

#include "core/EngineRef.h"

#include <IAnimatedMesh.h>
#include <IReferenceCounted.h>
#include <irrString.h>

#include <vector>

namespace irr::scene
{
class ISceneManager;
} // namespace irr::scene

// The tank parts' collision models as the assembly uses them: loaded through the engine's
// mesh cache and grown by 1 % the first time, so that the shadow volumes built from them
// enclose the visible model. Later loads get the cached, already grown mesh: a model is
// never grown twice, however many tanks use it, and the collision bodies are batched from
// the same meshes.
//
// Every grown mesh is remembered with a counted reference, so a mesh that the cache lets
// go (a cleared cache) can never hand its address to a fresh, unscaled one. One store per
// engine device: the device owner holds it and ends it with the device, whose mesh cache
// the new device does not share. Reference counted: a World made for a device of its own
// (tests, tools) holds one too. Main thread only.
class CollisionModelStore : public virtual irr::IReferenceCounted
{
public:
    CollisionModelStore() = default;
    CollisionModelStore(const CollisionModelStore&) = delete;
    CollisionModelStore& operator=(const CollisionModelStore&) = delete;

    // The grown model, or null (with a log line) when it cannot be loaded or the path is
    // empty. Not grabbed for the caller: the mesh cache holds it.
    irr::scene::IAnimatedMesh* load(irr::scene::ISceneManager* sceneManager, const irr::core::stringc& path);

    // How many meshes this store has grown.
    std::size_t getGrownCount() const { return grown.size(); }

    static constexpr float kGrowth = 1.01f;

private:
    std::vector<EngineRef<irr::scene::IAnimatedMesh>> grown;
};
