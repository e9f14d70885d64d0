#include "scene/TreeSceneNode.h"

#include "core/Logger.h"
#include "scene/CBillboardGroupSceneNode.h"

#include <cfloat>
#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
const char* const kImposterTextureName = "Imposter1024RTT";
// Trees stand a little into the ground so that no root floats on a slope.
constexpr f32 kTerrainDrop = 0.83f;
constexpr f32 kImposterYawStep = 3.f;
constexpr f32 kImposterSector = 120.f;
constexpr f32 kLeafLightFactor = 0.3f;
constexpr f32 kDefaultAmbient = 0.9f;

// The kinds of node hidden while a tree's pictures are taken: the tree alone is drawn.
const ESCENE_NODE_TYPE kHiddenForImposters[] = {ESCENE_NODE_TYPE(MAKE_IRR_ID('c', 'l', 'o', 'u')),
                                                ESCENE_NODE_TYPE(MAKE_IRR_ID('v', 'e', 'g', 't')),
                                                ESNT_TREE,
                                                ESCENE_NODE_TYPE(MAKE_IRR_ID('r', 'w', 't', 'r')),
                                                ESNT_TERRAIN,
                                                ESNT_SKY_BOX,
                                                ESNT_ANIMATED_MESH,
                                                ESNT_MESH,
                                                ESNT_BILLBOARD};

const core::aabbox3d<f32>& emptyBox()
{
    static const core::aabbox3d<f32> box(0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
    return box;
}
} // namespace

TreeSceneNode::TreeSceneNode(ISceneNode* parent, ISceneManager* manager, const core::array<CTreeGenerator*>& generators)
    : IMeshSceneNode(parent, manager, -1), Generators(generators)
{
    setName("tree");
    setAutomaticCulling(EAC_FRUSTUM_BOX);
    ImposterMaterial.Lighting = false;
    ImposterMaterial.BackfaceCulling = true;
    ImposterMaterial.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    const video::SColor white(255, 255, 255, 255);
    const core::vector3df up(0.f, 1.f, 0.f);
    const core::vector2df corners[4] = {{0.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}};
    for (const core::vector2df& corner : corners)
        ImposterBuffer.Vertices.push_back(video::S3DVertex(core::vector3df(0.f, 0.f, 0.f), up, white, corner));
    for (u16 index : {2, 1, 0, 0, 3, 2})
        ImposterBuffer.Indices.push_back(index);
}

TreeSceneNode::~TreeSceneNode()
{
    releaseImposterPictures();
    if (Mesh)
        Mesh->drop();
    if (HighBuffer)
        HighBuffer->drop();
    if (LowBuffer)
        LowBuffer->drop();
}

const core::aabbox3d<f32>& TreeSceneNode::getBoundingBox() const
{
    return HighBuffer ? HighBuffer->getBoundingBox() : emptyBox();
}

void TreeSceneNode::setMesh(IMesh* mesh)
{
    if (!mesh || mesh == Mesh)
        return;
    mesh->grab();
    if (Mesh)
        Mesh->drop();
    Mesh = mesh;
}

void TreeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addInt("TreeDesign", TreeDesign);
    out->addInt("Seed", Seed);
    video::ITexture* leaves = LeafNode ? LeafNode->getMaterial(0).getTexture(0) : nullptr;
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
    if (TreeDesign < 0 || u32(TreeDesign) >= Generators.size() || !Generators[u32(TreeDesign)])
    {
        Logger::getInstance().logf(1, "Tree design %d does not exist: the tree grows nothing", TreeDesign);
        releaseMeshes();
    }
    else
    {
        CTreeGenerator* generator = Generators[u32(TreeDesign)];
        STreeMesh* detailed = generator->generateTree(8, Seed, true, 0);
        STreeMesh* reduced = generator->generateTree(4, Seed, false, 1);
        setTreeMeshes(detailed, reduced);
        detailed->drop();
        reduced->drop();
        if (LeafNode)
            lightLeaves(leafTexture);
    }
    dropToTerrain();
}

void TreeSceneNode::lightLeaves(const core::stringc& leafTexture)
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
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
    if (HighBuffer)
        HighBuffer->drop();
    if (LowBuffer)
        LowBuffer->drop();
    HighBuffer = LowBuffer = nullptr;
    if (LeafNode)
        LeafNode->remove();
    LeafNode = nullptr;
    if (Mesh)
        Mesh->drop();
    Mesh = nullptr;
}

IMeshBuffer* TreeSceneNode::withTangents(SMeshBuffer* buffer) const
{
    SMesh holder;
    holder.addMeshBuffer(buffer);
    IMesh* tangents = SceneManager->getMeshManipulator()->createMeshWithTangents(&holder, true, true, false, true);
    IMeshBuffer* result = tangents && tangents->getMeshBufferCount() > 0 ? tangents->getMeshBuffer(0) : nullptr;
    if (result)
        result->grab();
    if (tangents)
        tangents->drop();
    return result;
}

void TreeSceneNode::setTreeMeshes(STreeMesh* detailed, STreeMesh* reduced)
{
    releaseMeshes();
    if (!detailed->Leaves.empty())
    {
        LeafNode = new CBillboardGroupSceneNode(this, SceneManager);
        LeafNode->drop();
        for (u32 i = 0; i < detailed->Leaves.size(); ++i)
        {
            const STreeLeaf& leaf = detailed->Leaves[i];
            if (!LeafNode->addBillboard(leaf.Position, leaf.Size, leaf.Color, leaf.Roll))
                break;
            if (leaf.HasAxis)
                LeafNode->setLastBillboardAxis(leaf.Axis);
        }
    }
    Radius = detailed->MeshBuffer->getBoundingBox().getExtent().getLength() * 0.5f;
    LastCameraYaw = 0.f;
    // No wood, no mesh: nothing to collide with or batch.
    if (reduced->MeshBuffer->getVertexCount() > 0)
    {
        SMesh* mesh = new SMesh();
        mesh->addMeshBuffer(reduced->MeshBuffer);
        mesh->recalculateBoundingBox();
        Mesh = mesh;
    }
    LowBuffer = withTangents(reduced->MeshBuffer);
    HighBuffer = withTangents(detailed->MeshBuffer);
}

f32 TreeSceneNode::distanceFrom(const core::vector3df& eye) const
{
    const core::vector3df centre = getAbsolutePosition() + getBoundingBox().getCenter();
    return eye.getDistanceFrom(centre) - Radius;
}

void TreeSceneNode::OnRegisterSceneNode()
{
    if (!IsVisible)
        return;
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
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
        drawBuffer(driver, HighBuffer);
        break;
    case EDrawnLevel::Reduced:
        drawBuffer(driver, LowBuffer);
        break;
    case EDrawnLevel::Imposter:
        drawImposter(driver, eye);
        break;
    }
}

TreeSceneNode::EDrawnLevel TreeSceneNode::levelAt(f32 distance) const
{
    if (distance <= NearDistance || !ImposterMaterial.getTexture(0))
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

void TreeSceneNode::drawImposter(video::IVideoDriver* driver, const core::vector3df& eye)
{
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->setMaterial(ImposterMaterial);
    const f32 yaw = (eye - getAbsolutePosition()).getHorizontalAngle().Y;
    if (std::fabs(LastCameraYaw - yaw) >= kImposterYawStep)
    {
        updateImposter();
        LastCameraYaw = yaw;
    }
    driver->drawMeshBuffer(&ImposterBuffer);
}

void TreeSceneNode::updateImposter()
{
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!camera)
        return;
    const core::vector3df origin = getAbsolutePosition();
    core::vector3df view = origin - camera->getAbsolutePosition();
    const f32 yaw = view.getHorizontalAngle().Y;
    view.normalize();
    core::vector3df up(0.f, 1.f, 0.f);
    AbsoluteTransformation.rotateVect(up);
    up.normalize();
    core::vector3df side = view.crossProduct(up).normalize();
    const core::vector3df extent = getBoundingBox().getExtent();
    const f32 w = extent.X, h = extent.Y, e = extent.Z;
    const core::vector3df base(origin.X, h > 15.f ? origin.Y - h / 7.5f : origin.Y, origin.Z);
    core::vector3df tall(0.f, 1.5f, 0.f), wide(1.1f, 0.f, 1.1f);
    AbsoluteTransformation.rotateVect(tall);
    AbsoluteTransformation.rotateVect(wide);
    up *= h * tall.getLength();
    side *= wide.getLength() * std::sqrt(w * w + e * e) / 1.4f * 0.5f;
    for (u32 i = 0; i < 3; ++i)
        if (f32(i) * kImposterSector <= yaw && yaw <= f32(i) * kImposterSector + kImposterSector)
        {
            if (i < ImposterTextures.size())
                ImposterMaterial.setTexture(0, ImposterTextures[i]);
            break;
        }
    ImposterBuffer.Vertices[0].Pos = base - side;
    ImposterBuffer.Vertices[1].Pos = base - side + up;
    ImposterBuffer.Vertices[2].Pos = base + side + up;
    ImposterBuffer.Vertices[3].Pos = base + side;
    ImposterBuffer.recalculateBoundingBox();
}

ICameraSceneNode* TreeSceneNode::addImposterCamera()
{
    updateAbsolutePosition();
    const core::vector3df origin = getAbsolutePosition();
    const core::vector3df extent = getBoundingBox().getExtent();
    const f32 w = extent.X, h = extent.Y, e = extent.Z;
    ICameraSceneNode* camera = SceneManager->addCameraSceneNode(
        SceneManager->getRootSceneNode(), core::vector3df(0.f, 0.f, 0.f), core::vector3df(0.f, 0.f, 100.f), -1, true);
    const f32 middle = origin.Y + h / 2.f + 2.5f;
    camera->setPosition(core::vector3df(origin.X + h, middle, origin.Z));
    camera->setTarget(core::vector3df(origin.X, middle, origin.Z));
    camera->setNearValue(0.001f);
    camera->setFarValue(500.f);
    camera->setAspectRatio(core::max_(w + 1.f, e + 1.f) / h);
    camera->updateAbsolutePosition();
    return camera;
}

// Hides every visible node of the kinds that would stand in the picture; the nodes hidden
// are returned so that exactly they come back. Trees that were already hidden are listed
// apart: they are shown again afterwards too.
core::array<ISceneNode*> TreeSceneNode::hideOtherNodes(core::array<ISceneNode*>& invisibleTrees)
{
    core::array<ISceneNode*> hidden;
    for (ESCENE_NODE_TYPE type : kHiddenForImposters)
    {
        core::array<ISceneNode*> nodes;
        SceneManager->getSceneNodesFromType(type, nodes);
        for (u32 i = 0; i < nodes.size(); ++i)
        {
            if (nodes[i]->isVisible())
            {
                nodes[i]->setVisible(false);
                hidden.push_back(nodes[i]);
            }
            else if (type == ESNT_TREE)
                invisibleTrees.push_back(nodes[i]);
        }
    }
    return hidden;
}

void TreeSceneNode::releaseImposterPictures()
{
    if (!PictureDriver)
        return;
    ImposterMaterial.setTexture(0, nullptr);
    for (u32 i = 0; i < ImposterTextures.size(); ++i)
        PictureDriver->removeTexture(ImposterTextures[i]);
    ImposterTextures.clear();
    PictureDriver->drop();
    PictureDriver = nullptr;
}

void TreeSceneNode::renderImposterPictures(video::IVideoDriver* driver)
{
    releaseImposterPictures();
    PictureDriver = driver;
    PictureDriver->grab();
    for (u32 i = 0; i < 3; ++i)
    {
        // With an alpha channel whatever the window has: the picture is cut out by its alpha,
        // and a 16- or 24-bit window's own format would draw the whole quad.
        video::ITexture* picture = driver->addRenderTargetTexture(core::dimension2du(ImposterSize, ImposterSize),
                                                                  kImposterTextureName, video::ECF_A8R8G8B8);
        if (!picture)
            break;
        setRotation(core::vector3df(0.f, 360.f - (f32(i) + 0.5f) * kImposterSector, 0.f));
        updateAbsolutePosition();
        if (!driver->setRenderTarget(picture, true, true, video::SColor(0, 0, 0, 0)))
        {
            driver->removeTexture(picture);
            break;
        }
        SceneManager->drawAll();
        ImposterTextures.push_back(picture);
    }
    setRotation(core::vector3df(0.f, 0.f, 0.f));
    updateAbsolutePosition();
    driver->setRenderTarget(nullptr, true, true, video::SColor(0, 0, 0, 0));
}

void TreeSceneNode::createImposters()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    // Without a render target (the null driver) or without wood there is nothing to take
    // a picture of: the detailed tree is drawn at every distance.
    const bool possible = driver && driver->queryFeature(video::EVDF_RENDER_TO_TARGET) && HighBuffer &&
                          HighBuffer->getVertexCount() > 0 && getBoundingBox().getExtent().Y > 0.f;
    video::ITexture* bumpTexture = Material.getTexture(1);
    if (possible)
    {
        ICameraSceneNode* kept = SceneManager->getActiveCamera();
        if (kept)
            kept->grab();
        ICameraSceneNode* camera = addImposterCamera();
        core::array<ISceneNode*> invisibleTrees;
        const core::array<ISceneNode*> hidden = hideOtherNodes(invisibleTrees);
        Material.Lighting = true;
        Material.MaterialType = video::EMT_SOLID;
        Material.setTexture(1, nullptr);
        const f32 keptNear = NearDistance, keptFar = FarDistance;
        NearDistance = FarDistance = 100.f;
        setVisible(true);
        updateAbsolutePosition();
        if (LeafNode)
        {
            LeafNode->setVisible(true);
            LeafNode->updateAbsolutePosition();
        }
        renderImposterPictures(driver);
        SceneManager->setActiveCamera(kept);
        camera->remove();
        if (kept)
            kept->drop();
        if (!ImposterTextures.empty())
            ImposterMaterial.setTexture(0, ImposterTextures[0]);
        updateImposter();
        for (u32 i = 0; i < hidden.size(); ++i)
            hidden[i]->setVisible(true);
        for (u32 i = 0; i < invisibleTrees.size(); ++i)
            invisibleTrees[i]->setVisible(true);
        NearDistance = keptNear;
        FarDistance = keptFar;
    }
    Material.Lighting = true;
    Material.MaterialType = video::EMT_NORMAL_MAP_SOLID;
    Material.setTexture(1, bumpTexture);
}

} // namespace scene
} // namespace irr
