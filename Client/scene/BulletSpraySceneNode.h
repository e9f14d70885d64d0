#pragma once

#include <irrlicht.h>

namespace physics
{
class PhysicsWorld;
}

namespace irr
{
namespace scene
{

// Scene-node type id of the secondary weapons' tracer nodes.
const ESCENE_NODE_TYPE ESNT_BULLET_SPRAY = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('b', 'l', 'l', 't'));

// The tracer fire of a tank's machine gun. It hangs at the gun's muzzle and points along
// its own +Z. While visible, every drawn frame casts a ray of Range length through the
// physics world, keeps the hit point in HitPosition ((0, 0, 0) when nothing was hit) and
// draws up to seven short, fading line segments from the muzzle toward that point. The
// view reads HitPosition for impacts and decals.
//
// The ray sees map meshes, terrain, wrecks, tanks and land mines (group 64, mask 158), so
// bullets never stop at projectiles, wheel rays or the invisible walls.
//
// Owned by its parent (the creator drops its own reference); the physics world is borrowed
// and must outlive every drawn frame of the node.
class BulletSpraySceneNode : public ISceneNode
{
public:
    static constexpr s32 kRayGroup = 64;
    static constexpr s32 kRayMask = 158; // 2 scenery, 4 terrain, 8 wrecks, 16 tanks, 128 land mines
    static constexpr u32 kSegments = 7;

    // A range that is not a finite positive number is taken as 0 (the node then draws and
    // hits nothing), with a log line.
    BulletSpraySceneNode(ISceneNode* parent, ISceneManager* sceneManager, physics::PhysicsWorld* physicsWorld,
                         f32 range);

    void OnRegisterSceneNode() override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_BULLET_SPRAY; }

    f32 getRange() const { return Range; }
    physics::PhysicsWorld* getPhysicsWorld() const { return PhysicsWorld; }

    // World point hit in the last drawn frame; (0, 0, 0) when that frame hit nothing.
    core::vector3df HitPosition;

private:
    // Casts the ray from start to end and returns the length of spray to draw.
    f32 castRay(const core::vector3df& start, const core::vector3df& end);
    // The direction of the node's +Z axis in world space, Range long.
    core::vector3df worldForward() const;
    void drawSegments(video::IVideoDriver* driver, const core::vector3df& cameraPosition, const core::vector3df& muzzle,
                      f32 sprayLength);

    core::aabbox3d<f32> Box;
    video::SMaterial Material;
    physics::PhysicsWorld* PhysicsWorld;
    f32 Range;
};

} // namespace scene
} // namespace irr
