/*
 * Keeps a part's node and sound nodes as counted references shared with the scene; destroying the
 * part also detaches its node from the scene graph.
 */
#include "world/TankPart.h"

#include "scene/NodeCopy.h"

TankPart::~TankPart()
{
    if (node)
        node->remove();
}

void TankPart::setNode(irr::scene::ISceneNode* newNode)
{
    node = shareRef(newNode);
}

void TankPart::addSound(irr::scene::ISceneNode* sound, const std::string& name)
{
    // A repeated name is ignored, so the first sound stored under a name stays.
    if (!sound || sounds.count(name))
        return;
    sounds.emplace(name, shareRef(sound));
}

irr::scene::ISceneNode* TankPart::getSound(const std::string& name) const
{
    auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : found->second.get();
}

void TankPart::takeNodeCopyOf(const TankPart& other, bool makeVisible)
{
    EngineRef<irr::scene::ISceneNode> copy = irr::scene::copyNode(other.node.get());
    if (!copy)
        return;
    if (makeVisible)
        copy->setVisible(true);
    node = std::move(copy);
}
