#pragma once

#include "core/EngineRef.h"
#include "view/DecalMeshBuilder.h"
#include "view/DecalSceneNode.h"

#include <irrlicht.h>

#include <optional>
#include <vector>

// Makes the decals of a match: scorches, bullet holes, track prints and the decals a map
// places as placeholders. Each decal is cut from the triangles of the manager's selector
// (the terrain and the rocks of the map, filled by the view after each map load) and hung
// into the scene as a DecalSceneNode, which then lives, fades and goes by itself.
//
// Lifetime: one per view, from its set-up to its clean-up. The scene manager and the driver
// are borrowed; the selector is the manager's own; the terrain node is held so that a
// cleared scene cannot leave it dangling.
class DecalManager
{
public:
    // Placeholders of a map scene: their six attributes and material 0's texture describe a decal.
    static const irr::scene::ESCENE_NODE_TYPE PlaceholderType =
        static_cast<irr::scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('e', 'd', 'c', 'l'));

    DecalManager(irr::scene::ISceneManager* sceneManager, irr::video::IVideoDriver* driver,
                 irr::scene::DecalClock clock = nullptr);
    virtual ~DecalManager();
    DecalManager(const DecalManager&) = delete;
    DecalManager& operator=(const DecalManager&) = delete;

    // createDecal with the texture loaded from the file.
    irr::scene::DecalSceneNode* addDecal(const irr::core::vector3df& position, const irr::core::vector3df& dimension,
                                         const irr::core::vector3df& normal, irr::f32 textureRotation,
                                         irr::scene::ISceneNode* parent, irr::f32 lifetime, irr::f32 drawDistance,
                                         bool useTerrainOnly, const irr::io::path& textureFile);
    // A decal of the given size at the position, projected along the normal and turned by the
    // texture rotation (degrees) about it; the parent (the root when none) holds the node.
    // None when the selector holds no triangle at all, or the size is not a positive finite
    // box; a box that touches no triangle gives a node with an empty mesh.
    irr::scene::DecalSceneNode* createDecal(irr::video::ITexture* texture, const irr::core::vector3df& position,
                                            const irr::core::vector3df& dimension, irr::core::vector3df normal,
                                            irr::f32 textureRotation, irr::scene::ISceneNode* parent, irr::f32 lifetime,
                                            irr::f32 drawDistance, bool useTerrainOnly);
    // Turns every placeholder of the scene into a decal on the ground below or above it and
    // queues the placeholder for deletion.
    void createQueuedDecals();
    // Every decal of the scene that lives for ever.
    std::vector<irr::scene::DecalSceneNode*> getStaticDecals() const;
    // Merges the decals into one node per texture and queues the old nodes for deletion; a
    // single decal stays as it is.
    std::vector<irr::scene::DecalSceneNode*> combineDecals(const std::vector<irr::scene::DecalSceneNode*>& decals);

    // The unit normal of the surface nearest to the ray's start; (0, 1, 0) on a miss.
    irr::core::vector3df getSurfaceNormal(const irr::core::line3df& ray) const;
    // getSurfaceNormal on the vertical ray through the position.
    irr::core::vector3df getTerrainNormal(const irr::core::vector3df& position) const;
    // Where the vertical ray through the position meets the surface; (0, 0, 0) on a miss.
    irr::core::vector3df getGroundPoint(const irr::core::vector3df& position, bool useTerrainOnly) const;
    // The first surface straight below the position (or a little above it: a point on the
    // ground finds that ground), else the topmost one through it: where something laid
    // there lies. None without a terrain or where no surface is.
    std::optional<irr::core::vector3df> getGroundBelow(const irr::core::vector3df& position) const;

    irr::scene::IMetaTriangleSelector* getSelector() const { return selector.get(); }
    irr::scene::ISceneNode* getTerrainNode() const { return terrain.get(); }
    void setTerrainNode(irr::scene::ISceneNode* node) { terrain = shareRef(node); }

    // The room the reused triangle buffer has grown to.
    std::size_t triangleCapacity() const { return builder.triangleCapacity(); }

private:
    // From the top to the bottom of the terrain's box through the position; a point without terrain.
    irr::core::line3df verticalRay(const irr::core::vector3df& position) const;
    irr::scene::ITriangleSelector* sourceSelector(bool useTerrainOnly) const;
    void createDecalFromPlaceholder(irr::scene::ISceneNode* placeholder, irr::io::IAttributes& attributes);

    irr::scene::ISceneManager* sceneManager;
    irr::video::IVideoDriver* driver;
    EngineRef<irr::scene::ISceneNode> terrain;
    EngineRef<irr::scene::IMetaTriangleSelector> selector;
    irr::scene::DecalClock clock;
    DecalMeshBuilder builder;
};
