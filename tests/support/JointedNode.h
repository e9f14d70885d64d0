#pragma once

#include <irrlicht.h>

#include <initializer_list>

struct JointPlacement
{
    const char* name;
    irr::core::vector3df position; // relative to "Skeleton", which sits at the node's origin
};

// A part node with real joints, as the part models carry them: an animated mesh node over a
// small skinned mesh with a "Skeleton" joint and the named joints under it.
irr::scene::IAnimatedMeshSceneNode* addJointedNode(irr::scene::ISceneManager* smgr,
                                                   std::initializer_list<JointPlacement> joints,
                                                   irr::scene::ISceneNode* parent);
