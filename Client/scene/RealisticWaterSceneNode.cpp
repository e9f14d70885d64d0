/*
 * Builds and animates a map's water. create() makes a one-quad hill plane of the node's size,
 * gives it tangents and one vertex colour taken from the water colour, and hangs the engine's
 * water-surface node under this node with a vertex-alpha transparent material.
 * deserializeAttributes takes the size from the scene file's X and Z scale and then calls
 * create(). OnAnimate adds up the time that has passed and writes a wind-driven offset into the
 * first material's texture matrix.
 */
#include "scene/RealisticWaterSceneNode.h"

#include "core/Logger.h"

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
const char* const kWaterMeshName = "RealisticWater";

u32 toChannel(f32 value)
{
    // Clamps to 0..1, scales and rounds half up: 0.89 gives floor(226.95 + 0.5) = 227.
    return u32(std::floor(core::clamp(value, 0.f, 1.f) * 255.f + 0.5f));
}

f32 wrapDrift(f64 value)
{
    const f64 wrap = RealisticWaterSceneNode::DriftWrap;
    // Reduced in f64 before the narrowing; fmod keeps the sign, so 400 becomes 100 and -400
    // becomes -100.
    if (value > wrap || value < -wrap)
        value = std::fmod(value, wrap);
    return f32(value);
}
} // namespace

RealisticWaterSceneNode::RealisticWaterSceneNode(ISceneNode* parent, ISceneManager* manager,
                                                 video::ITexture* waterTexture, video::ITexture* bumpTexture)
    : ISceneNode(parent, manager, -1), WaterTexture(waterTexture), BumpTexture(bumpTexture)
{
}

const core::aabbox3d<f32>& RealisticWaterSceneNode::getBoundingBox() const
{
    // A static box gives a valid reference before create() has made the surface.
    static const core::aabbox3d<f32> empty(0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
    return WaterSurface ? WaterSurface->getBoundingBox() : empty;
}

void RealisticWaterSceneNode::setWindDirection(f32 x, f32 y)
{
    WindDirection.set(x, y);
    if (x != 0.f || y != 0.f)
        WindDirection.normalize();
}

void RealisticWaterSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    WindForce = 0.008f;
    WindDirection.set(0.3f, 0.5f);
    // The scale is reset after being read as the size, so the child is not scaled a second time.
    Size.set(RelativeScale.X, RelativeScale.Z);
    setScale(core::vector3df(1.f, 1.f, 1.f));
    create();
}

void RealisticWaterSceneNode::create()
{
    Logger::getInstance().log(0, "RealisticWaterSceneNode::create()");
    // Drops any earlier mesh and surface so create() can run again.
    Mesh.reset();
    if (WaterSurface)
        WaterSurface->remove();
    WaterSurface = nullptr;
    IAnimatedMesh* plane = SceneManager->addHillPlaneMesh(kWaterMeshName, Size, core::dimension2du(1, 1), nullptr, 0.f,
                                                          core::dimension2df(0.f, 0.f), core::dimension2df(1.f, 1.f));
    if (!plane)
        return;
    Mesh = adoptRef(SceneManager->getMeshManipulator()->createMeshWithTangents(plane->getMesh(0)));
    // The cache would hand the next water (another size, another map) this one's plane.
    SceneManager->getMeshCache()->removeMesh(plane);
    const video::SColor colour(toChannel(WaterColor.a), toChannel(WaterColor.r), toChannel(WaterColor.g),
                               toChannel(WaterColor.b));
    SceneManager->getMeshManipulator()->setVertexColors(Mesh.get(), colour);
    // The engine's wave height 0.25, speed 800 and length 5.
    WaterSurface = SceneManager->addWaterSurfaceSceneNode(Mesh.get(), 0.25f, 800.f, 5.f, this, -1);
    WaterSurface->setName("realistic_water");
    if (!WaterTexture && SceneManager->getVideoDriver())
        WaterTexture = SceneManager->getVideoDriver()->getTexture("media/textures/water.png");
    for (u32 m = 0; m < WaterSurface->getMaterialCount(); ++m)
    {
        video::SMaterial& material = WaterSurface->getMaterial(m);
        material.MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
        material.BackfaceCulling = false;
        material.Lighting = true;
        material.setTexture(0, WaterTexture);
    }
    if (WaterSurface->getMaterialCount() > 0)
    {
        core::matrix4& repeat = WaterSurface->getMaterial(0).getTextureMatrix(0);
        // The U and V scale: the plane's 0..1 coordinates become 0..3, so the texture repeats
        // three times.
        repeat[0] = 3.f;
        repeat[5] = 3.f;
    }
}

void RealisticWaterSceneNode::OnRegisterSceneNode()
{
    if (!IsVisible)
        return;
    SceneManager->registerNodeForRendering(this, ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void RealisticWaterSceneNode::OnAnimate(u32 timeMs)
{
    // The u32 difference stays right across a timer wrap. The first frame only records the time,
    // so the drift starts at zero.
    if (Started)
        ElapsedMs += u32(timeMs - LastTimeMs);
    Started = true;
    LastTimeMs = timeMs;
    if (WaterSurface && WaterSurface->getMaterialCount() > 0)
    {
        // With the values from deserializeAttributes (force 0.008, direction (0.3, 0.5) stored as
        // given), 10000 ms give 4 units, so the offsets are 1.2 and 2.0.
        const f64 travelled = f64(ElapsedMs) * f64(WindForce) * f64(DriftPerMs);
        Drift.set(wrapDrift(travelled * WindDirection.X), wrapDrift(travelled * WindDirection.Y));
        core::matrix4& texture = WaterSurface->getMaterial(0).getTextureMatrix(0);
        texture[12] = Drift.X;
        texture[14] = Drift.Y;
        // Elements 8 and 9 take a 2D texture offset; 12 and 14 are the matrix's X and Z
        // translation.
        texture[8] = Drift.X;
        texture[9] = Drift.Y;
    }
    ISceneNode::OnAnimate(timeMs);
}

} // namespace scene
} // namespace irr
