#pragma once

#include "../app/GameInputFixture.h"
#include "support/ServerStream.h"
#include "support/VirtualClock.h"

#include <memory>
#include <string>
#include <vector>

class TextArea;

// A match replayed from a stream of server messages (tests/replay/streams) on virtual
// time, in the arrangement of the game input's tests (the real View with its HUD on the
// null device, the World, the Controller with a recording game link, the game input, silent
// sound; the local player "Me", id 7). Each step is the program's frame: the messages
// that are due go through the network's dispatch, then the Controller's update (the own
// tank's state reports, physics, the World), the game input, the sound and the View's
// render (the scene's animators: shells, the cameras; the HUD's feeds).
class MatchReplay : public GameInputFixture
{
protected:
    static constexpr irr::u32 kFrameMs = 20;

    void SetUp() override;
    void TearDown() override;

    // The stream of that name under tests/replay/streams, played from time 0.
    void load(const std::string& streamName);
    // These messages instead, at their times since the start of the replay.
    void load(std::vector<StreamMessage> messages);
    // Frames until the virtual time reached atMs (ms since the start of the replay).
    void playUntil(irr::u32 atMs);
    irr::u32 now() const { return clock->elapsedMs(); }
    // The game link closes as an error, and the player's next join is on a new one (which
    // the test hands its server's messages through).
    void loseLinkAndJoinAgain();

    using Texts = std::vector<std::string>;

    Player* player(irr::s32 id) const;
    irr::s32 cameraMode() const;
    // The HUD's feeds, each line as its plain text, oldest first.
    Texts chatLines();
    Texts damageLines();
    Texts killFeed();
    Texts caption();
    // The colours of each line in the order of its pieces, as a screen shows them: "W"
    // white, "R" team red, "B" team blue, "Y" the power-ups' yellow, "M" the server's
    // magenta (other colours left out, repeats merged). "Bot joined team Red" reads "WR".
    Texts chatColours();
    Texts killFeedColours();
    // The scene nodes of that name anywhere under the scene's root.
    irr::u32 nodesNamed(const char* name) const;
    // The mesh nodes (crates, mines, ...) standing exactly there.
    irr::u32 meshNodesAt(const irr::core::vector3df& position) const;
    // Every scene node under the scene's root, and those of one type.
    irr::u32 nodeCount() const;
    irr::u32 nodesOfType(irr::scene::ESCENE_NODE_TYPE type) const;

private:
    static Texts textsOf(const TextArea* area);
    static Texts coloursOf(const TextArea* area);
    std::vector<irr::scene::ISceneNode*> allNodes() const;
    void step();
    void deliver(const StreamMessage& message);

    std::unique_ptr<VirtualClock> clock;
    std::vector<StreamMessage> pending;
    size_t next = 0;
};
