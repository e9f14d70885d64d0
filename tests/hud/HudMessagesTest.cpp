// How the HUD reads the facts the match tells it: the words and pieces of each line, the one
// colour rule for names, the area and lifetime of each line, the source icons, which lines
// light the chat tab and the minimap letting go of a player who left. On the null driver
// with the generated media (the icons).
#include "FakeViewHost.h"
#include "support/NullDeviceFixture.h"

#include "ui/Line.h"
#include "ui/hud/HUD.h"
#include "ui/hud/MiniMap.h"
#include "ui/hud/PlayerNameColour.h"
#include "ui/widgets/TextArea.h"
#include "world/Player.h"
#include "world/PowerUp.h"
#include "world/Tank.h"
#include "world/Team.h"
#include "world/World.h"

#include <irrlicht.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr irr::u32 kWhite = 0xFFFFFFFF;
constexpr irr::u32 kGrey = 0xFFC8C8C8;
constexpr irr::u32 kBlack = 0xFF000000;
constexpr irr::u32 kYellow = 0xFFFFFF64;
constexpr irr::u32 kMagenta = 0xFFFFA5FF;
constexpr irr::u32 kRed = 0xFFFF0000;
constexpr irr::u32 kBlue = 0xFF0000FF;
// The colour the name tag of a player without a team carries.
constexpr irr::u32 kNoTeamTag = 0xFFB40000;

// One text piece of a line as the tests compare it; an image reads as its placeholder.
struct Piece
{
    std::string text;
    irr::u32 colour;
    bool operator==(const Piece& other) const { return text == other.text && colour == other.colour; }
};
const Piece kIcon{"[Image_placeholder]", kWhite};
using Lines = std::vector<std::vector<Piece>>;

std::ostream& operator<<(std::ostream& out, const Piece& piece)
{
    char colour[16];
    std::snprintf(colour, sizeof(colour), "%08X", piece.colour);
    return out << "{\"" << piece.text << "\", 0x" << colour << "}";
}

Lines linesOf(const TextArea& area)
{
    Lines lines;
    for (const auto& line : area.getLayout().getLines())
    {
        std::vector<Piece> pieces;
        for (size_t i = 0; i < line->getTexts().size(); ++i)
            pieces.push_back({irr::core::stringc(line->getTexts()[i]).c_str(), line->getColors()[i].color});
        lines.push_back(pieces);
    }
    return lines;
}

// A HUD on a World with the own player "Me" and another, "Bot", listed; a red and a blue
// team. Public, so that the cases of a table can reach it.
class HudMessagesTest : public NullDeviceFixture
{
public:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        gui = device->getGUIEnvironment();
        world = std::make_unique<World>(device);
        host = std::make_unique<FakeViewHost>(world.get(), gui);
        hud = new HUD(host.get(), world.get(), gui);
        red = addTeam(1, L"Red", kRed);
        blue = addTeam(2, L"Blue", kBlue);
        me = world->getLocalPlayer();
        me->setName("Me");
        world->addLocalPlayer();
        bot = addPlayer("Bot");
    }
    void TearDown() override
    {
        hud->remove();
        hud->drop();
        world.reset();
        NullDeviceFixture::TearDown();
    }

    Team* addTeam(irr::s32 id, const wchar_t* name, irr::u32 colour)
    {
        auto team = std::make_unique<Team>();
        team->setId(id);
        team->setName(name);
        team->setColor(irr::video::SColor(colour));
        Team* kept = team.get();
        world->addTeam(std::move(team));
        return kept;
    }
    Player* addPlayer(const char* name)
    {
        auto player = std::make_unique<Player>();
        player->setName(name);
        player->setId(static_cast<irr::s32>(world->getPlayers().size()) + 10);
        return world->addPlayer(std::move(player));
    }
    // A tank, and the name tag another player's tank carries: its team's colour, else the
    // colour of no team.
    void giveTank(Player& player)
    {
        player.setTank(std::make_unique<Tank>());
        if (&player == me)
            return;
        const irr::video::SColor colour(player.getTeam() ? player.getTeam()->getColor().color : kNoTeamTag);
        player.setNameTag(smgr->addBillboardTextSceneNode(gui->getBuiltInFont(), L"tag", nullptr,
                                                          irr::core::dimension2df(1.f, 1.f),
                                                          irr::core::vector3df(0.f, 0.f, 0.f), -1, colour, colour));
    }

    IHudMessages& messages() { return hud->getMessages(); }
    TextArea& chat() { return *hud->getChat().getChatTextArea(); }
    TextArea& damage() { return *hud->getChat().getDamageTextArea(); }
    TextArea& killFeed() { return *hud->getKillFeedTextArea(); }

    irr::gui::IGUIEnvironment* gui = nullptr;
    std::unique_ptr<World> world;
    std::unique_ptr<FakeViewHost> host;
    HUD* hud = nullptr;
    Team* red = nullptr;
    Team* blue = nullptr;
    Player* me = nullptr;
    Player* bot = nullptr;
};

// The one rule and its two kinds of line. They differ where a player is marked by a team
// but not by a tag on a tank (a team player without a tank, the own player in a team), where
// a tag outlives its tank, and in the plain colour of the text around the name.
TEST_F(HudMessagesTest, ANameTakesTheMarkItsLineReadsElseThePlainColour)
{
    const struct
    {
        const char* name;
        std::function<Player&(HudMessagesTest&)> make;
        irr::u32 inKillLine;
        irr::u32 inChatLine;
    } cases[] = {
        {"another player, no team, no tank", [](HudMessagesTest& t) -> Player& { return *t.bot; }, kBlack, kGrey},
        {"another player with a tank, no team",
         [](HudMessagesTest& t) -> Player& {
             t.giveTank(*t.bot);
             return *t.bot;
         },
         kNoTeamTag, kNoTeamTag},
        {"another player in a team with a tank",
         [](HudMessagesTest& t) -> Player& {
             t.bot->setTeam(t.blue);
             t.giveTank(*t.bot);
             return *t.bot;
         },
         kBlue, kBlue},
        {"another player in a team, no tank yet",
         [](HudMessagesTest& t) -> Player& {
             t.bot->setTeam(t.blue);
             return *t.bot;
         },
         kBlue, kGrey},
        {"another player whose tank went, its tag kept, its team left",
         [](HudMessagesTest& t) -> Player& {
             t.bot->setTeam(t.blue);
             t.giveTank(*t.bot);
             t.bot->leaveTeam();
             t.bot->deleteTank();
             return *t.bot;
         },
         kBlue, kGrey},
        {"the own player with a tank, no team",
         [](HudMessagesTest& t) -> Player& {
             t.giveTank(*t.me);
             return *t.me;
         },
         kBlack, kGrey},
        {"the own player in a team with a tank",
         [](HudMessagesTest& t) -> Player& {
             t.me->setTeam(t.red);
             t.giveTank(*t.me);
             return *t.me;
         },
         kRed, kGrey},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Player& player = c.make(*this);
        EXPECT_EQ(playerNameColour(player, me, NameLine::Kill).color, c.inKillLine);
        EXPECT_EQ(playerNameColour(player, me, NameLine::Chat).color, c.inChatLine);
    }
}

// Each fact in its words and colours, in its areas, with its lifetime: 12 s in the kill
// feed, for good elsewhere. Bot is in the blue team with a tank, the own player in the red
// one with a tank (which carries no tag).
TEST_F(HudMessagesTest, EachFactReadsInItsWordsAndColoursInItsAreas)
{
    struct Case
    {
        const char* name;
        std::function<void(IHudMessages&, HudMessagesTest&)> tell;
        Lines chat, killFeed, damage;
    };
    const Case cases[] = {
        {"a join",
         [](IHudMessages& m, HudMessagesTest& t) { m.playerJoined(*t.bot); },
         {{{"Bot has entered the game", kWhite}}},
         {},
         {}},
        {"a leave",
         [](IHudMessages& m, HudMessagesTest& t) { m.playerLeft(*t.bot, ""); },
         {{{"Bot", kBlue}, {" has left the game", kWhite}}},
         {},
         {}},
        {"a leave with a reason",
         [](IHudMessages& m, HudMessagesTest& t) { m.playerLeft(*t.me, "kicked"); },
         {{{"Me", kGrey}, {" has left the game", kWhite}, {" (", kWhite}, {"kicked", kWhite}, {")", kWhite}}},
         {},
         {}},
        {"a team joined",
         [](IHudMessages& m, HudMessagesTest& t) { m.playerJoinedTeam(*t.bot, *t.blue, false); },
         {{{"Bot joined team ", kWhite}, {"Blue", kBlue}}},
         {},
         {}},
        {"a team joined by the auto balance",
         [](IHudMessages& m, HudMessagesTest& t) { m.playerJoinedTeam(*t.me, *t.blue, true); },
         {{{"Auto balance: Me joined team ", kWhite}, {"Blue", kBlue}}},
         {},
         {}},
        {"the own chat",
         [](IHudMessages& m, HudMessagesTest& t) { m.chatLine(*t.me, nullptr, "hi"); },
         {{{"Me", kGrey}, {": hi", kWhite}}},
         {},
         {}},
        {"another's chat",
         [](IHudMessages& m, HudMessagesTest& t) { m.chatLine(*t.bot, nullptr, "hi"); },
         {{{"Bot", kBlue}, {": hi", kWhite}}},
         {},
         {}},
        {"team chat",
         [](IHudMessages& m, HudMessagesTest& t) { m.chatLine(*t.me, t.red, "go"); },
         {{{"[TEAM] ", kRed}, {"Me", kGrey}, {": go", kWhite}}},
         {},
         {}},
        {"a server line about a player",
         [](IHudMessages& m, HudMessagesTest& t) { m.serverLine("warned", t.bot); },
         {{{"[Server] ", kMagenta}, {"warned", kWhite}, {" [Bot]", kMagenta}}},
         {},
         {}},
        {"a server line about nobody",
         [](IHudMessages& m, HudMessagesTest&) { m.serverLine("restart", nullptr); },
         {{{"[Server] ", kMagenta}, {"restart", kWhite}}},
         {},
         {}},
        {"damage taken",
         [](IHudMessages& m, HudMessagesTest& t) { m.damage(*t.me, *t.bot, 30, SourceKind::PrimaryWeapon, 0); },
         {},
         {},
         {{{"30", kGrey}, {" damage from ", kWhite}, {"Bot", kBlue}, kIcon}}},
        {"damage from the own shell",
         [](IHudMessages& m, HudMessagesTest& t) { m.damage(*t.me, *t.me, 4294967295u, SourceKind::PrimaryWeapon, 0); },
         {},
         {},
         {{{"4294967295", kGrey}, {" damage from ", kWhite}, {"Me", kGrey}, kIcon}}},
        {"damage dealt",
         [](IHudMessages& m, HudMessagesTest& t) { m.damage(*t.bot, *t.me, 30, SourceKind::PrimaryWeapon, 0); },
         {},
         {},
         {{{"You did ", kWhite}, {"30", kGrey}, {" damage to ", kWhite}, {"Bot", kBlue}, kIcon}}},
        {"the own death",
         [](IHudMessages& m, HudMessagesTest& t) { m.kill(*t.bot, *t.me, SourceKind::PrimaryWeapon, 0); },
         {},
         {{{"Bot", kBlue}, {" killed ", kBlack}, {"Me", kRed}, kIcon}},
         {{{"Killed by ", kWhite}, {"Bot", kBlue}, kIcon}}},
        {"the own kill",
         [](IHudMessages& m, HudMessagesTest& t) { m.kill(*t.me, *t.bot, SourceKind::LandMine, 0); },
         {},
         {{{"Me", kRed}, {" killed ", kBlack}, {"Bot", kBlue}, kIcon}},
         {{{"You killed ", kWhite}, {"Bot", kBlue}, kIcon}}},
        {"the own suicide",
         [](IHudMessages& m, HudMessagesTest& t) { m.kill(*t.me, *t.me, SourceKind::Suicide, 0); },
         {},
         {{{"Me", kRed}, kIcon}},
         {{{"You committed suicide", kWhite}, kIcon}}},
        {"others killing each other: the kill feed alone",
         [](IHudMessages& m, HudMessagesTest& t) { m.kill(*t.bot, *t.bot, SourceKind::PrimaryWeapon, 0); },
         {},
         {{{"Bot", kBlue}, {" killed ", kBlack}, {"Bot", kBlue}, kIcon}},
         {}},
        {"a power-up of another",
         [](IHudMessages& m, HudMessagesTest& t) { m.powerUpUsed(*t.bot, PowerUp::REPAIR, true); },
         {},
         {{{"Bot", kBlue}, {" acquired ", kBlack}, {"[Tank Repair]", kYellow}}},
         {}},
        {"the own power-up",
         [](IHudMessages& m, HudMessagesTest& t) { m.powerUpUsed(*t.me, PowerUp::REPAIR, true); },
         {{{"[Power Up] ", kYellow}, {"Tank repaired", kWhite}}},
         {},
         {}},
        {"the screenshot",
         [](IHudMessages& m, HudMessagesTest&) { m.screenshotTaken(); },
         {{{"New screenshot taken", kYellow}}},
         {},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        me->setTeam(red);
        giveTank(*me);
        bot->setTeam(blue);
        giveTank(*bot);
        c.tell(messages(), *this);
        EXPECT_EQ(linesOf(chat()), c.chat);
        EXPECT_EQ(linesOf(killFeed()), c.killFeed);
        EXPECT_EQ(linesOf(damage()), c.damage);
        for (TextArea* area : {&chat(), &killFeed(), &damage()})
            for (const auto& line : area->getLayout().getLines())
                EXPECT_EQ(line->getLifetime(), area == &killFeed() ? 12u : 0u);
    }
}

// Every power-up kind in its two readings: the own player reads it in the chat area, the
// others in the kill feed; a use that found nothing to work on tells the others nothing.
TEST_F(HudMessagesTest, APowerUpReadsToItsOwnPlayerAndToTheOthers)
{
    const struct
    {
        irr::s32 kind;
        bool applied;
        const char* own;
        const char* others; // none: no line
    } cases[] = {
        {PowerUp::PLATFORM_SPEED, true, "Platform speed increased", "[Speed Increase]"},
        {PowerUp::ARMOR_HIT_POINTS, true, "Armor hit points increased", "[Armor Increase]"},
        {PowerUp::PRIMARY_DAMAGE, true, "Primary weapon damage increased", "[Primary Damage]"},
        {PowerUp::PRIMARY_RELOAD, true, "Primary weapon reload time decreased", "[Primary Reload]"},
        {PowerUp::SECONDARY_DAMAGE, true, "Secondary weapon damage increased", "[Secondary Damage]"},
        {PowerUp::SECONDARY_DAMAGE, false, "No secondary weapon available", nullptr},
        {PowerUp::REPAIR, true, "Tank repaired", "[Tank Repair]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.own);
        TearDown();
        SetUp();
        messages().powerUpUsed(*me, c.kind, c.applied);
        messages().powerUpUsed(*bot, c.kind, c.applied);
        EXPECT_EQ(linesOf(chat()), (Lines{{{"[Power Up] ", kYellow}, {c.own, kWhite}}}));
        const Lines others = c.others ? Lines{{{"Bot", kBlack}, {" acquired ", kBlack}, {c.others, kYellow}}} : Lines{};
        EXPECT_EQ(linesOf(killFeed()), others);
        EXPECT_TRUE(linesOf(damage()).empty());
    }
}

// Kind 2 takes the secondary weapon's entry, whose index 3 is "no secondary weapon" and has
// no icon; the other kinds have their own, an unknown kind the suicide icon.
TEST_F(HudMessagesTest, KindsWithoutAnIconLeaveTheLineWithoutAnImage)
{
    const struct
    {
        uint32_t kind;
        uint32_t weaponIndex;
        size_t images;
    } cases[] = {{1, 0, 1}, {1, 99, 1}, {2, 0, 1}, {2, 3, 0}, {3, 0, 1}, {5, 0, 1}, {77, 0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " index " + std::to_string(c.weaponIndex));
        TearDown();
        SetUp();
        // A kind the list lacks arrives as the server sent it.
        const auto kind = static_cast<SourceKind>(c.kind);
        messages().damage(*bot, *me, 1, kind, c.weaponIndex);
        messages().kill(*bot, *me, kind, c.weaponIndex);
        ASSERT_EQ(damage().getLayout().getLines().size(), 2u);
        for (const auto& line : damage().getLayout().getLines())
            EXPECT_EQ(line->getImages().size(), c.images);
        EXPECT_EQ(killFeed().getLayout().getLines().at(0)->getImages().size(), c.images);
    }
}

// Only what a player wants to read lights the chat tab while the damage tab is shown: chat,
// team chat, server lines and, among the own power-ups, the repair. Joins, leaves, team
// changes, the other power-ups and the screenshot go to the chat area without it; the chat
// tab shown is never marked.
TEST_F(HudMessagesTest, OnlyChatServerLinesAndTheOwnRepairLightTheChatTab)
{
    struct TabCase
    {
        std::string name;
        std::function<void(HudMessagesTest&)> tell;
        irr::u32 fromDamageTab;
    };
    std::vector<TabCase> cases = {
        {"chat", [](HudMessagesTest& t) { t.messages().chatLine(*t.bot, nullptr, "hi"); }, kTabChatHighlighted},
        {"team chat", [](HudMessagesTest& t) { t.messages().chatLine(*t.me, t.red, "go"); }, kTabChatHighlighted},
        {"server line", [](HudMessagesTest& t) { t.messages().serverLine("restart", nullptr); }, kTabChatHighlighted},
        {"join", [](HudMessagesTest& t) { t.messages().playerJoined(*t.bot); }, kTabDamage},
        {"leave", [](HudMessagesTest& t) { t.messages().playerLeft(*t.bot, "bye"); }, kTabDamage},
        {"team change", [](HudMessagesTest& t) { t.messages().playerJoinedTeam(*t.bot, *t.blue, true); }, kTabDamage},
        {"screenshot", [](HudMessagesTest& t) { t.messages().screenshotTaken(); }, kTabDamage},
    };
    for (irr::s32 kind = PowerUp::PLATFORM_SPEED; kind <= PowerUp::REPAIR; ++kind)
        cases.push_back({"own power-up " + std::to_string(kind),
                         [kind](HudMessagesTest& t) { t.messages().powerUpUsed(*t.me, kind, true); },
                         kind == PowerUp::REPAIR ? kTabChatHighlighted : kTabDamage});
    for (const TabCase& c : cases)
    {
        for (const irr::u32 shown : {kTabDamage, kTabChat})
        {
            SCOPED_TRACE(c.name + (shown == kTabChat ? " on the chat tab" : " behind the damage tab"));
            TearDown();
            SetUp();
            me->setTeam(red);
            hud->setTabState(shown);
            c.tell(*this);
            EXPECT_FALSE(chat().getLayout().getLines().empty()) << "the case adds a chat line";
            EXPECT_EQ(hud->getTabState(), shown == kTabChat ? kTabChat : c.fromDamageTab);
        }
    }
}

// A player who left is no longer followed by the minimap; another who left leaves it alone.
TEST_F(HudMessagesTest, TheMinimapLetsGoOfAPlayerWhoLeft)
{
    hud->setTrackedPlayer(bot);
    messages().playerLeft(*me, "");
    EXPECT_EQ(hud->getTrackedPlayer(), bot);
    messages().playerLeft(*bot, "");
    EXPECT_EQ(hud->getTrackedPlayer(), nullptr);
}

// A clear at a new map empties all three areas.
TEST_F(HudMessagesTest, ClearingEmptiesEveryArea)
{
    messages().playerJoined(*bot);
    messages().kill(*bot, *me, SourceKind::PrimaryWeapon, 0);
    messages().clearMessages();
    EXPECT_TRUE(chat().getLayout().getLines().empty());
    EXPECT_TRUE(killFeed().getLayout().getLines().empty());
    EXPECT_TRUE(damage().getLayout().getLines().empty());
}
} // namespace
