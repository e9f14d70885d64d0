/*
 * Grows a tree node from its design and seed when its attributes are read, then sinks it onto the
 * terrain. Each frame it draws one of three levels by effective camera distance: the
 * tangent-mapped detailed buffer, the reduced buffer, or the imposter quad. Pictures are taken
 * once through createImposters, or passed between nodes by takeImpostersFrom; until a node has
 * them, levelAt picks the detailed buffer. The leaf group is a child node whose visibility
 * OnRegisterSceneNode sets before the node registers itself.
 */
#include "scene/TreeSceneNode.h"

#include "core/Logger.h"
#include "scene/CBillboardGroupSceneNode.h"
#include "scene/TreeImposterStage.h"

#include <cfloat>
#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
// Trees stand a little into the ground so that no root floats on a slope.
constexpr f32 kTerrainDrop = 0.83f;
// kLeafLightFactor is handed to the leaf group unchanged; kDefaultAmbient stands when no terrain
// supplies an ambient colour.
constexpr f32 kLeafLightFactor = 0.3f;
constexpr f32 kDefaultAmbient = 0.9f;

// A function-local static, so getBoundingBox can return a reference that stays valid before any
// mesh has grown.
const core::aabbox3d<f32>& emptyBox()
{
    static const core::aabbox3d<f32> box(0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
    return box;
}
} // namespace

TreeSceneNode::TreeSceneNode(ISceneNode* parent, ISceneManager* manager, const core::array<CTreeGenerator*>& generators,
                             ShaderMaterials& shaders)
    : IMeshSceneNode(parent, manager, -1), Generators(generators), Shaders(shareRef(&shaders))
{
    setName("tree");
    setAutomaticCulling(EAC_FRUSTUM_BOX);
}

TreeSceneNode::~TreeSceneNode() = default;

const core::aabbox3d<f32>& TreeSceneNode::getBoundingBox() const
{
    return HighBuffer ? HighBuffer->getBoundingBox() : emptyBox();
}

void TreeSceneNode::setMesh(IMesh* mesh)
{
    if (!mesh || mesh == Mesh.get())
        return;
    Mesh = shareRef(mesh);
}

void TreeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addInt("TreeDesign", TreeDesign);
    out->addInt("Seed", Seed);
    video::ITexture* leaves = LeafNode ? LeafNode->getMaterial(0).getTexture(0) : nullptr;
    // An empty string is written when there are no leaves or they have no texture; on reading,
    // grow then leaves the leaves untextured.
    out->addString("LeafTexture", leaves ? leaves->getName().getPath().c_str() : "");
}

void TreeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    TreeDesign = in->getAttributeAsInt("TreeDesign");
    Seed = in->getAttributeAsInt("Seed");
    grow(in->getAttributeAsString("LeafTexture"));
}

void TreeSceneNode::grow(const core::stringc& leafTexture)
{
    // A design outside the generator list, or one without a generator, releases every mesh, so the
    // tree draws nothing and reports an empty box.
    if (TreeDesign < 0 || u32(TreeDesign) >= Generators.size() || !Generators[u32(TreeDesign)])
    {
        Logger::getInstance().logf(1, "Tree design %d does not exist: the tree grows nothing", TreeDesign);
        releaseMeshes();
    }
    else
    {
        CTreeGenerator* generator = Generators[u32(TreeDesign)];
        // setTreeMeshes builds its own buffers and mesh from these, so both references end with
        // this block.
        const EngineRef<STreeMesh> detailed = adoptRef(generator->generateTree(8, Seed, true, 0));
        const EngineRef<STreeMesh> reduced = adoptRef(generator->generateTree(4, Seed, false, 1));
        setTreeMeshes(detailed.get(), reduced.get());
        if (LeafNode)
            lightLeaves(leafTexture);
    }
    // Runs in both branches, so even a tree that grew nothing stands at terrain height.
    dropToTerrain();
}

void TreeSceneNode::lightLeaves(const core::stringc& leafTexture)
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    // With no texture name the leaves get none, and OnRegisterSceneNode then keeps the leaf group
    // hidden.
    video::ITexture* texture = driver && !leafTexture.empty() ? driver->getTexture(leafTexture) : nullptr;
    for (u32 m = 0; m < LeafNode->getMaterialCount(); ++m)
        LeafNode->getMaterial(m).setTexture(0, texture);
    core::vector3df lightDirection(0.f, 0.f, 0.f);
    ISceneNode* light = SceneManager->getSceneNodeFromName("light1");
    if (light && light->getType() == ESNT_LIGHT)
    {
        video::SLight& data = static_cast<ILightSceneNode*>(light)->getLightData();
        data.Direction.normalize();
        lightDirection = data.Direction;
    }
    f32 ambient = kDefaultAmbient;
    ISceneNode* terrain = SceneManager->getSceneNodeFromName("terrain");
    if (terrain && terrain->getType() == ESNT_TERRAIN && terrain->getMaterialCount() > 0)
    {
        const video::SColor colour = terrain->getMaterial(0).AmbientColor;
        // Ambient is the mean of the terrain material's red, green and blue: (200, 150, 100) gives
        // 450 / 3 = 150, and 150 / 255 ≈ 0.59.
        const s32 level = s32(colour.getRed() + colour.getGreen() + colour.getBlue()) / 3;
        ambient = f32(level) / 255.0f;
    }
    LeafNode->setLighting(kLeafLightFactor, ambient, lightDirection);
}

void TreeSceneNode::dropToTerrain()
{
    ISceneNode* node = SceneManager->getSceneNodeFromName("terrain");
    if (!node || node->getType() != ESNT_TERRAIN)
        return;
    updateAbsolutePosition();
    const core::vector3df at = getAbsolutePosition();
    const f32 height = static_cast<ITerrainSceneNode*>(node)->getHeight(at.X, at.Z);
    // Off the terrain the height query has no answer: the tree stays where the file put it.
    if (height == -FLT_MAX || !std::isfinite(height))
        return;
    setPosition(core::vector3df(at.X, height - kTerrainDrop, at.Z));
    updateAbsolutePosition();
}

void TreeSceneNode::releaseMeshes()
{
    HighBuffer.reset();
    LowBuffer.reset();
    if (LeafNode)
        LeafNode->remove();
    LeafNode = nullptr;
    Mesh.reset();
}

EngineRef<IMeshBuffer> TreeSceneNode::withTangents(SMeshBuffer* buffer) const
{
    SMesh holder;
    holder.addMeshBuffer(buffer);
    const EngineRef<IMesh> tangents =
        adoptRef(SceneManager->getMeshManipulator()->createMeshWithTangents(&holder, true, true, false, true));
    // The buffer outlives the mesh made around it.
    return tangents && tangents->getMeshBufferCount() > 0 ? shareRef(tangents->getMeshBuffer(0)) : nullptr;
}

void TreeSceneNode::setTreeMeshes(STreeMesh* detailed, STreeMesh* reduced)
{
    releaseMeshes();
    // Leaves come only from the detailed mesh. Adding stops at the first billboard the group
    // refuses, and an axis applies to the billboard just added, so it must follow addBillboard.
    if (!detailed->Leaves.empty())
    {
        LeafNode = keptByParent(new CBillboardGroupSceneNode(this, SceneManager, *Shaders));
        for (u32 i = 0; i < detailed->Leaves.size(); ++i)
        {
            const STreeLeaf& leaf = detailed->Leaves[i];
            if (!LeafNode->addBillboard(leaf.Position, leaf.Size, leaf.Color, leaf.Roll))
                break;
            if (leaf.HasAxis)
                LeafNode->setLastBillboardAxis(leaf.Axis);
        }
    }
    // Half the detailed box's diagonal: extents (6, 10, 4) give √152 ≈ 12.33, a radius of about
    // 6.16.
    Radius = detailed->MeshBuffer->getBoundingBox().getExtent().getLength() * 0.5f;
    Imposter.forgetFacing();
    // No wood, no mesh: nothing to collide with or batch.
    if (reduced->MeshBuffer->getVertexCount() > 0)
    {
        // Only the reduced buffer backs getMesh, so collision and batching see the reduced wood.
        const EngineRef<SMesh> mesh = adoptRef(new SMesh());
        mesh->addMeshBuffer(reduced->MeshBuffer.get());
        mesh->recalculateBoundingBox();
        Mesh = mesh;
    }
    // detailed, reduced and their MeshBuffers must be non-null here. A failed tangent conversion
    // leaves that level's buffer null, which drawBuffer skips.
    LowBuffer = withTangents(reduced->MeshBuffer.get());
    HighBuffer = withTangents(detailed->MeshBuffer.get());
}

f32 TreeSceneNode::distanceFrom(const core::vector3df& eye) const
{
    const core::vector3df centre = getAbsolutePosition() + getBoundingBox().getCenter();
    // Negative inside the radius. An eye 50 from the centre of a tree of radius 6.16 gives 43.84,
    // which is Reduced with the defaults 30 and 300 once pictures exist.
    return eye.getDistanceFrom(centre) - Radius;
}

void TreeSceneNode::OnRegisterSceneNode()
{
    if (!IsVisible)
        return;
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    // Leaves show only with a texture and out to FarDistance, the same bound at which levelAt
    // switches to the imposter, so the quad never carries leaves beside it.
    if (camera && LeafNode)
        LeafNode->setVisible(LeafNode->getMaterial(0).getTexture(0) &&
                             distanceFrom(camera->getAbsolutePosition()) <= FarDistance);
    SceneManager->registerNodeForRendering(this, ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void TreeSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera || !IsVisible)
        return;
    const core::vector3df eye = camera->getAbsolutePosition();
    switch (levelAt(distanceFrom(eye)))
    {
    case EDrawnLevel::Detailed:
        drawBuffer(driver, HighBuffer.get());
        break;
    case EDrawnLevel::Reduced:
        drawBuffer(driver, LowBuffer.get());
        break;
    case EDrawnLevel::Imposter:
        Imposter.draw(driver, *this, eye);
        break;
    }
}

TreeSceneNode::EDrawnLevel TreeSceneNode::levelAt(f32 distance) const
{
    // Both bounds are inclusive: with 30 and 300, a distance of 30 is Detailed, 300 is Reduced and
    // 300.1 is Imposter.
    if (distance <= NearDistance || !Imposter.hasPicture())
        return EDrawnLevel::Detailed;
    return distance <= FarDistance ? EDrawnLevel::Reduced : EDrawnLevel::Imposter;
}

void TreeSceneNode::drawBuffer(video::IVideoDriver* driver, IMeshBuffer* buffer)
{
    if (!buffer)
        return;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    driver->setMaterial(Material);
    driver->drawMeshBuffer(buffer);
}

void TreeSceneNode::updateImposter()
{
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (camera)
        Imposter.face(*this, camera->getAbsolutePosition());
}

void TreeSceneNode::createImposters()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    // Without a render target (the null driver) or without wood there is nothing to take
    // a picture of: the detailed tree is drawn at every distance.
    const bool possible = driver && driver->queryFeature(video::EVDF_RENDER_TO_TARGET) && HighBuffer &&
                          HighBuffer->getVertexCount() > 0 && getBoundingBox().getExtent().Y > 0.f;
    // takePictures clears texture slot 1, so the bump map is saved first and put back after,
    // whether or not pictures were taken.
    video::ITexture* bumpTexture = Material.getTexture(1);
    if (possible)
        takePictures(driver);
    Material.Lighting = true;
    Material.MaterialType = video::EMT_NORMAL_MAP_SOLID;
    Material.setTexture(1, bumpTexture);
}

bool TreeSceneNode::takeImpostersFrom(TreeSceneNode& earlier)
{
    if (&earlier == this || !earlier.Imposter.hasPicture())
        return false;
    // The earlier node is left with no pictures, so from then on its levelAt yields Detailed.
    Imposter.takePicturesFrom(earlier.Imposter);
    Imposter.showFirstPicture();
    updateImposter();
    Material.Lighting = true;
    Material.MaterialType = video::EMT_NORMAL_MAP_SOLID;
    return true;
}

// The tree is drawn detailed, lit and without its bump map, whatever the distances say.
void TreeSceneNode::takePictures(video::IVideoDriver* driver)
{
    // The distances are forced to 100 only while shooting and are restored afterwards, so the map
    // loader's values survive.
    const f32 keptNear = NearDistance, keptFar = FarDistance;
    {
        const TreeImposterStage stage(*this, *SceneManager);
        Material.Lighting = true;
        Material.MaterialType = video::EMT_SOLID;
        Material.setTexture(1, nullptr);
        NearDistance = FarDistance = 100.f;
        // The stage hid this tree along with the other trees, so it and its leaves are shown again
        // for the shots only.
        setVisible(true);
        updateAbsolutePosition();
        if (LeafNode)
        {
            LeafNode->setVisible(true);
            LeafNode->updateAbsolutePosition();
        }
        Imposter.takePictures(*this, driver);
    }
    // These run after the stage's scope closes, so the player's camera is active again and
    // updateImposter faces the quad to it rather than to the stage camera.
    Imposter.showFirstPicture();
    updateImposter();
    NearDistance = keptNear;
    FarDistance = keptFar;
}

} // namespace scene
} // namespace irr
