#pragma once

#include "core/EngineRef.h"

#include <ISceneNode.h>
#include <irrTypes.h>

#include <map>
#include <memory>
#include <string>

// One part of a tank (or a fired projectile, a laid mine): a catalogue index, a scene node
// and named sound nodes. The part holds a counted reference to its node and to each sound
// node; destroying it releases them and takes its node out of the scene graph.
class TankPart
{
public:
    TankPart() = default;
    virtual ~TankPart();
    TankPart(const TankPart&) = delete;
    TankPart& operator=(const TankPart&) = delete;

    // A new part of the same class made from this one (the catalogue's templates are cloned
    // for every tank). Use clonePart<T>() to get it typed.
    virtual std::unique_ptr<TankPart> clone() const = 0;

    // Position in the catalogue list; a kit's type; a projectile's or mine's instance id.
    irr::s32 getIndex() const { return index; }
    void setIndex(irr::s32 value) { index = value; }

    irr::scene::ISceneNode* getNode() const { return node.get(); }
    // Takes a reference to the new node and releases the one it replaces.
    void setNode(irr::scene::ISceneNode* newNode);

    // Stores the node under the name and takes a reference to it (whoever made the node keeps
    // their own). A name already present keeps its first node; a null node is ignored.
    void addSound(irr::scene::ISceneNode* sound, const std::string& name);
    irr::scene::ISceneNode* getSound(const std::string& name) const;

    // A power-up changed this part since the last respawn reset.
    bool isBoosted() const { return boosted; }
    void setBoosted(bool value) { boosted = value; }

protected:
    // Gives this part a copy of the other part's node (this part keeps the reference).
    void takeNodeCopyOf(const TankPart& other, bool makeVisible);

private:
    irr::s32 index = 0;
    EngineRef<irr::scene::ISceneNode> node;
    std::map<std::string, EngineRef<irr::scene::ISceneNode>> sounds;
    bool boosted = false;
};

// clone() typed as the class it was called on; every part clones into its own class.
template <class Part>
std::unique_ptr<Part> clonePart(const Part& part)
{
    return std::unique_ptr<Part>(static_cast<Part*>(part.clone().release()));
}
