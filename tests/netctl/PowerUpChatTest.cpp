// Power-up crates and their effects, chat, team chat, server lines and the ping, through
// the dispatcher on a World with real tanks from the generated media, with the facts the
// HUD is told (its words, colours and tabs: tests/hud/HudMessagesTest.cpp).

#include "MatchHarness.h"

#include "support/LogCapture.h"
#include "world/TankWorkshop.h"
#include "world/WallClock.h"

#include <IMeshSceneNode.h>
#include <ITexture.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>

namespace
{
using Facts = std::vector<std::string>;
using irr::core::vector3df;

constexpr irr::s32 kMe = MatchHarness::kLocalId;
constexpr irr::s32 kBot = 12;
constexpr irr::s32 kMaxS32 = std::numeric_limits<irr::s32>::max();
constexpr uint32_t kFirstSecondaryWeapon = 0;

irr::f32 catalogueValue(irr::s32 kind)
{
    return TankWorkshop::getInstance()->getPowerUp(static_cast<irr::u32>(kind))->getValue();
}

// The tank values power-ups change, to compare a tank before and after.
struct TankValues
{
    irr::f32 engineForce = 0.f;
    irr::s32 hitPoints = 0, maxHitPoints = 0, primaryDamage = 0, reloadTime = 0, secondaryDamage = -1;
    bool platformBoosted = false, armorBoosted = false, primaryBoosted = false, secondaryBoosted = false;

    bool operator==(const TankValues& o) const
    {
        return engineForce == o.engineForce && hitPoints == o.hitPoints && maxHitPoints == o.maxHitPoints &&
               primaryDamage == o.primaryDamage && reloadTime == o.reloadTime && secondaryDamage == o.secondaryDamage &&
               platformBoosted == o.platformBoosted && armorBoosted == o.armorBoosted &&
               primaryBoosted == o.primaryBoosted && secondaryBoosted == o.secondaryBoosted;
    }
};

std::ostream& operator<<(std::ostream& out, const TankValues& v)
{
    return out << "{force " << v.engineForce << ", hp " << v.hitPoints << "/" << v.maxHitPoints << ", primary "
               << v.primaryDamage << " every " << v.reloadTime << " ms, secondary " << v.secondaryDamage << ", boosted "
               << v.platformBoosted << v.armorBoosted << v.primaryBoosted << v.secondaryBoosted << "}";
}

TankValues valuesOf(const Tank& tank)
{
    TankValues v;
    v.engineForce = tank.getPlatform()->getEngineForce();
    v.hitPoints = tank.getArmor()->getHitPoints();
    v.maxHitPoints = tank.getArmor()->getMaxHitPoints();
    v.primaryDamage = tank.getPrimaryWeapon()->getTemplate()->getDamage();
    v.reloadTime = tank.getPrimaryWeapon()->getReloadTime();
    if (const Weapon* secondary = tank.getSecondaryWeapon())
    {
        v.secondaryDamage = secondary->getTemplate()->getDamage();
        v.secondaryBoosted = secondary->isBoosted();
    }
    v.platformBoosted = tank.getPlatform()->isBoosted();
    v.armorBoosted = tank.getArmor()->isBoosted();
    v.primaryBoosted = tank.getPrimaryWeapon()->isBoosted();
    return v;
}

// A team game with the own tank (Red) and Bot's (Blue), both standing.
void twoTanks(MatchHarness& h, bool withSecondary)
{
    h.makeTeamGame();
    h.deliver(playerJoin(kBot, "Bot"));
    for (const auto& [id, team] : {std::pair<irr::s32, uint32_t>{kMe, 1}, {kBot, 2}})
    {
        SetTankMessage message = setTank(static_cast<uint32_t>(id), team);
        if (withSecondary)
            message.parts.secondaryWeapon = kFirstSecondaryWeapon;
        h.deliver(message);
    }
}

// A crate of the World, as a new power-up message leaves it, with a value of the test's.
PowerUp& putCrate(MatchHarness& h, irr::s32 id, irr::s32 kind, irr::f32 value)
{
    auto crate = std::make_unique<PowerUp>(kind, L"crate", value);
    crate->setId(id);
    return *h.entities().addPowerUp(std::move(crate));
}

bool endsWith(const irr::io::path& path, const std::string& tail)
{
    const std::string text = path.c_str();
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void clearRecords(MatchHarness& h)
{
    h.ui.journal.lines.clear();
    h.ui.messages.facts.clear();
    h.sounds.calls.clear();
}

struct KindCase
{
    irr::s32 kind;
    bool withSecondary;
    bool applied; // false: the tank lacks what the kind works on
    std::function<void(TankValues&, irr::f32 value)> effect;
};

std::vector<KindCase> kindCases()
{
    return {
        {0, false, true,
         [](TankValues& v, irr::f32 value) {
             v.engineForce += value;
             v.platformBoosted = true;
         }},
        {1, false, true,
         [](TankValues& v, irr::f32 value) {
             v.hitPoints += irr::s32(value);
             v.maxHitPoints += irr::s32(value);
             v.armorBoosted = true;
         }},
        {2, false, true,
         [](TankValues& v, irr::f32 value) {
             v.primaryDamage += irr::s32(value);
             v.primaryBoosted = true;
         }},
        {3, false, true,
         [](TankValues& v, irr::f32 value) {
             v.reloadTime = std::max(1, v.reloadTime - irr::s32(value));
             v.primaryBoosted = true;
         }},
        {4, true, true,
         [](TankValues& v, irr::f32 value) {
             v.secondaryDamage += irr::s32(value);
             v.secondaryBoosted = true;
         }},
        {4, false, false, [](TankValues&, irr::f32) {}},
        {5, false, true, [](TankValues& v, irr::f32) { v.hitPoints = v.maxHitPoints; }},
    };
}
} // namespace

// Each kind bought with kills, by the own player and by another: the tank changes as the
// kind says and the HUD is told who used which kind, and whether it took.
TEST(PowerUpUse, EachKindChangesTheTankAndIsToldWithItsUser)
{
    for (const KindCase& c : kindCases())
    {
        for (const irr::s32 user : {kMe, kBot})
        {
            SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.withSecondary ? " with" : " without") +
                         " a secondary weapon, used by " + (user == kMe ? "me" : "Bot"));
            MatchHarness h;
            twoTanks(h, c.withSecondary);
            Tank& tank = *h.player(user)->getTank();
            tank.getArmor()->setHitPoints(10); // room for a repair
            TankValues expected = valuesOf(tank);
            c.effect(expected, catalogueValue(c.kind));
            clearRecords(h);
            const irr::u32 before = wallClockSeconds();
            h.deliver(usePowerUp(0, static_cast<uint32_t>(user), static_cast<uint32_t>(c.kind), false));

            EXPECT_EQ(valuesOf(tank), expected);
            EXPECT_GE(h.player(user)->getPowerUpTime(), before) << "a bought power-up restarts the offer";
            EXPECT_EQ(h.ui.messages.facts, Facts{"powerUp " + std::string(user == kMe ? "Me" : "Bot") + " kind " +
                                                 std::to_string(c.kind) + (c.applied ? "" : " not applied")});
            EXPECT_TRUE(h.sounds.calls.empty()) << "no crate broke";
        }
    }
}

// A crate driven over: its own kind and value decide (whatever kind the message names),
// whole-number effects are cut towards zero and saturate, the reload stays at least 1 ms,
// the crate breaks audibly and leaves the World.
TEST(PowerUpUse, ACrateAppliesItsOwnKindAndValueAndIsGone)
{
    const irr::f32 hugeValue = 3e9f;
    const struct
    {
        const char* name;
        irr::s32 crateKind;
        uint32_t messageKind;
        irr::f32 value;
        std::function<void(TankValues&, const TankValues& before)> effect;
    } cases[] = {
        {"armor 50.7 adds 50", 1, 1, 50.7f,
         [](TankValues& v, const TankValues& b) {
             v.hitPoints = b.hitPoints + 50;
             v.maxHitPoints = b.maxHitPoints + 50;
             v.armorBoosted = true;
         }},
        {"armor beyond the s32 range saturates", 1, 1, hugeValue,
         [](TankValues& v, const TankValues&) {
             v.hitPoints = kMaxS32;
             v.maxHitPoints = kMaxS32;
             v.armorBoosted = true;
         }},
        {"damage beyond the s32 range saturates", 2, 2, hugeValue,
         [](TankValues& v, const TankValues&) {
             v.primaryDamage = kMaxS32;
             v.primaryBoosted = true;
         }},
        {"a reload cut by exactly its time leaves 1 ms", 3, 3, -1.f,
         [](TankValues& v, const TankValues&) {
             v.reloadTime = 1;
             v.primaryBoosted = true;
         }},
        {"a reload cut by far more leaves 1 ms", 3, 3, hugeValue,
         [](TankValues& v, const TankValues&) {
             v.reloadTime = 1;
             v.primaryBoosted = true;
         }},
        {"the crate's kind, not the message's", 5, 0, 0.f,
         [](TankValues& v, const TankValues& b) { v.hitPoints = b.maxHitPoints; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        twoTanks(h, false);
        Tank& tank = *h.local().getTank();
        tank.getArmor()->setHitPoints(10);
        const TankValues before = valuesOf(tank);
        const irr::f32 value = c.value < 0.f ? irr::f32(before.reloadTime) : c.value;
        putCrate(h, 30, c.crateKind, value);
        TankValues expected = before;
        c.effect(expected, before);
        clearRecords(h);
        h.deliver(usePowerUp(30, kMe, c.messageKind, true));

        EXPECT_EQ(valuesOf(tank), expected);
        EXPECT_EQ(h.world->getMatchEntities().getPowerUp(30), nullptr) << "the crate is taken";
        EXPECT_EQ(h.sounds.calls, std::vector<std::string>{"./media/sounds/effects/crate_break.wav"});
        EXPECT_EQ(h.local().getPowerUpTime(), 0u) << "a crate is no purchase";
        EXPECT_EQ(h.ui.messages.facts, Facts{"powerUp Me kind " + std::to_string(c.crateKind)});
    }
}

// What a use message must not act on: a crate that is not there, a kind past the table, a
// destroyed tank, an unknown player. Nothing changes and no line is shown.
TEST(PowerUpUse, UsesThatFindNothingToApplyChangeNothing)
{
    const struct
    {
        const char* name;
        TankUsePowerUpMessage message;
        std::function<void(MatchHarness&)> setUp;
    } cases[] = {
        {"a crate that is not in the World", usePowerUp(99, kMe, 1, true), nullptr},
        {"kind 6", usePowerUp(0, kMe, 6, false), nullptr},
        {"kind 6 from a crate", usePowerUp(30, kMe, 6, true), [](MatchHarness& h) { putCrate(h, 30, 1, 50.f); }},
        {"a destroyed tank", usePowerUp(0, kMe, 5, false),
         [](MatchHarness& h) { h.local().getTank()->getArmor()->setHitPoints(0); }},
        {"an unknown player", usePowerUp(0, 77, 1, false), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        twoTanks(h, false);
        if (c.setUp)
            c.setUp(h);
        const TankValues before = valuesOf(*h.local().getTank());
        const size_t crates = h.world->getMatchEntities().getPowerUps().size();
        clearRecords(h);
        h.deliver(c.message);

        EXPECT_EQ(valuesOf(*h.local().getTank()), before);
        EXPECT_EQ(h.world->getMatchEntities().getPowerUps().size(), crates);
        EXPECT_TRUE(h.ui.messages.facts.empty());
        EXPECT_EQ(h.local().getPowerUpTime(), 0u);
    }
}

// A new crate stands where the server puts it, textured and bump-mapped; a delete takes
// it; a kind past the table or a position that is not a number brings no crate.
TEST(PowerUpCrates, ANewCrateIsPlacedDressedAndDeletedByItsId)
{
    MatchHarness h;
    h.deliver(newPowerUp(5, 2, vector3df(10.f, 2.f, -3.f), vector3df(0.f, 90.f, 0.f)));

    ASSERT_EQ(h.world->getMatchEntities().getPowerUps().size(), 1u);
    PowerUp* crate = h.world->getMatchEntities().getPowerUp(5);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->getKind(), 2);
    EXPECT_EQ(crate->getValue(), catalogueValue(2));
    ASSERT_NE(crate->getNode(), nullptr);
    irr::scene::ISceneNode& node = *crate->getNode();
    EXPECT_EQ(node.getPosition(), vector3df(10.f, 2.f, -3.f));
    EXPECT_EQ(node.getRotation(), vector3df(0.f, 90.f, 0.f));
    ASSERT_GT(node.getMaterialCount(), 0u);
    for (irr::u32 i = 0; i < node.getMaterialCount(); ++i)
    {
        const irr::video::SMaterial& material = node.getMaterial(i);
        EXPECT_EQ(material.MaterialType, irr::video::EMT_NORMAL_MAP_SOLID);
        ASSERT_NE(material.getTexture(0), nullptr);
        ASSERT_NE(material.getTexture(1), nullptr);
        EXPECT_TRUE(endsWith(material.getTexture(0)->getName().getPath(), "/media/models/POWERUP.JPG"));
        EXPECT_TRUE(endsWith(material.getTexture(1)->getName().getPath(), "/media/models/CRATE_NORMAL.PNG"));
        EXPECT_TRUE(material.GouraudShading);
        EXPECT_TRUE(material.AntiAliasing);
        EXPECT_TRUE(material.TextureLayer[3].TrilinearFilter);
        EXPECT_GT(material.TextureLayer[3].AnisotropicFilter, 0);
    }
    EXPECT_EQ(node.getMaterial(0).Shininess, 10.f);
    EXPECT_TRUE(h.ui.journal.has("view.fixSceneBumpMaps"));

    LogCapture log;
    NewPowerUpMessage lost = newPowerUp(7, 1, vector3df(0.f, 0.f, 0.f));
    lost.rotation.y = std::numeric_limits<float>::quiet_NaN();
    h.deliver(lost);
    h.deliver(newPowerUp(6, 6, vector3df(0.f, 0.f, 0.f))); // no such kind: counted as dropped
    EXPECT_EQ(h.world->getMatchEntities().getPowerUps().size(), 1u);
    EXPECT_TRUE(log.contains("Dropped PACKET_NEW_POWER_UP from :0: Not a finite number: type=81 offset=28"))
        << log.text();

    h.deliver(deletePowerUp(99));
    EXPECT_EQ(h.world->getMatchEntities().getPowerUps().size(), 1u) << "an unknown id deletes nothing";
    h.deliver(deletePowerUp(5));
    EXPECT_TRUE(h.world->getMatchEntities().getPowerUps().empty());
}

// Chat, team chat and server lines: who may speak, with which team, and what is told of a
// sender the World does not know.
TEST(ChatMessages, LinesAreToldWithTheirSenderAndTeam)
{
    std::string longText(256, 'x');
    ChatMessage unterminated = chatText(PACKET_CHAT, kBot, "");
    std::memcpy(unterminated.text, longText.data(), sizeof(unterminated.text));
    const struct
    {
        const char* name;
        ChatMessage message;
        Facts told;
    } cases[] = {
        {"own chat", chatText(PACKET_CHAT, kMe, "hi"), {"chat Me: hi"}},
        {"another's chat", chatText(PACKET_CHAT, kBot, "hi"), {"chat Bot: hi"}},
        {"a player without a tank", chatText(PACKET_CHAT, 13, "hi"), {"chat Tankless: hi"}},
        {"an unknown sender: nothing", chatText(PACKET_CHAT, 77, "hi"), {}},
        {"a full field without NUL is cut at its end", unterminated, {"chat Bot: " + longText}},
        {"team chat with the sender's team", chatText(PACKET_TEAM_CHAT, kMe, "go"), {"teamChat Red Me: go"}},
        {"team chat without a team: nothing", chatText(PACKET_TEAM_CHAT, 13, "go"), {}},
        {"a server line about a player", chatText(PACKET_SERVER_MESSAGE, kBot, "warned"), {"server warned [Bot]"}},
        {"a server line about an unknown id: no name",
         chatText(PACKET_SERVER_MESSAGE, 77, "restart"),
         {"server restart"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        twoTanks(h, false);
        h.deliver(playerJoin(13, "Tankless"));
        clearRecords(h);
        h.deliver(c.message);

        EXPECT_EQ(h.ui.messages.facts, c.told);
    }
}

// The server's measure of the own ping is kept; beyond the s32 range it is the largest s32.
TEST(PingMessage, TheLocalPlayersPingIsStoredWithinTheS32Range)
{
    const struct
    {
        uint32_t sent;
        irr::s32 stored;
    } cases[] = {{0, 0}, {42, 42}, {uint32_t(kMaxS32), kMaxS32}, {0x80000000u, kMaxS32}, {0xFFFFFFFFu, kMaxS32}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sent);
        MatchHarness h;
        h.local().setPing(-5);
        h.deliver(ping(c.sent));
        EXPECT_EQ(h.local().getPing(), c.stored);
    }
}
