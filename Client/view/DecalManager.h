#pragma once
// TEMPORARY stand-in until the decal branch merges.
#include <IMetaTriangleSelector.h>
#include <ISceneNode.h>
#include <string>
namespace irr::scene
{
class DecalSceneNode;
}
class DecalManager
{
public:
    irr::scene::DecalSceneNode* addDecal(const irr::core::vector3df&, const irr::core::vector3df&,
                                         const irr::core::vector3df&, irr::f32, irr::scene::ISceneNode*, irr::f32,
                                         irr::f32, bool, const std::string&);
    irr::scene::DecalSceneNode* createDecal(irr::video::ITexture*, const irr::core::vector3df&,
                                            const irr::core::vector3df&, const irr::core::vector3df&, irr::f32,
                                            irr::scene::ISceneNode*, irr::f32, irr::f32, bool);
    void createQueuedDecals();
    irr::core::array<irr::scene::DecalSceneNode*> getStaticDecals();
    irr::core::array<irr::scene::DecalSceneNode*> combineDecals(const irr::core::array<irr::scene::DecalSceneNode*>&);
    irr::core::vector3df getSurfaceNormal(const irr::core::line3df&);
    irr::scene::IMetaTriangleSelector* getSelector();
    void setTerrainNode(irr::scene::ISceneNode*);
};
