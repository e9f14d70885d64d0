/*
 * Builds a skinned mesh with a root joint named "Skeleton" and one child joint per placement,
 * gives it a single degenerate triangle, and wraps it in an animated mesh scene node under the
 * given parent.
 */
#include "support/JointedNode.h"

irr::scene::IAnimatedMeshSceneNode* addJointedNode(irr::scene::ISceneManager* smgr,
                                                   std::initializer_list<JointPlacement> joints,
                                                   irr::scene::ISceneNode* parent)
{
    irr::scene::ISkinnedMesh* mesh = smgr->createSkinnedMesh();
    irr::scene::ISkinnedMesh::SJoint* skeleton = mesh->addJoint(nullptr);
    skeleton->Name = "Skeleton";
    for (const JointPlacement& placement : joints)
    {
        irr::scene::ISkinnedMesh::SJoint* joint = mesh->addJoint(skeleton);
        joint->Name = placement.name;
        joint->LocalMatrix.setTranslation(placement.position);
    }
    // One vertex indexed three times makes a triangle of zero area, so the buffer holds geometry
    // without covering any.
    irr::scene::SSkinMeshBuffer* buffer = mesh->addMeshBuffer();
    buffer->Vertices_Standard.push_back(irr::video::S3DVertex(0, 0, 0, 0, 1, 0, 0xFFFFFFFF, 0, 0));
    for (int i = 0; i < 3; ++i)
        buffer->Indices.push_back(0);
    mesh->finalize();
    irr::scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(mesh, parent);
    // The scene node holds its own reference to the mesh, so dropping this one leaves the node as
    // its owner.
    mesh->drop();
    return node;
}
