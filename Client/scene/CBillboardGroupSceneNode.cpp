/*
 * Draws a group of leaves as camera-facing quads, all in one mesh buffer with one material that
 * uses the leaves shader when the driver accepts it. addBillboard() appends four vertices and six
 * indices per leaf and grows the box, and setLighting() bakes a colour into each leaf. At draw
 * time updateBillboards() recomputes every quad's corners in world space, which is why render()
 * uses the identity world matrix. Far from the group all leaves share one view direction and
 * rebuilds wait until the camera moves enough; closer in, each leaf faces the camera on its own.
 */
#include "scene/CBillboardGroupSceneNode.h"

#include "core/Logger.h"
#include "scene/ShaderMaterials.h"

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
const char* const kLeavesVertexShader = "./media/shaders/leaves.vert";
const char* const kLeavesPixelShader = "./media/shaders/leaves.frag";
} // namespace

CBillboardGroupSceneNode::CBillboardGroupSceneNode(ISceneNode* parent, ISceneManager* manager, ShaderMaterials& shaders,
                                                   const core::vector3df& position, const core::vector3df& rotation,
                                                   const core::vector3df& scale)
    : ISceneNode(parent, manager, -1, position, rotation, scale), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
{
    createMaterial(shaders);
}

void CBillboardGroupSceneNode::createMaterial(ShaderMaterials& shaders)
{
    Material.Lighting = false;
    Material.ZWriteEnable = true;
    Material.TextureLayer[0].BilinearFilter = false;
    Material.TextureLayer[0].AnisotropicFilter = 1;
    Material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    // A driver without shaders or one that refuses them leaves the plain cut-out material:
    // -1 is no material.
    const s32 shader = shaders.get(kLeavesVertexShader, kLeavesPixelShader, video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
    if (shader >= 0)
        Material.MaterialType = video::E_MATERIAL_TYPE(shader);
}

bool CBillboardGroupSceneNode::addBillboard(const core::vector3df& position, const core::dimension2df& size,
                                            video::SColor color, f32 roll)
{
    if (Billboards.size() >= MaxBillboards)
    {
        // The overflow is logged once per node; later refused leaves just return false.
        if (!fullReported)
            Logger::getInstance().logf(1, "A leaf group holds at most %u leaves: the rest are left out", MaxBillboards);
        fullReported = true;
        return false;
    }
    SBillboard billboard;
    billboard.Position = position;
    billboard.Size = size;
    billboard.Roll = roll;
    billboard.Color = color;
    Billboards.push_back(billboard);
    const f32 extent = core::max_(size.Width, size.Height);
    Box.addInternalPoint(position + core::vector3df(extent, extent, extent));
    Box.addInternalPoint(position - core::vector3df(extent, extent, extent));
    // Radius is half the box diagonal and is the sphere that updateBillboards uses for its far
    // test.
    Radius = Box.getExtent().getLength() * 0.5f;
    // The index of the leaf's first vertex; the quad uses base through base + 3.
    const u16 base = u16(MeshBuffer.Vertices.size());
    static const core::vector2df corners[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    for (const core::vector2df& corner : corners)
        MeshBuffer.Vertices.push_back(video::S3DVertex(position, core::vector3df(0.f, 1.f, 0.f), color, corner));
    // Two triangles, 0-1-2 and 2-3-0. For the third leaf base is 8, giving 8, 9, 10, 10, 11, 8.
    const u16 indices[6] = {base, u16(base + 1), u16(base + 2), u16(base + 2), u16(base + 3), base};
    for (u16 index : indices)
        MeshBuffer.Indices.push_back(index);
    MeshBuffer.BoundingBox = Box;
    return true;
}

void CBillboardGroupSceneNode::setLastBillboardAxis(const core::vector3df& axis)
{
    // With no leaf there is nothing to lock, and the call is ignored.
    if (Billboards.empty())
        return;
    Billboards.getLast().Axis = axis;
    Billboards.getLast().HasAxis = true;
}

void CBillboardGroupSceneNode::setLighting(f32 factor, f32 ambient, const core::vector3df& lightDirection)
{
    for (u32 i = 0; i < Billboards.size(); ++i)
    {
        // The leaf's direction from the node origin serves as its normal. A leaf at the origin
        // keeps a zero normal, so its k is just ambient, clamped.
        core::vector3df normal = Billboards[i].Position;
        if (!normal.equals(core::vector3df(0.f, 0.f, 0.f), 0.f))
            normal.normalize();
        // Example: with ambient 0.6, factor 0.4 and light (0, -1, 0), a leaf at (0, 2, 0) gets k
        // 1.0 and one at (0, -2, 0) gets 0.2.
        const f32 k = core::clamp(ambient - lightDirection.dotProduct(normal) * factor, 0.f, 1.f);
        const video::SColor unlit = Billboards[i].Color;
        // Alpha is kept so the cut-out edges stay the same. The stored unlit colour is scaled each
        // time, so repeated calls do not compound.
        const video::SColor lit(unlit.getAlpha(), u32(f32(unlit.getRed()) * k), u32(f32(unlit.getGreen()) * k),
                                u32(f32(unlit.getBlue()) * k));
        for (u32 v = 0; v < 4; ++v)
            MeshBuffer.Vertices[i * 4 + v].Color = lit;
    }
}

void CBillboardGroupSceneNode::OnRegisterSceneNode()
{
    // ESNRP_AUTOMATIC leaves the choice of render pass to the scene manager, which decides from
    // the material's transparency.
    if (IsVisible)
        SceneManager->registerNodeForRendering(this, ESNRP_AUTOMATIC);
}

void CBillboardGroupSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver)
        return;
    updateBillboards();
    // The corners are already in world space, so the node's own transform must not be applied
    // again.
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->setMaterial(Material);
    driver->drawMeshBuffer(&MeshBuffer);
}

void CBillboardGroupSceneNode::placeQuad(u32 index, const core::vector3df& world, core::vector3df horizontal,
                                         core::vector3df vertical)
{
    const SBillboard& billboard = Billboards[index];
    // Roll turns both axes within the quad's plane; at 0 degrees h lies along horizontal and v
    // along vertical.
    const f32 theta = billboard.Roll * core::DEGTORAD;
    const f32 c = std::cos(theta), s = std::sin(theta);
    const core::vector3df h = (horizontal * c + vertical * s) * (billboard.Size.Width * 0.5f);
    const core::vector3df v = (vertical * c - horizontal * s) * (billboard.Size.Height * 0.5f);
    video::S3DVertex* vertices = &MeshBuffer.Vertices[index * 4];
    // The corner order matches the texture coordinates set in addBillboard: vertex 0, at texture
    // (0, 0), sits at -h and +v.
    vertices[0].Pos = world - h + v;
    vertices[1].Pos = world + h + v;
    vertices[2].Pos = world + h - v;
    vertices[3].Pos = world - h - v;
}

void CBillboardGroupSceneNode::updateBillboards()
{
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!camera)
        return;
    const core::vector3df eye = camera->getAbsolutePosition();
    core::vector3df up(0.f, 1.f, 0.f);
    camera->getAbsoluteTransformation().rotateVect(up);
    const core::matrix4& transform = AbsoluteTransformation;
    core::vector3df centre = Box.getCenter();
    transform.transformVect(centre);
    // Far means the camera lies outside a sphere of Radius plus FarDistance around the group's
    // world centre.
    const bool far = eye.getDistanceFromSQ(centre) >= (Radius + FarDistance) * (Radius + FarDistance);
    core::vector3df sharedView, sharedH, sharedV;
    if (far)
    {
        sharedView = (centre - eye).normalize();
        sharedH = up.crossProduct(sharedView);
        sharedV = sharedView.crossProduct(sharedH);
    }
    const core::vector3df offset = eye - centre;
    const core::vector3df axisX(transform[0], transform[1], transform[2]);
    const core::vector3df axisY(transform[4], transform[5], transform[6]);
    const core::vector3df axisZ(transform[8], transform[9], transform[10]);
    // The camera offset is measured along the node's axes, so a move of the node counts like a
    // move of the camera in the rebuild test.
    const core::vector3df local(offset.dotProduct(axisX), offset.dotProduct(axisY), offset.dotProduct(axisZ));
    // Only far groups skip a rebuild, and only while the camera stays within FarRebuildDistanceSq,
    // a squared distance, of the last rebuilt position; near groups rebuild every frame.
    if (far && local.getDistanceFromSQ(LastCameraPosition) < FarRebuildDistanceSq)
        return;
    LastCameraPosition = local;
    core::matrix4 rotation;
    // Only the node's rotation turns the locked axes; the scale in AbsoluteTransformation is left
    // out.
    rotation.setRotationDegrees(transform.getRotationDegrees());
    for (u32 i = 0; i < Billboards.size(); ++i)
    {
        core::vector3df world = Billboards[i].Position;
        transform.transformVect(world);
        const core::vector3df view = far ? sharedView : (world - eye).normalize();
        if (Billboards[i].HasAxis)
        {
            core::vector3df axis = Billboards[i].Axis;
            rotation.rotateVect(axis);
            // A locked leaf turns only about its axis: its vertical edge runs along the axis and
            // its width lies across the view.
            placeQuad(i, world, axis.crossProduct(view), axis);
        }
        else if (far)
            placeQuad(i, world, sharedH, sharedV);
        else
        {
            // Each near leaf faces the camera along its own view direction, with up taken from the
            // camera's rotation.
            const core::vector3df horizontal = up.crossProduct(view);
            placeQuad(i, world, horizontal, view.crossProduct(horizontal));
        }
    }
}

} // namespace scene
} // namespace irr
