/*
 * Each decal ages by its clock from the moment it is built and passes through three stages:
 * OnRegisterSceneNode queues it for deletion once its age is past the lifetime (plus the fade time
 * when fading), OnAnimate switches it to the blended material and writes a falling vertex alpha
 * into its mesh, and render draws every mesh buffer with the node's absolute transform. Lifetime
 * and deletion are tested in whole seconds, while the alpha follows the engine's millisecond time.
 */
#include "view/DecalSceneNode.h"

#include "scene/VertexAlphaMaterial.h"

#include <algorithm>
#include <cmath>

namespace irr
{
namespace scene
{

namespace
{

// The default clock when the caller gives none: whole seconds of calendar time.
std::time_t calendarNow()
{
    return std::time(nullptr);
}

} // namespace

DecalSceneNode::DecalSceneNode(ISceneNode* parent, ISceneManager* manager, IMesh* mesh, video::ITexture* texture,
                               const core::vector3df& position, DecalClock clock)
    : ISceneNode(parent, manager, -1, position, core::vector3df(0, 0, 0),
                 core::vector3df(1, 1, 1) / usableScale(parent->getScale())),
      Mesh(mesh), Texture(texture), Clock(clock ? std::move(clock) : DecalClock(calendarNow)), CreationTime(Clock())
{
    // The box is copied once here; frustum culling uses this copy, not the mesh's later box.
    if (Mesh)
        Box = Mesh->getBoundingBox();
    setAutomaticCulling(EAC_FRUSTUM_BOX);
    // The blend is only read once fading switches the type to the blended one.
    Material = vertexAlphaMaterial(video::EMT_TRANSPARENT_ALPHA_CHANNEL, video::ETC_CLAMP_TO_BORDER);
    Material.setTexture(0, Texture);
}

DecalSceneNode::~DecalSceneNode()
{
    // Releases the reference taken over in the constructor; a node without a mesh holds none.
    if (Mesh)
        Mesh->drop();
}

core::vector3df DecalSceneNode::usableScale(core::vector3df scale)
{
    // Example: a parent scale of (2, 0, 4) becomes (2, 1, 4), so the node's scale is (0.5, 1,
    // 0.25).
    for (f32* component : {&scale.X, &scale.Y, &scale.Z})
        if (*component == 0)
            *component = 1;
    return scale;
}

s32 DecalSceneNode::fadeAlpha(u32 timeMs, u32 fadeStart, f32 fadeTime)
{
    if (!(fadeTime > 0))
        return 0;
    // Example: a fade time of 3 seconds and 1500 ms since the start give faded 127.5, so the alpha
    // is 127.
    const double faded = static_cast<double>(timeMs - fadeStart) * 255.0 / (static_cast<double>(fadeTime) * 1000.0);
    return static_cast<s32>(std::clamp(255.0 - faded, 0.0, 255.0));
}

double DecalSceneNode::age() const
{
    return std::difftime(Clock(), CreationTime);
}

void DecalSceneNode::OnRegisterSceneNode()
{
    // Example: with a lifetime of 10 and a fade time of 3, a fading decal is queued when its
    // whole-second age first exceeds 13, which is at 14.
    if (pastLifetime() && (!Fade || age() > Lifetime + FadeTime))
        SceneManager->addToDeletionQueue(this);
    // Still drawn in the frame that queued it: the scene manager deletes it after the frame.
    if (IsVisible)
        SceneManager->registerNodeForRendering(this, ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void DecalSceneNode::OnAnimate(u32 timeMs)
{
    if (Fade && pastLifetime())
    {
        // The first frame past the lifetime only switches the material and records the start;
        // alpha writes begin on the next frame.
        if (FadeStart == 0)
        {
            Material.MaterialType = video::EMT_ONETEXTURE_BLEND;
            FadeStart = timeMs;
        }
        else if (Mesh)
        {
            // The alpha is written into the mesh's own vertices.
            SceneManager->getMeshManipulator()->setVertexColorAlpha(Mesh, fadeAlpha(timeMs, FadeStart, FadeTime));
        }
    }
    ISceneNode::OnAnimate(timeMs);
}

void DecalSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera || !IsVisible || !Mesh)
        return;
    if (DrawDistance > 0 && camera->getAbsolutePosition().getDistanceFrom(getAbsolutePosition()) > DrawDistance)
        return;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    driver->setMaterial(Material);
    // A single decal has one buffer; the merged decals of a map can fill more than one.
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
        driver->drawMeshBuffer(Mesh->getMeshBuffer(i));
}

} // namespace scene
} // namespace irr
