#include "scene/VegetationPatchSceneNode.h"

#include "core/GameRandom.h"

#include <algorithm>
#include <utility>

namespace irr
{
namespace scene
{

namespace
{
constexpr f32 kFadeEnd = 150.f;
constexpr f32 kFadeLength = 50.f;
constexpr s32 kOpaqueFrom = 245; // at or above: the opaque material
constexpr s32 kHiddenUpTo = 10; // at or below: not drawn

// Shortest-arc tilt of the model's up axis onto the terrain normal, as Euler degrees.
core::vector3df tiltTowards(const core::vector3df& normal)
{
    if (normal.getLengthSQ() == 0.f)
        return core::vector3df(0.f, 0.f, 0.f);
    core::vector3df direction = normal;
    direction.normalize();
    core::quaternion turn;
    turn.rotationFromTo(core::vector3df(0.f, 1.f, 0.f), direction);
    core::matrix4 matrix;
    turn.getMatrix(matrix, core::vector3df(0.f, 0.f, 0.f));
    return matrix.getRotationDegrees();
}

f32 randomScale(f32 low, f32 high)
{
    if (low == high)
        return low;
    return low + gameRandUnit() * (high - low);
}

u32 randomChannel(u32 a, u32 b)
{
    const u32 low = std::min(a, b);
    const u32 high = std::max(a, b);
    if (low == high)
        return low;
    return low + static_cast<u32>(gameRand()) % (high - low + 1);
}

// The instance indices in a uniformly random order (Fisher-Yates on the game's generator).
std::vector<size_t> shuffledIndices(size_t count)
{
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    for (size_t i = count; i > 1; --i)
        std::swap(order[i - 1], order[static_cast<size_t>(gameRand()) % i]);
    return order;
}
} // namespace

VegetationPatchSceneNode::VegetationPatchSceneNode(ISceneNode* parent, const VegetationGroup* group,
                                                   std::vector<core::vector3df> positions,
                                                   std::vector<core::vector3df> normals,
                                                   std::vector<video::SColor> colors)
    : ISceneNode(parent, parent ? parent->getSceneManager() : nullptr, -1), Group(group)
{
    setName("vegetation");
    Material.MaterialType = video::EMT_ONETEXTURE_BLEND;
    Material.Lighting = false;
    Material.BackfaceCulling = false;
    Material.Wireframe = false;
    Material.MaterialTypeParam =
        video::pack_textureBlendFunc(video::EBF_SRC_ALPHA, video::EBF_ONE_MINUS_SRC_ALPHA, video::EMFN_MODULATE_1X,
                                     video::EAS_VERTEX_COLOR | video::EAS_TEXTURE);
    // Instances that cannot be paired with a normal have no place to stand; a colour list
    // that cannot be paired is dropped, and those instances take random colours.
    if (normals.size() < positions.size())
        positions.resize(normals.size());
    if (colors.size() < positions.size())
        colors.clear();
    if (!positions.empty())
        Box.reset(positions.front());
    if (Group && SceneManager)
        build(positions, normals, colors);
    setAutomaticCulling(EAC_FRUSTUM_SPHERE);
}

void VegetationPatchSceneNode::build(const std::vector<core::vector3df>& positions,
                                     const std::vector<core::vector3df>& normals,
                                     const std::vector<video::SColor>& colors)
{
    s32 raritySum = 0;
    for (const auto& entry : Group->entries)
    {
        Meshes.push_back(adoptRef(new CBatchingMesh()));
        raritySum += entry->rarity;
    }
    if (Meshes.empty())
        return;
    for (size_t t : shuffledIndices(positions.size()))
    {
        Box.addInternalPoint(positions[t]);
        const s32 r = raritySum > 0 ? gameRand() % (raritySum + 1) : 0;
        const u32 chosen = chooseEntry(*Group, r);
        const VegetationEntry& entry = *Group->entries[chosen];
        const bool random = colors.empty() || entry.disableGroundColor;
        addInstance(positions[t], normals[t], random ? nullptr : &colors[t], entry, *Meshes[chosen]);
    }
    for (const EngineRef<CBatchingMesh>& mesh : Meshes)
    {
        mesh->finalize();
        mesh->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
    }
}

// Without a ground colour the instance takes a random one from the group's range.
void VegetationPatchSceneNode::addInstance(const core::vector3df& position, const core::vector3df& normal,
                                           const video::SColor* groundColor, const VegetationEntry& entry,
                                           CBatchingMesh& mesh)
{
    const core::vector3df rotation = tiltTowards(normal);
    core::vector3df scale;
    scale.X = randomScale(entry.minScale.X, entry.maxScale.X);
    scale.Y = randomScale(entry.minScale.Y, entry.maxScale.Y);
    scale.Z = randomScale(entry.minScale.Z, entry.maxScale.Z);
    const video::SColor color = groundColor ? *groundColor : randomColor();
    IMesh* model = entry.mesh ? entry.mesh->getMesh(0) : nullptr;
    if (!model)
        return; // the model did not load: nothing to place
    IMeshManipulator* manipulator = SceneManager->getMeshManipulator();
    EngineRef<SMesh> copy = adoptRef(manipulator->createMeshCopy(model));
    manipulator->setVertexColors(copy.get(), color);
    mesh.addMesh(copy.get(), position, rotation, scale);
}

video::SColor VegetationPatchSceneNode::randomColor() const
{
    const video::SColor& low = Group->minVertexColor;
    const video::SColor& high = Group->maxVertexColor;
    const u32 red = randomChannel(low.getRed(), high.getRed());
    const u32 green = randomChannel(low.getGreen(), high.getGreen());
    const u32 blue = randomChannel(low.getBlue(), high.getBlue());
    return video::SColor(255, red, green, blue);
}

s32 VegetationPatchSceneNode::alphaForDistance(f32 distance)
{
    // Only distances inside the fade are converted: a camera far off the map (a server may
    // put the own tank at any finite place) gives more than an s32 holds, and no distance at
    // all (not a number) hides the patch.
    if (!(distance < kFadeEnd))
        return 0;
    if (distance <= kFadeEnd - kFadeLength)
        return 255;
    const s32 alpha = static_cast<s32>((distance - kFadeEnd) / -kFadeLength * 255.f);
    return core::clamp(alpha, 0, 255);
}

u32 VegetationPatchSceneNode::chooseEntry(const VegetationGroup& group, s32 r)
{
    s32 running = 0;
    for (u32 i = 0; i < group.entries.size(); ++i)
    {
        running += group.entries[i]->rarity;
        if (running > r)
            return i;
    }
    return 0;
}

void VegetationPatchSceneNode::OnRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerNodeForRendering(this);
    ISceneNode::OnRegisterSceneNode();
}

video::SMaterial& VegetationPatchSceneNode::getMaterial(u32)
{
    return Material;
}

f32 VegetationPatchSceneNode::cameraDistance(const ICameraSceneNode& camera) const
{
    const core::vector3df eye = camera.getAbsolutePosition();
    if (Box.isPointInside(eye))
        return 0.f;
    return eye.getDistanceFrom(Box.getCenter() + getAbsolutePosition());
}

// Every destination buffer is faded, and marked dirty so that the new alpha reaches the
// hardware copy of the static buffers.
void VegetationPatchSceneNode::fadeTo(s32 alpha)
{
    IMeshManipulator* manipulator = SceneManager->getMeshManipulator();
    for (const EngineRef<CBatchingMesh>& mesh : Meshes)
    {
        manipulator->setVertexColorAlpha(mesh.get(), alpha);
        mesh->setDirty(EBT_VERTEX);
    }
    LastAlpha = alpha;
}

// Every destination buffer of an entry is drawn with the entry's texture: a batch that
// outgrew one 16-bit buffer, or a model of two materials, shows whole.
void VegetationPatchSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera || !IsVisible || !Group)
        return;
    const s32 alpha = alphaForDistance(cameraDistance(*camera));
    const s32 wanted = alpha >= kOpaqueFrom ? OpaqueMaterialType : FadeMaterialType;
    if (Material.MaterialType != wanted)
        setMaterialType(static_cast<video::E_MATERIAL_TYPE>(wanted));
    if (alpha <= kHiddenUpTo)
        return;
    if (Material.MaterialType == FadeMaterialType && alpha != LastAlpha)
        fadeTo(alpha);
    for (u32 i = 0; i < Meshes.size() && i < Group->entries.size(); ++i)
    {
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
        Material.setTexture(0, Group->entries[i]->texture);
        driver->setMaterial(Material);
        for (u32 b = 0; b < Meshes[i]->getMeshBufferCount(); ++b)
            driver->drawMeshBuffer(Meshes[i]->getMeshBuffer(b));
    }
}

} // namespace scene
} // namespace irr
