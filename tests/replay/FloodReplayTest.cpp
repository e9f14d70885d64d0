// A game server that floods the match with shells, land mines and crates (streams/flood.stream
// sets up the bot that fires and lays them; the test sends the flood behind it, as stream
// lines read over the peer's catalogue): each list stops at its bound. A mine or crate past
// it makes no node, body or sound; a shell past it is listed, and the oldest gives way with
// its node, body and whistle, so the scene and the physics world do not grow either. An id
// a list holds already adds nothing. Each kind of refusal, and a shell giving way, writes
// one line on the link, however many messages it concerns.
#include "MatchReplay.h"

#include "app/Controller.h"
#include "match/Match.h"
#include "match/MatchHost.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "scene/SoundSceneNode.h"
#include "support/LogCapture.h"
#include "view/particles/IParticleSystem.h"
#include "world/MatchEntities.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The bot (8) stands with its tank from 100 ms; the map loaded before.
constexpr irr::u32 kBotReadyMs = 1000;
// Long enough for the muzzle flashes and their lights to end: what is counted then stays.
constexpr irr::u32 kSettleMs = 3000;

struct Flooded
{
    const char* message; // as a stream line names it
    const char* idField;
    const char* otherFields;
    const char* logName; // the list's name in the line about its bound
    size_t bound;
    size_t (*listed)(const MatchEntities&);
    bool givesWay; // a new one past the bound is listed, the oldest goes
};

const Flooded kFlooded[] = {
    {"NEW_PROJECTILE", "projectile_id", "player_id=8 position=244,14,100 direction=0,0,1", "projectiles",
     MatchEntities::kMaxProjectiles, [](const MatchEntities& e) { return e.getProjectiles().size(); }, true},
    {"NEW_LAND_MINE", "mine_id", "player_id=8 position=250,11.5,90", "land mines", MatchEntities::kMaxLandMines,
     [](const MatchEntities& e) { return e.getLandMines().size(); }, false},
    {"NEW_POWER_UP", "power_up_id", "kind=5 position=262,11.5,82", "power-ups", MatchEntities::kMaxPowerUps,
     [](const MatchEntities& e) { return e.getPowerUps().size(); }, false},
};

struct Ids
{
    uint32_t first, last;
};

// What the flood could grow: the scene, the physics world, the shells' sound nodes and
// particle systems (trails, muzzle flashes) and the three lists.
struct Counts
{
    irr::u32 nodes;
    irr::u32 soundNodes;
    irr::u32 particleSystems;
    int bodies;
    std::vector<size_t> listed;
};

std::ostream& operator<<(std::ostream& out, const Counts& counts)
{
    out << counts.nodes << " nodes, " << counts.soundNodes << " sound nodes, " << counts.particleSystems
        << " particle systems, " << counts.bodies << " bodies, listed";
    for (size_t listed : counts.listed)
        out << " " << listed;
    return out;
}

// Nothing was added between the two counts. The lists and bodies stay exactly; nodes may
// only have gone: a shot's one-off sound node goes when its sound ends, and the sound plays
// in real time, so a slow run sees more of them end than a quick one. New shells that were
// listed in place of old ones bring their own sounds and trails (an old one's trail may have
// ended already, after 8 s): then the nodes that are neither are counted, and the new
// shells' trails are the caller's to check.
::testing::AssertionResult addedNothing(const Counts& after, const Counts& before, bool shellsReplaced = false)
{
    const bool effects = shellsReplaced || (after.nodes <= before.nodes && after.soundNodes <= before.soundNodes);
    const auto others = [](const Counts& c) { return c.nodes - c.soundNodes - c.particleSystems; };
    if (after.listed == before.listed && after.bodies == before.bodies && others(after) <= others(before) && effects)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "before: " << before << "; after: " << after;
}

bool hasTrail(const irr::scene::ISceneNode& shell)
{
    for (const irr::scene::ISceneNode* child : shell.getChildren())
        if (child->getType() == irr::scene::ESNT_PSYS)
            return true;
    return false;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
} // namespace

class FloodReplayTest : public MatchReplay
{
protected:
    void SetUp() override
    {
        MatchReplay::SetUp();
        load("flood.stream");
        playUntil(kBotReadyMs);
    }

    // The ids of each kind the function gives, all in the next frame; then the scene settles.
    void flood(const std::function<Ids(const Flooded&)>& idsOf)
    {
        const irr::u32 at = now() + kFrameMs;
        std::string text;
        for (const Flooded& kind : kFlooded)
        {
            const Ids ids = idsOf(kind);
            for (uint32_t id = ids.first; id <= ids.last; ++id)
                text += std::to_string(at) + " " + kind.message + " " + kind.idField + "=" + std::to_string(id) + " " +
                        kind.otherFields + "\n";
        }
        load(ServerStream::parse(text, MessageCatalogue::generated(), "flood").messages());
        playUntil(at + kSettleMs);
    }

    Counts counts() const
    {
        const MatchEntities& entities = controller->getMatchHost().getMatch()->getEntities();
        Counts counts{nodeCount(),
                      nodesOfType(irr::scene::ESNT_SOUND),
                      nodesOfType(irr::scene::ESNT_PSYS),
                      world->getPhysicsWorld()->getNumCollisionObjects(),
                      {}};
        for (const Flooded& kind : kFlooded)
            counts.listed.push_back(kind.listed(entities));
        return counts;
    }
};

TEST_F(FloodReplayTest, EachListStopsAtItsBoundAndARepeatedIdAddsNothing)
{
    ASSERT_NE(player(8), nullptr);
    ASSERT_NE(player(8)->getTank(), nullptr);
    ASSERT_NE(controller->getMatchHost().getMatch(), nullptr);
    LogCapture log;
    const Counts none = counts();

    flood([](const Flooded&) { return Ids{1, 1}; });
    const Counts one = counts();
    EXPECT_EQ(one.listed, (std::vector<size_t>{1, 1, 1}));
    EXPECT_EQ(one.soundNodes, none.soundNodes + 1) << "the shell's whistle";
    // Hundreds of shells in one place would otherwise cost a mesh test per pair and step.
    const physics::RigidBody* body = controller->getMatchHost().getMatch()->getEntities().getProjectile(1)->getBody();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->getCollisionGroup() & body->getCollisionMask(), 0) << "a shell meets no other shell";
    flood([](const Flooded&) { return Ids{1, 1}; });
    EXPECT_TRUE(addedNothing(counts(), one)) << "a repeated id adds nothing";

    flood([](const Flooded& kind) { return Ids{2, static_cast<uint32_t>(kind.bound)}; });
    const Counts full = counts();
    EXPECT_EQ(full.listed, (std::vector<size_t>{MatchEntities::kMaxProjectiles, MatchEntities::kMaxLandMines,
                                                MatchEntities::kMaxPowerUps}));
    EXPECT_EQ(full.bodies - one.bodies, static_cast<int>(MatchEntities::kMaxProjectiles - 1)) << "a body a shell";
    EXPECT_GE(full.nodes - one.nodes,
              MatchEntities::kMaxProjectiles + MatchEntities::kMaxLandMines + MatchEntities::kMaxPowerUps - 3);

    flood([](const Flooded& kind) {
        return Ids{static_cast<uint32_t>(kind.bound + 1), static_cast<uint32_t>(3 * kind.bound)};
    });
    EXPECT_TRUE(addedNothing(counts(), full, true)) << "nothing past the bounds";
    // The newest shells are the ones listed, each shown with its trail. (Not each with its
    // whistle: so many shots in one frame use up the sound device's sources.)
    const MatchEntities& entities = controller->getMatchHost().getMatch()->getEntities();
    const auto& shells = entities.getProjectiles();
    ASSERT_EQ(shells.size(), MatchEntities::kMaxProjectiles);
    for (size_t i = 0; i < shells.size(); ++i)
    {
        ASSERT_EQ(shells[i]->getIndex(), static_cast<irr::s32>(2 * MatchEntities::kMaxProjectiles + 1 + i));
        ASSERT_NE(shells[i]->getNode(), nullptr);
        EXPECT_TRUE(hasTrail(*shells[i]->getNode())) << shells[i]->getIndex();
    }
    const Projectile* gaveWay = entities.getProjectile(1);
    ASSERT_NE(gaveWay, nullptr) << "kept for its delete";
    EXPECT_EQ(gaveWay->getNode(), nullptr);
    EXPECT_EQ(gaveWay->getBody(), nullptr);

    const std::string text = log.text();
    for (const Flooded& kind : kFlooded)
    {
        SCOPED_TRACE(kind.message);
        const std::string name = std::string("PACKET_") + kind.message;
        EXPECT_EQ(occurrences(text, "Ignored " + name + " from "), kind.givesWay ? 1u : 2u)
            << "one line for each reason:\n"
            << text;
        EXPECT_EQ(occurrences(text, std::to_string(kind.bound) + " " + kind.logName + ", the most it keeps"), 1u);
    }
    EXPECT_EQ(occurrences(text, "the most it keeps: the oldest gives way"), 1u);
    EXPECT_EQ(occurrences(text, "The match lists the projectile 1 already"), 1u);
    EXPECT_EQ(occurrences(text, "The match lists the land mine 1 already"), 1u);
    EXPECT_EQ(occurrences(text, "The match lists the power-up 1 already"), 1u);
}
