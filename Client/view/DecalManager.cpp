/*
 * Each decal request is checked for a finite, positive size; a box round the position is then cut
 * by DecalMeshBuilder from the meta selector (or from the terrain's own selector), mapped through
 * a rotation about the unit cube's centre, and hung under its parent in the parent's local space.
 * Placeholders of a loaded map are read through their serialized attributes, dropped onto the
 * ground along a vertical ray and queued for deletion. Static decals can later be merged into one
 * node per texture. Every ground and normal query casts a ray through the terrain's bounding box,
 * and decals are only made once the selector holds triangles.
 */
#include "view/DecalManager.h"

#include "core/Logger.h"

#include <cmath>
#include <map>
#include <string>

using namespace irr;
using scene::DecalSceneNode;

namespace
{

bool finite(const core::vector3df& v)
{
    // Any NaN or infinite component makes the vector unusable.
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

// Sizes, places and directions come from map files and from the network's explosions.
bool usableRequest(const core::vector3df& position, const core::vector3df& dimension, const core::vector3df& normal,
                   f32 textureRotation)
{
    // A flat box such as (2, 0, 2) is refused here as well as a negative or infinite one.
    if (!finite(dimension) || !(dimension.X > 0 && dimension.Y > 0 && dimension.Z > 0))
    {
        Logger::getInstance().logf(1, "Decal refused: its size (%g, %g, %g) is not a positive finite box", dimension.X,
                                   dimension.Y, dimension.Z);
        return false;
    }
    if (!finite(position) || !finite(normal) || !std::isfinite(textureRotation))
    {
        Logger::getInstance().log(1, "Decal refused: its position, normal or texture rotation is not finite");
        return false;
    }
    return true;
}

// Turns (0, 1, 0) onto the normal, then the texture rotation about it, about the centre of
// the unit cube the decal's box is mapped onto.
core::matrix4 projectionAbout(const core::vector3df& normal, f32 textureRotation)
{
    core::quaternion toNormal;
    toNormal.rotationFromTo(core::vector3df(0, 1, 0), normal);
    // The turn is passed through Euler degrees so that the texture rotation can be added to the Y
    // angle before the matrix is rebuilt.
    core::vector3df angles = toNormal.getMatrix().getRotationDegrees();
    angles.Y += textureRotation;
    core::matrix4 r;
    r.setRotationRadians(angles * core::DEGTORAD);
    // The translation is c - R·c with c = (0.5, 0.5, 0.5), so the rotation turns about the cube's
    // centre; r[0] + r[4] + r[8] is the X component of R applied to (1, 1, 1). With the identity
    // each sum is 1 and the translation is 0.
    r[12] = 0.5f - 0.5f * (r[0] + r[4] + r[8]);
    r[13] = 0.5f - 0.5f * (r[1] + r[5] + r[9]);
    r[14] = 0.5f - 0.5f * (r[2] + r[6] + r[10]);
    return r;
}

// Nodes of a freshly loaded scene have not been animated yet: bring the chain up to date
// from the root down before reading an absolute position.
void refreshAbsolutePosition(scene::ISceneNode* node)
{
    if (!node)
        return;
    // Parents are updated first, from the root down, so each node's absolute transform is built on
    // a current one; the recursion runs as deep as the node's chain.
    refreshAbsolutePosition(node->getParent());
    node->updateAbsolutePosition();
}

} // namespace

// The meta selector is created empty and adopted, so the manager holds the only reference it
// takes; the view fills it after each map load.
DecalManager::DecalManager(scene::ISceneManager* sceneManager, video::IVideoDriver* driver, scene::DecalClock clock)
    : sceneManager(sceneManager), driver(driver), selector(adoptRef(sceneManager->createMetaTriangleSelector())),
      clock(std::move(clock)), builder(sceneManager->getMeshManipulator())
{
}

DecalManager::~DecalManager()
{
    // Empties the meta selector of the selectors added to it before the manager's own reference is
    // released.
    selector->removeAllTriangleSelectors();
}

DecalSceneNode* DecalManager::addDecal(const core::vector3df& position, const core::vector3df& dimension,
                                       const core::vector3df& normal, f32 textureRotation, scene::ISceneNode* parent,
                                       f32 lifetime, f32 drawDistance, bool useTerrainOnly, const io::path& textureFile)
{
    // A texture the driver cannot load arrives as null and is passed on to createDecal as it is.
    return createDecal(driver->getTexture(textureFile), position, dimension, normal, textureRotation, parent, lifetime,
                       drawDistance, useTerrainOnly);
}

DecalSceneNode* DecalManager::createDecal(video::ITexture* texture, const core::vector3df& position,
                                          const core::vector3df& dimension, core::vector3df normal, f32 textureRotation,
                                          scene::ISceneNode* parent, f32 lifetime, f32 drawDistance,
                                          bool useTerrainOnly)
{
    // An empty selector is checked before the request, so without a loaded map nothing is logged
    // and no node is made.
    if (selector->getTriangleCount() == 0 || !usableRequest(position, dimension, normal, textureRotation))
        return nullptr;
    const core::vector3df half = dimension * 0.5f;
    // Position (10, 0, 10) with size (4, 2, 4) gives the box (8, -1, 8) to (12, 1, 12).
    const core::aabbox3df box(position - half, position + half);
    // A zero normal would give no direction to turn onto, so it becomes straight up; any other
    // normal is made unit length.
    normal = normal == core::vector3df(0, 0, 0) ? core::vector3df(0, 1, 0) : normal.normalize();

    EngineRef<scene::CBatchingMesh> mesh =
        builder.build(sourceSelector(useTerrainOnly), box, projectionAbout(normal, textureRotation));

    if (!parent)
        parent = sceneManager->getRootSceneNode();
    // The node is placed in the parent's space: for a parent at (100, 0, 0) with scale 2, position
    // (110, 0, 0) becomes (5, 0, 0).
    const core::vector3df place =
        (position - parent->getAbsolutePosition()) / DecalSceneNode::usableScale(parent->getScale());
    DecalSceneNode* node =
        keptByParent(new DecalSceneNode(parent, sceneManager, mesh.release(), texture, place, clock));
    node->setLifetime(lifetime);
    node->setDrawDistance(drawDistance);
    return node;
}

void DecalManager::createQueuedDecals()
{
    core::array<scene::ISceneNode*> placeholders;
    // All placeholders are gathered before any is touched, and deletion is only queued, so the
    // pointers in the array stay valid through the loop.
    sceneManager->getSceneNodesFromType(PlaceholderType, placeholders, sceneManager->getRootSceneNode());
    EngineRef<io::IAttributes> attributes = adoptRef(sceneManager->getFileSystem()->createEmptyAttributes(driver));
    for (u32 i = 0; i < placeholders.size(); ++i)
    {
        // One attributes object serves every placeholder; clearing it keeps one placeholder's
        // values from reaching the next.
        attributes->clear();
        createDecalFromPlaceholder(placeholders[i], *attributes);
        sceneManager->addToDeletionQueue(placeholders[i]);
    }
}

void DecalManager::createDecalFromPlaceholder(scene::ISceneNode* placeholder, io::IAttributes& attributes)
{
    placeholder->serializeAttributes(&attributes);
    // The texture is layer 0 of material 0; a placeholder without materials gives a decal without
    // texture.
    video::ITexture* texture =
        placeholder->getMaterialCount() > 0 ? placeholder->getMaterial(0).getTexture(0) : nullptr;
    const bool terrainOnly = attributes.getAttributeAsBool("UseTerrainOnly");
    refreshAbsolutePosition(placeholder);
    // The vertical ray spans the terrain's box, so only the placeholder's X and Z decide where the
    // decal lands, not its height.
    createDecal(texture, getGroundPoint(placeholder->getAbsolutePosition(), terrainOnly),
                attributes.getAttributeAsVector3d("Dimension"), attributes.getAttributeAsVector3d("Normal"),
                attributes.getAttributeAsFloat("TextureRotation"), placeholder->getParent(),
                attributes.getAttributeAsFloat("Lifetime"), attributes.getAttributeAsFloat("Distance"), terrainOnly);
}

std::vector<DecalSceneNode*> DecalManager::getStaticDecals() const
{
    core::array<scene::ISceneNode*> nodes;
    sceneManager->getSceneNodesFromType(DecalSceneNode::Type, nodes, sceneManager->getRootSceneNode());
    std::vector<DecalSceneNode*> permanent;
    for (u32 i = 0; i < nodes.size(); ++i)
    {
        DecalSceneNode* decal = static_cast<DecalSceneNode*>(nodes[i]);
        // Only a lifetime of exactly 0 marks a decal as static.
        if (decal->getLifetime() == 0)
            permanent.push_back(decal);
    }
    return permanent;
}

std::vector<DecalSceneNode*> DecalManager::combineDecals(const std::vector<DecalSceneNode*>& decals)
{
    // Empty or single-decal lists are returned unchanged, with nothing queued for deletion.
    if (decals.size() <= 1)
        return decals;
    // Keyed by texture file name; a decal without texture joins the group of the empty name.
    std::map<std::string, EngineRef<scene::CBatchingMesh>> byTexture;
    for (DecalSceneNode* decal : decals)
    {
        const std::string name = decal->getTexture() ? decal->getTexture()->getName().getPath().c_str() : "";
        EngineRef<scene::CBatchingMesh>& batch = byTexture[name];
        if (!batch)
            batch = adoptRef(new scene::CBatchingMesh());
        // Each mesh is added at its decal's absolute position, because the combined node sits at
        // the root's origin.
        batch->addMesh(decal->getMesh(), decal->getAbsolutePosition(), core::vector3df(0, 0, 0),
                       core::vector3df(1, 1, 1));
        // The old node is only queued, so it stays valid for the rest of this call.
        sceneManager->addToDeletionQueue(decal);
    }
    std::vector<DecalSceneNode*> combined;
    for (auto& [name, batch] : byTexture)
    {
        // Each batch is finalized before a node is made for it.
        batch->finalize();
        // The texture is looked up again by its path in the driver; the group of the empty name
        // gets none.
        video::ITexture* texture = name.empty() ? nullptr : driver->getTexture(name.c_str());
        DecalSceneNode* node = keptByParent(new DecalSceneNode(
            sceneManager->getRootSceneNode(), sceneManager, batch.release(), texture, core::vector3df(0, 0, 0), clock));
        // Lifetime 0 keeps the merged nodes among the decals getStaticDecals returns.
        node->setLifetime(0);
        node->setDrawDistance(0);
        combined.push_back(node);
    }
    return combined;
}

core::vector3df DecalManager::getSurfaceNormal(const core::line3df& ray) const
{
    core::vector3df point;
    core::triangle3df hit;
    scene::ISceneNode* node = nullptr;
    // Always the whole meta selector, never the terrain-only one.
    if (!sceneManager->getSceneCollisionManager()->getCollisionPoint(ray, selector.get(), point, hit, node))
        return core::vector3df(0, 1, 0);
    // The normal follows the triangle's winding: A (0, 0, 0), B (0, 0, 1), C (1, 0, 0) give (0, 0,
    // 1) × (1, 0, 0) = (0, 1, 0).
    return (hit.pointB - hit.pointA).crossProduct(hit.pointC - hit.pointA).normalize();
}

core::vector3df DecalManager::getTerrainNormal(const core::vector3df& position) const
{
    return getSurfaceNormal(verticalRay(position));
}

core::vector3df DecalManager::getGroundPoint(const core::vector3df& position, bool useTerrainOnly) const
{
    core::vector3df point;
    core::triangle3df hit;
    scene::ISceneNode* node = nullptr;
    if (!sceneManager->getSceneCollisionManager()->getCollisionPoint(verticalRay(position),
                                                                     sourceSelector(useTerrainOnly), point, hit, node))
        return core::vector3df(0, 0, 0);
    return point;
}

std::optional<core::vector3df> DecalManager::getGroundBelow(const core::vector3df& position) const
{
    if (!terrain)
        return std::nullopt;
    // What lies on the ground stands a little above it, a tank's body centre well above it.
    constexpr f32 kAbove = 0.5f;
    const core::aabbox3df& box = terrain->getBoundingBox();
    // One unit below the terrain box, so the ray reaches past the lowest surface.
    const f32 bottom = box.MinEdge.Y - 1.f;
    scene::ISceneCollisionManager* collisions = sceneManager->getSceneCollisionManager();
    core::vector3df point;
    core::triangle3df hit;
    scene::ISceneNode* node = nullptr;
    const core::line3df down(position.X, position.Y + kAbove, position.Z, position.X, bottom, position.Z);
    // A position more than half a unit below the bottom would give a ray that does not point down,
    // so that case skips to the second ray.
    if (down.start.Y > bottom && collisions->getCollisionPoint(down, selector.get(), point, hit, node))
        return point;
    // A point under the ground: the surface over it.
    const core::line3df through(position.X, box.MaxEdge.Y + 1.f, position.Z, position.X, bottom, position.Z);
    if (collisions->getCollisionPoint(through, selector.get(), point, hit, node))
        return point;
    return std::nullopt;
}

core::line3df DecalManager::verticalRay(const core::vector3df& position) const
{
    // Without terrain the ray has zero length.
    if (!terrain)
        return core::line3df(position, position);
    const core::aabbox3df& box = terrain->getBoundingBox();
    // For position (5, 3, 7) over a box from Y -2 to Y 40, the ray runs from (5, 40, 7) down to
    // (5, -2, 7).
    return core::line3df(position.X, box.MaxEdge.Y, position.Z, position.X, box.MinEdge.Y, position.Z);
}

scene::ITriangleSelector* DecalManager::sourceSelector(bool useTerrainOnly) const
{
    // The terrain's selector is used only when terrain-only is asked and the terrain node has a
    // selector; otherwise the whole meta selector is used.
    if (useTerrainOnly && terrain && terrain->getTriangleSelector())
        return terrain->getTriangleSelector();
    return selector.get();
}
