/*
 * Draws a machine gun's tracer burst each frame and reports where the burst stops. render() sets
 * the order: it refreshes the camera and node transforms, builds a world-space ray from the muzzle
 * along the node's rotated +Z, and lets castRay() shorten the spray to the first physics hit and
 * record HitPosition. drawSegments() then lays out jittered, fading lines in node space up to that
 * length. Every segment draws with the one Material, whose thickness is changed before each line.
 */
#include "scene/BulletSpraySceneNode.h"

#include "core/GameRandom.h"
#include "core/Logger.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace irr
{
namespace scene
{

BulletSpraySceneNode::BulletSpraySceneNode(ISceneNode* parent, ISceneManager* sceneManager,
                                           physics::PhysicsWorld* physicsWorld, f32 range)
    : ISceneNode(parent, sceneManager, -1), HitPosition(0.f, 0.f, 0.f), PhysicsWorld(physicsWorld), Range(range)
{
    // NaN and infinities fail the isfinite test and a value such as -5 fails the second test; each
    // is stored as 0.
    if (!std::isfinite(Range) || Range < 0.f)
    {
        Logger::getInstance().logf(1, "Bullet spray: range %f refused, the spray stays empty", double(range));
        Range = 0.f;
    }
    // The box runs from the node origin to (0, 0, Range) in node space, so frustum culling keeps
    // the node while any part of the full-length spray may be in view.
    Box = core::aabbox3d<f32>(core::vector3df(0.f, 0.f, 0.f));
    Box.addInternalPoint(0.f, 0.f, Range);
    Material.Lighting = false;
    Material.Wireframe = false;
    Material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    setAutomaticCulling(EAC_FRUSTUM_BOX);
}

void BulletSpraySceneNode::OnRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerNodeForRendering(this);
    // The base call then registers the children.
    ISceneNode::OnRegisterSceneNode();
}

video::SMaterial& BulletSpraySceneNode::getMaterial(u32)
{
    return Material;
}

void BulletSpraySceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!IsVisible || !driver || !camera)
        return;
    // The camera is refreshed first so the thickness distances use its position of this frame
    // rather than the last one.
    camera->updateAbsolutePosition();
    updateAbsolutePosition();
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    const core::vector3df muzzle = getAbsolutePosition();
    const f32 sprayLength = castRay(muzzle, muzzle + worldForward());
    drawSegments(driver, camera->getAbsolutePosition(), muzzle, sprayLength);
    updateAbsolutePosition();
}

core::vector3df BulletSpraySceneNode::worldForward() const
{
    // Only the rotation of the absolute transformation: the parents' scales (the tank's
    // visual scale pair) must not stretch the ray.
    const core::vector3df degrees = AbsoluteTransformation.getRotationDegrees();
    core::CMatrix4<f64> rotation;
    rotation.setRotationDegrees(core::vector3d<f64>(degrees.X, degrees.Y, degrees.Z));
    // The rotated (0, 0, Range) is the matrix's third row scaled by Range.
    return core::vector3df(f32(rotation[8] * Range), f32(rotation[9] * Range), f32(rotation[10] * Range));
}

f32 BulletSpraySceneNode::castRay(const core::vector3df& start, const core::vector3df& end)
{
    physics::RayHit hit;
    if (PhysicsWorld && Range > 0.f)
        hit = PhysicsWorld->rayTest(start, end, kRayGroup, kRayMask);
    if (!hit.hit())
    {
        HitPosition.set(0.f, 0.f, 0.f);
        return Range;
    }
    HitPosition = hit.point;
    // The spray is cut to the muzzle-to-hit distance: a hit 12 units away on a range of 50
    // shortens it to 12.
    return start.getDistanceFrom(hit.point);
}

void BulletSpraySceneNode::drawSegments(video::IVideoDriver* driver, const core::vector3df& cameraPosition,
                                        const core::vector3df& muzzle, f32 sprayLength)
{
    if (Range <= 0.f)
        return;
    // The range is cut into kSegments equal slots; with Range 70 each step is 10. The first
    // segment is pushed forward by a random part of a step, and each later one by a random amount
    // between one step back and one step ahead.
    const f32 step = Range / f32(kSegments);
    f32 z = 0.f;
    for (u32 i = 0; i < kSegments; ++i)
    {
        const f32 jitterX = gameRandUnit() * 0.1f - 0.05f;
        const f32 jitterY = gameRandUnit() * 0.1f - 0.05f;
        const f32 offset = i == 0 ? gameRandUnit() * step : -step + gameRandUnit() * 2.f * step;
        const core::vector3df start(jitterX, jitterY, z + offset);
        const core::vector3df end(jitterX, jitterY, z + offset + gameRandUnit() * 2.f + 1.f);
        // Reaching past the hit ends the whole burst, not just this segment, so nothing is drawn
        // beyond the obstacle.
        if (start.Z > sprayLength || end.Z > sprayLength)
            return;

        // Thicker up close, thinner far away, so the tracers keep about the same width on
        // screen; a camera sitting on the muzzle must not divide by zero.
        const f32 cameraDistance = core::max_(cameraPosition.getDistanceFrom(muzzle + start), 0.001f);
        // Example: at 10 units from the camera thin is 0.22 and thick 0.4, and the thickness is
        // picked between them.
        const f32 thin = 2.f / cameraDistance * 1.1f;
        const f32 thick = 2.f / cameraDistance * 2.f;
        Material.Thickness = thin + gameRandUnit() * (thick - thin);
        driver->setMaterial(Material);

        z += step;
        // z is advanced before the alpha, so even the first segment is partly faded. With 7
        // segments alpha runs from 218 for the first down to 0 for the last; the clamp absorbs
        // rounding below 0.
        const s32 alpha = core::clamp(s32(255.f - 255.f / Range * z), 0, 255);
        // For a non-negative draw the modulo keeps blue in 150 to 220, green in 210 to 255 and red
        // in 200 to 255.
        const u32 blue = u32(gameRand() % 71 + 150);
        const u32 green = u32(gameRand() % 46 + 210);
        const u32 red = u32(gameRand() % 56 + 200);
        driver->draw3DLine(start, end, video::SColor(u32(alpha), red, green, blue));
    }
}

} // namespace scene
} // namespace irr
