#include "world/TankPart.h"
#include "core/Grabbed.h"

#include <ISceneNode.h>

TankPart::~TankPart()
{
    for (auto& entry : sounds)
        entry.second->drop();
    if (node)
    {
        node->remove();
        node->drop();
    }
}

void TankPart::setNode(irr::scene::ISceneNode* newNode)
{
    replaceGrabbed(node, newNode);
}

void TankPart::addSound(irr::scene::ISceneNode* sound, const std::string& name)
{
    if (!sound)
        return;
    auto inserted = sounds.emplace(name, sound);
    if (inserted.second)
        sound->grab();
}

irr::scene::ISceneNode* TankPart::getSound(const std::string& name) const
{
    auto found = sounds.find(name);
    return found == sounds.end() ? nullptr : found->second;
}

irr::scene::ISceneNode* TankPart::cloneNode(irr::scene::ISceneNode* original)
{
    if (!original)
        return nullptr;
    irr::scene::ISceneNode* copy = original->clone(nullptr, nullptr);
    // A copy that hangs under a parent is held by that parent only; take ours. A copy
    // without a parent already carries the one reference we hand on.
    if (copy && copy->getParent())
        copy->grab();
    return copy;
}

void TankPart::takeNodeCopyOf(const TankPart& other, bool makeVisible)
{
    irr::scene::ISceneNode* copy = cloneNode(other.node);
    if (!copy)
        return;
    if (makeVisible)
        copy->setVisible(true);
    setNode(copy);
    copy->drop(); // setNode took its own reference
}
