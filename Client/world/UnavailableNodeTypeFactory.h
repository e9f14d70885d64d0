#pragma once

#include <ISceneNodeFactory.h>
#include <irrString.h>

#include <set>
#include <string>

namespace irr::scene
{
class ISceneManager;
}

// A scene-node factory that makes nothing: the scene loader asks it for the node types no
// other registered factory makes, and it says once per type and load which ones a map scene
// names but this build cannot make; the engine's loader then leaves such nodes out. It makes
// nothing itself, so the order in which the factories are asked does not matter.
class UnavailableNodeTypeFactory : public irr::scene::ISceneNodeFactory
{
public:
    explicit UnavailableNodeTypeFactory(irr::scene::ISceneManager* sceneManager);

    // Forget the types reported so far (a new scene is being loaded).
    void beginScene() { reported.clear(); }
    const std::set<std::string>& getReportedTypes() const { return reported; }

    irr::scene::ISceneNode* addSceneNode(irr::scene::ESCENE_NODE_TYPE type, irr::scene::ISceneNode* parent) override;
    irr::scene::ISceneNode* addSceneNode(const irr::c8* typeName, irr::scene::ISceneNode* parent) override;
    irr::u32 getCreatableSceneNodeTypeCount() const override { return 0; }
    irr::scene::ESCENE_NODE_TYPE getCreateableSceneNodeType(irr::u32) const override
    {
        return irr::scene::ESNT_UNKNOWN;
    }
    const irr::c8* getCreateableSceneNodeTypeName(irr::u32) const override { return nullptr; }
    const irr::c8* getCreateableSceneNodeTypeName(irr::scene::ESCENE_NODE_TYPE) const override { return nullptr; }

private:
    bool anotherFactoryMakes(const irr::c8* typeName) const;

    // Not grabbed: the scene manager holds this factory, never the other way round.
    irr::scene::ISceneManager* sceneManager;
    std::set<std::string> reported;
};
