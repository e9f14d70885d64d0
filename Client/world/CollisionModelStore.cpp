/*
 * Loads a collision mesh through the scene manager's cache and scales it by kGrowth once per mesh,
 * keeping a counted reference to each mesh it scaled.
 */
#include "world/CollisionModelStore.h"

#include "core/Logger.h"

#include <irrlicht.h>

#include <algorithm>

irr::scene::IAnimatedMesh* CollisionModelStore::load(irr::scene::ISceneManager* sceneManager,
                                                     const irr::core::stringc& path)
{
    if (!sceneManager || path.empty())
        return nullptr;
    irr::scene::IAnimatedMesh* mesh = sceneManager->getMesh(path);
    if (!mesh)
    {
        Logger::getInstance().logf(1, "Collision model %s could not be loaded", path.c_str());
        return nullptr;
    }
    const auto isThisMesh = [mesh](const EngineRef<irr::scene::IAnimatedMesh>& held) { return held.get() == mesh; };
    // Matched by address; the held reference keeps that address from going to a new mesh.
    if (std::none_of(grown.begin(), grown.end(), isThisMesh))
    {
        sceneManager->getMeshManipulator()->scale(mesh, irr::core::vector3df(kGrowth, kGrowth, kGrowth));
        // Marks the scaled buffers changed so their hardware copies are rebuilt.
        mesh->setDirty();
        grown.push_back(shareRef(mesh));
    }
    return mesh;
}
