#include "world/CollisionModelStore.h"

#include "core/Logger.h"

#include <irrlicht.h>

#include <algorithm>
#include <vector>

namespace
{
// Grown meshes, each grabbed once; they stay for the rest of the run like the cache's.
std::vector<irr::scene::IAnimatedMesh*>& grownMeshes()
{
    // Never destroyed: the meshes it holds live until the process ends.
    static auto* meshes = new std::vector<irr::scene::IAnimatedMesh*>();
    return *meshes;
}
} // namespace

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
    std::vector<irr::scene::IAnimatedMesh*>& grown = grownMeshes();
    if (std::find(grown.begin(), grown.end(), mesh) == grown.end())
    {
        sceneManager->getMeshManipulator()->scale(mesh, irr::core::vector3df(GROWTH, GROWTH, GROWTH));
        mesh->setDirty();
        mesh->grab();
        grown.push_back(mesh);
    }
    return mesh;
}
