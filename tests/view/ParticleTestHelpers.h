/*
 * Lets the particle tests build emitters, cameras and vector checks with little setup.
 * EmitterValues gathers every argument of IParticleDrawer::createEmitter with defaults, so a test
 * sets only the fields it examines. createEmitter unpacks those fields in the drawer's parameter
 * order and turns the two colour words into SColor. concrete reaches CParticleDrawer's own
 * members, addCamera returns a camera whose matrices are current before any frame is drawn, and
 * near compares two vectors axis by axis.
 */
#pragma once

#include "view/particles/CParticleDrawer.h"
#include "view/particles/CParticleSystem.h"

#include <ICameraSceneNode.h>
#include <ISceneManager.h>

#include <cmath>

// Small helpers shared by the particle engine's tests.
namespace particle_test
{
using irr::core::dimension2df;
using irr::core::vector3df;
using irr::core::vector3di;

// The values of one emitter; each test changes what it is about.
struct EmitterValues
{
    vector3df initialRotation;
    vector3df rotationSpeed;
    vector3df direction;
    vector3di turn;
    irr::u32 minRate = 0;
    irr::u32 maxRate = 0;
    irr::u32 maxParticles = 0;
    // Both lifetime bounds default to 10000, so every particle lives the same time unless a test
    // widens the range.
    irr::u32 minLife = 10000;
    irr::u32 maxLife = 10000;
    dimension2df minSize{1.f, 1.f};
    dimension2df maxSize{1.f, 1.f};
    dimension2df growth;
    // Packed 32-bit colours handed to SColor's ARGB constructor; all bits set is opaque white at
    // both ends of the range.
    irr::u32 minColour = 0xFFFFFFFF;
    irr::u32 maxColour = 0xFFFFFFFF;
};

inline irr::scene::particle::IPsysEmitter* createEmitter(irr::scene::particle::IParticleDrawer& drawer,
                                                         const EmitterValues& v)
{
    return drawer.createEmitter(v.initialRotation, v.rotationSpeed, v.direction, v.turn, v.minRate, v.maxRate,
                                v.maxParticles, v.minLife, v.maxLife, v.minSize, v.maxSize, v.growth,
                                irr::video::SColor(v.minColour), irr::video::SColor(v.maxColour));
}

inline irr::scene::particle::CParticleDrawer& concrete(irr::scene::particle::IParticleDrawer* drawer)
{
    // Unchecked downcast: the drawer passed in must really be a CParticleDrawer, or the reference
    // is undefined.
    return *static_cast<irr::scene::particle::CParticleDrawer*>(drawer);
}

// A camera at `position` looking at `target`, its view matrix up to date.
inline irr::scene::ICameraSceneNode* addCamera(irr::scene::ISceneManager* smgr, const vector3df& position,
                                               const vector3df& target)
{
    irr::scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(nullptr, position, target);
    // The absolute position is refreshed first because render builds the view matrix from it;
    // calling render outside a frame sets the view and projection that the tests then read.
    camera->updateAbsolutePosition();
    camera->render();
    return camera;
}

inline bool near(const vector3df& a, const vector3df& b, float tolerance = 1e-4f)
{
    // Each axis is tested on its own, so the check is a box rather than a sphere: (0,0,0) against
    // (1e-4,1e-4,1e-4) passes although their distance is about 1.7e-4.
    return std::fabs(a.X - b.X) <= tolerance && std::fabs(a.Y - b.Y) <= tolerance && std::fabs(a.Z - b.Z) <= tolerance;
}
} // namespace particle_test
