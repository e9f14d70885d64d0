// A match as a server may play it: four tanks, each main gun with four reload power-ups
// (streams/boosted_fire.stream), fire at every frame for two seconds, and each shell lands
// 1.75 s after it was fired. More shells fly than the match keeps; the newest always shows
// (its node with its trail), the oldest gives way, and every delete explodes where it
// lands, that of a shell that gave way too.
#include "MatchReplay.h"

#include "app/Controller.h"
#include "match/Match.h"
#include "match/MatchHost.h"
#include "view/particles/IParticleSystem.h"
#include "view/particles/ParticleRecipes.h"
#include "world/MatchEntities.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/Weapon.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
const irr::s32 kBots[] = {8, 9, 10, 11};
// The power-ups are used by then; the fire starts at the next frame.
constexpr irr::u32 kFireFromMs = 1000;
constexpr irr::u32 kFireForMs = 2000;
// The main gun's range over its speed: 700 / 400.
constexpr irr::u32 kFlightMs = 1750;

struct Shot
{
    uint32_t id;
    irr::u32 firedMs;
    irr::core::vector3df impact; // each shell's own
};

std::string vectorText(const irr::core::vector3df& v)
{
    return std::to_string(v.X) + "," + std::to_string(v.Y) + "," + std::to_string(v.Z);
}
} // namespace

class BoostedFireReplayTest : public MatchReplay
{
protected:
    void SetUp() override
    {
        MatchReplay::SetUp();
        load("boosted_fire.stream");
        playUntil(kFireFromMs);
    }

    // Each bot fires at every frame of the span; each shell's delete comes a flight later.
    std::vector<Shot> fire()
    {
        std::vector<Shot> shots;
        std::multimap<irr::u32, std::string> lines;
        uint32_t id = 1;
        for (irr::u32 at = now() + kFrameMs; at <= kFireFromMs + kFireForMs; at += kFrameMs)
            for (size_t bot = 0; bot < std::size(kBots); ++bot, ++id)
            {
                const irr::core::vector3df impact(230.f + 0.25f * static_cast<irr::f32>(id % 160), 11.5f,
                                                  120.f + 4.f * static_cast<irr::f32>(bot) +
                                                      static_cast<irr::f32>(id / 160));
                shots.push_back({id, at, impact});
                const std::string from = std::to_string(236 + 8 * bot) + ",13.5,94";
                lines.emplace(at, "NEW_PROJECTILE player_id=" + std::to_string(kBots[bot]) + " projectile_id=" +
                                      std::to_string(id) + " position=" + from + " direction=0,0,1");
                lines.emplace(at + kFlightMs, "DELETE_PROJECTILE projectile_id=" + std::to_string(id) +
                                                  " position=" + vectorText(impact));
            }
        std::string text;
        for (const auto& [at, line] : lines)
            text += std::to_string(at) + " " + line + "\n";
        load(ServerStream::parse(text, MessageCatalogue::generated(), "boosted fire").messages());
        return shots;
    }

    const MatchEntities& entities() const { return controller->getMatchHost().getMatch()->getEntities(); }

    // The shell is listed and shown: its node in the scene, its trail on it. (Its whistle
    // too, while the sound device has sources left: a frame's shots and hundreds of
    // whistles use them up.)
    ::testing::AssertionResult shows(uint32_t id) const
    {
        const Projectile* shell = entities().getProjectile(static_cast<irr::s32>(id));
        if (!shell || !shell->getNode() || !shell->getNode()->getParent() || !shell->getNode()->isVisible())
            return ::testing::AssertionFailure() << "shell " << id << " is not shown";
        for (const irr::scene::ISceneNode* child : shell->getNode()->getChildren())
            if (child->getType() == irr::scene::ESNT_PSYS)
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "shell " << id << " has no trail";
    }

    // Explosions standing exactly there.
    irr::u32 explosionsAt(const irr::core::vector3df& position) const
    {
        irr::core::array<irr::scene::ISceneNode*> systems;
        smgr->getSceneNodesFromType(irr::scene::ESNT_PSYS, systems);
        irr::u32 count = 0;
        for (irr::u32 i = 0; i < systems.size(); ++i)
            if (systems[i]->getID() == particle_recipes::explosion().id &&
                systems[i]->getParent() == smgr->getRootSceneNode() && systems[i]->getPosition() == position)
                ++count;
        return count;
    }

    bool listed(uint32_t id) const
    {
        for (const auto& shell : entities().getProjectiles())
            if (shell->getIndex() == static_cast<irr::s32>(id))
                return true;
        return false;
    }
};

TEST_F(BoostedFireReplayTest, EveryShellShowsAndEveryDeleteExplodesWhileTheListStaysAtItsBound)
{
    ASSERT_NE(controller->getMatchHost().getMatch(), nullptr);
    for (irr::s32 bot : kBots)
    {
        ASSERT_NE(player(bot), nullptr) << bot;
        ASSERT_NE(player(bot)->getTank(), nullptr) << bot;
        EXPECT_EQ(player(bot)->getTank()->getPrimaryWeapon()->getReloadTime(), 1) << "four reload power-ups";
    }
    const std::vector<Shot> shots = fire();

    size_t most = 0;
    size_t landed = 0;
    size_t gaveWay = 0;
    const irr::u32 end = kFireFromMs + kFireForMs + kFlightMs + kFrameMs;
    while (now() < end)
    {
        const irr::u32 frame = now() + kFrameMs;
        std::vector<const Shot*> landing;
        for (const Shot& shot : shots)
            if (shot.firedMs + kFlightMs > now() && shot.firedMs + kFlightMs <= frame) // due in this frame
            {
                landing.push_back(&shot);
                gaveWay += listed(shot.id) ? 0 : 1;
            }
        playUntil(frame);
        for (const Shot& shot : shots)
            if (shot.firedMs == frame)
                EXPECT_TRUE(shows(shot.id)) << "at " << frame << " ms";
        landed += landing.size();
        for (const Shot* shot : landing)
        {
            EXPECT_EQ(explosionsAt(shot->impact), 1u) << "shell " << shot->id << " at " << frame << " ms";
            EXPECT_EQ(entities().getProjectile(static_cast<irr::s32>(shot->id)), nullptr) << shot->id;
        }
        most = std::max(most, entities().getProjectiles().size());
        ASSERT_LE(entities().getProjectiles().size(), MatchEntities::kMaxProjectiles);
    }
    EXPECT_EQ(most, MatchEntities::kMaxProjectiles) << "more shells flew than the match keeps";
    EXPECT_EQ(landed, shots.size());
    EXPECT_GT(gaveWay, 0u) << "some shells gave way before they landed";
    EXPECT_TRUE(entities().getProjectiles().empty());
}
