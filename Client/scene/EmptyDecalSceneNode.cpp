/*
 * Saves and restores a decal placeholder's settings along with the base node's attributes, under
 * the same six keys in both directions.
 */
#include "scene/EmptyDecalSceneNode.h"

#include <cmath>

namespace irr
{
namespace scene
{

EmptyDecalSceneNode::EmptyDecalSceneNode(ISceneNode* parent, ISceneManager* manager) : ISceneNode(parent, manager, -1)
{
}

void EmptyDecalSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    // The base attributes go first, so the node's common properties round-trip as for any other
    // node.
    ISceneNode::serializeAttributes(out, options);
    // These key names must stay identical to the ones deserializeAttributes reads, or a saved
    // decal loads with zeroed fields.
    out->addVector3d("Dimension", Dimension);
    out->addVector3d("Normal", Normal);
    out->addFloat("TextureRotation", TextureRotation);
    out->addFloat("Lifetime", Lifetime);
    out->addFloat("Distance", Distance);
    out->addBool("UseTerrainOnly", UseTerrainOnly);
}

void EmptyDecalSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    Dimension = in->getAttributeAsVector3d("Dimension");
    Normal = in->getAttributeAsVector3d("Normal");
    TextureRotation = in->getAttributeAsFloat("TextureRotation");
    Lifetime = in->getAttributeAsFloat("Lifetime");
    Distance = in->getAttributeAsFloat("Distance");
    UseTerrainOnly = in->getAttributeAsBool("UseTerrainOnly");
}

} // namespace scene
} // namespace irr
