#pragma once

#include <irrString.h>

namespace irr::scene
{
class IAnimatedMesh;
class ISceneManager;
} // namespace irr::scene

// The tank parts' collision models as the assembly uses them: loaded through the engine's
// mesh cache and grown by 1 % the first time, so that the shadow volumes built from them
// enclose the visible model. Later loads get the cached, already grown mesh: a model is
// never grown twice, however many tanks use it, and the collision bodies are batched from
// the same meshes.
//
// Every grown mesh is remembered with a counted reference, so a mesh that the cache lets
// go (a cleared cache, a new device) can never hand its address to a fresh, unscaled one.
// Main thread only.
class CollisionModelStore
{
public:
    // The grown model, or null (with a log line) when it cannot be loaded or the path is
    // empty. Not grabbed for the caller: the mesh cache holds it.
    static irr::scene::IAnimatedMesh* load(irr::scene::ISceneManager* sceneManager, const irr::core::stringc& path);

    static constexpr float kGrowth = 1.01f;
};
