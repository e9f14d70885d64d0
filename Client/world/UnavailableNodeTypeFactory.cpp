/*
 * Answers the scene loader's requests for named node types by logging each name that no other
 * registered factory can make, once per name until beginScene, and always returns null so the
 * loader skips the node.
 */
#include "world/UnavailableNodeTypeFactory.h"

#include "core/Logger.h"

#include <ISceneManager.h>

#include <cstring>

UnavailableNodeTypeFactory::UnavailableNodeTypeFactory(irr::scene::ISceneManager* sceneManager)
    : sceneManager(sceneManager)
{
}

irr::scene::ISceneNode* UnavailableNodeTypeFactory::addSceneNode(irr::scene::ESCENE_NODE_TYPE, irr::scene::ISceneNode*)
{
    // Requests by type enum return null without logging; only named requests are reported.
    return nullptr;
}

irr::scene::ISceneNode* UnavailableNodeTypeFactory::addSceneNode(const irr::c8* typeName, irr::scene::ISceneNode*)
{
    if (!typeName || anotherFactoryMakes(typeName))
        return nullptr;
    // The name comes from a file: bounded, and only the first time per scene.
    std::string name(typeName, strnlen(typeName, 64));
    // insert's second is true only for a name not yet in the set, which gives the once-per-name
    // rule.
    if (reported.insert(name).second)
        Logger::getInstance().logf(1, "Scene node type '%s' is not available: its nodes are skipped", name.c_str());
    return nullptr;
}

bool UnavailableNodeTypeFactory::anotherFactoryMakes(const irr::c8* typeName) const
{
    const irr::core::stringc wanted(typeName);
    for (irr::u32 f = 0; f < sceneManager->getRegisteredSceneNodeFactoryCount(); ++f)
    {
        irr::scene::ISceneNodeFactory* factory = sceneManager->getSceneNodeFactory(f);
        if (factory == this)
            continue;
        for (irr::u32 t = 0; t < factory->getCreatableSceneNodeTypeCount(); ++t)
        {
            const irr::c8* name = factory->getCreateableSceneNodeTypeName(t);
            if (name && wanted == name)
                return true;
        }
    }
    return false;
}
