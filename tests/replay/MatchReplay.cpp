/*
 * Drives a replayed match. load keeps a list of timed server messages, and each step moves the
 * virtual clock one frame, hands every message now due to the network controller as a received
 * packet, then runs the controller, game input, sound and view render in that order. A map status
 * with an empty digest gets its path and digest from the media's map index before dispatch. The
 * other helpers read the HUD's text areas as plain text or colour letters, and walk the scene tree
 * to count nodes.
 */
#include "MatchReplay.h"

#include "../netctl/MatchHarness.h"

#include "network/NetworkController.h"
#include "network/Networking.h"
#include "network/PacketTypes.h"
#include "ui/Line.h"
#include "ui/hud/HUD.h"
#include "ui/hud/HudChat.h"
#include "ui/hud/HudNotices.h"
#include "ui/widgets/TextArea.h"
#include "view/CameraDirector.h"
#include "world/Player.h"

#include <cstring>

namespace
{
// A map status written by hand names its map; the path and digest come from the map index
// of the generated media, as the peer server takes them.
void fillMapFromIndex(std::vector<uint8_t>& bytes)
{
    // A message shorter than the struct goes on unchanged, so the dispatcher sees it as it was
    // sent.
    if (bytes.size() < sizeof(MapStatusMessage))
        return; // a short one is the dispatcher's to refuse
    MapStatusMessage status{};
    std::memcpy(&status, bytes.data(), sizeof(status));
    // Only a status whose digest is empty is filled; one that carries its own digest, as the
    // hostile map test's do, keeps its path and digest.
    if (status.mapDigest[0] != '\0')
        return;
    // A name that fills its field has no terminator.
    const MapIndexEntry entry =
        mapIndexEntry(std::string(status.mapName, strnlen(status.mapName, sizeof(status.mapName))));
    // Copying at most the field's size minus one leaves each field's last byte as it came in the
    // message.
    std::strncpy(status.mapPath, entry.path.c_str(), sizeof(status.mapPath) - 1);
    std::strncpy(status.mapDigest, entry.md5.c_str(), sizeof(status.mapDigest) - 1);
    // Only the struct's bytes are written back; any bytes after it stay as they were.
    std::memcpy(bytes.data(), &status, sizeof(status));
}
} // namespace

void MatchReplay::SetUp()
{
    GameInputFixture::SetUp();
    clock = std::make_unique<VirtualClock>(device->getTimer());
}

void MatchReplay::TearDown()
{
    clock.reset(); // its engine timer goes with the device
    GameInputFixture::TearDown();
}

void MatchReplay::load(const std::string& streamName)
{
    const std::string path = std::string(BRAKMOR_SOURCE_DIR) + "/tests/replay/streams/" + streamName;
    load(ServerStream::fromFile(path, MessageCatalogue::generated()).messages());
}

void MatchReplay::load(std::vector<StreamMessage> messages)
{
    // The clock is not rewound: if time has already run, every message whose time has passed goes
    // out at the next step.
    pending = std::move(messages);
    next = 0;
}

void MatchReplay::loseLinkAndJoinAgain()
{
    NetworkController& network = *controller->getNetworkController();
    // The close comes before the controller is told of it; the new recording link is then adopted
    // as the game link and given to the local player, so later deliveries arrive on it.
    link->close(false, Connection::kClosedOnError);
    network.onConnectionClosed(link);
    link.reset(new RecordingConnection(Networking::getInstance()->getIOServicePool()));
    network.adoptLink(link, NetworkController::LinkKind::Game);
    world->getLocalPlayer()->setConnection(link);
}

void MatchReplay::playUntil(irr::u32 atMs)
{
    // Each step is 20 ms, so the time stops at the first frame boundary at or past atMs:
    // playUntil(5030) from 0 runs 252 frames and ends at 5040.
    while (now() < atMs)
        step();
}

// The order of the program's frame: the network's work first, so that this frame's update
// sees what it changed.
void MatchReplay::step()
{
    clock->advance(kFrameMs);
    // Messages due at or before the new time go out in stream order; next only moves forward, so
    // each message is delivered once.
    while (next < pending.size() && pending[next].atMs <= now())
        deliver(pending[next++]);
    controller->update(static_cast<irr::f32>(kFrameMs));
    input.update(static_cast<irr::f32>(kFrameMs), *world);
    if (sound->hasAudioManager())
        sound->update();
    view->render();
}

// A record of the message's own bytes, as the link's framer makes it (a stream message is
// one whole packet, its size field its length): a handler that read past them would read
// past the record.
void MatchReplay::deliver(const StreamMessage& message)
{
    // The copy keeps the filled-in map fields out of the loaded list.
    std::vector<uint8_t> bytes = message.bytes;
    if (message.type() == PACKET_MAP_STATUS)
        fillMapFromIndex(bytes);
    controller->getNetworkController()->onPacket(link, Packet::received(bytes.data(), bytes.size()));
}

Player* MatchReplay::player(irr::s32 id) const
{
    return world->getPlayer(id);
}

irr::s32 MatchReplay::cameraMode() const
{
    return view->getCameraDirector().getCameraMode();
}

MatchReplay::Texts MatchReplay::chatLines()
{
    return textsOf(hud().getChat().getChatTextArea());
}

MatchReplay::Texts MatchReplay::damageLines()
{
    return textsOf(hud().getChat().getDamageTextArea());
}

MatchReplay::Texts MatchReplay::killFeed()
{
    return textsOf(hud().getKillFeedTextArea());
}

MatchReplay::Texts MatchReplay::caption()
{
    return textsOf(hud().getNotices().getCaptionTextArea());
}

namespace
{
char colourLetter(irr::video::SColor colour)
{
    const irr::u32 r = colour.getRed(), g = colour.getGreen(), b = colour.getBlue();
    // The tests run in order, and a colour that passes none gives zero: the score table's grey
    // (200,200,200) fails white's 230 and red's 200 thresholds and is left out.
    if (r > 230 && g > 230 && b > 230)
        return 'W';
    if (r > 200 && g < 60 && b < 60)
        return 'R';
    if (b > 200 && r < 60 && g < 60)
        return 'B';
    if (r > 200 && g > 200 && b < 120)
        return 'Y';
    return r > 220 && g > 130 && g < 200 && b > 220 ? 'M' : '\0';
}
} // namespace

MatchReplay::Texts MatchReplay::chatColours()
{
    return coloursOf(hud().getChat().getChatTextArea());
}

MatchReplay::Texts MatchReplay::killFeedColours()
{
    return coloursOf(hud().getKillFeedTextArea());
}

MatchReplay::Texts MatchReplay::coloursOf(const TextArea* area)
{
    Texts lines;
    for (const auto& line : area->getLayout().getLines())
    {
        std::string letters;
        for (size_t i = 0; i < line->getTexts().size(); ++i)
        {
            const char letter = colourLetter(line->getColors()[i]);
            // Pieces with no letter or no text add nothing, and a letter equal to the last one
            // kept is merged.
            if (letter && !line->getTexts()[i].empty() && (letters.empty() || letters.back() != letter))
                letters += letter;
        }
        lines.push_back(letters);
    }
    return lines;
}

MatchReplay::Texts MatchReplay::textsOf(const TextArea* area)
{
    Texts texts;
    for (const auto& line : area->getLayout().getLines())
    {
        std::string text;
        for (const irr::core::stringw& piece : line->getTexts())
            text += narrow(piece);
        texts.push_back(text);
    }
    return texts;
}

std::vector<irr::scene::ISceneNode*> MatchReplay::allNodes() const
{
    std::vector<irr::scene::ISceneNode*> nodes{smgr->getRootSceneNode()};
    // An index loop, not an iterator, because push_back grows the vector while it is read; the
    // walk is breadth-first from the root, which is counted too.
    for (size_t i = 0; i < nodes.size(); ++i)
        for (irr::scene::ISceneNode* child : nodes[i]->getChildren())
            nodes.push_back(child);
    return nodes;
}

irr::u32 MatchReplay::nodesNamed(const char* name) const
{
    irr::u32 count = 0;
    for (irr::scene::ISceneNode* node : allNodes())
        count += std::strcmp(node->getName(), name) == 0 ? 1 : 0;
    return count;
}

irr::u32 MatchReplay::meshNodesAt(const irr::core::vector3df& position) const
{
    irr::u32 count = 0;
    for (irr::scene::ISceneNode* node : allNodes())
        count += node->getType() == irr::scene::ESNT_MESH && node->getPosition().equals(position, 0.01f) ? 1 : 0;
    return count;
}

irr::u32 MatchReplay::nodeCount() const
{
    return static_cast<irr::u32>(allNodes().size());
}

irr::u32 MatchReplay::nodesOfType(irr::scene::ESCENE_NODE_TYPE type) const
{
    irr::u32 count = 0;
    for (irr::scene::ISceneNode* node : allNodes())
        count += node->getType() == type ? 1 : 0;
    return count;
}
