// The HUD's post-render pass with the UI clock under the test's control: what the centre
// shows, which gauges show, the bars' values and colours, and the indicator clocks.
#include "ViewFixture.h"

#include "ui/Line.h"
#include "ui/UiClock.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/GameStats.h"
#include "ui/hud/HUD.h"
#include "ui/hud/HudChat.h"
#include "ui/hud/HudGauges.h"
#include "ui/hud/MiniMap.h"
#include "ui/hud/ProgressBar.h"
#include "ui/hud/TankDirection.h"
#include "ui/widgets/TextArea.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Tank.h"

#include <irrlicht.h>

#include <functional>
#include <string>

namespace
{
// Every test starts with a local player in an active world and the HUD shown. The UI clock reads
// `now`, so each frame call decides the seconds the HUD sees before its post-render pass runs.
class HudFrameTest : public ViewFixture
{
public:
    // Dereferences the view's HUD without a check; it relies on ViewFixture::SetUp having built
    // the view.
    HUD& hud() { return *view->getHud(); }
    Player& local() { return *world->getLocalPlayer(); }
    // A living tank of plain parts for the local player.
    Tank& giveTank()
    {
        // Each call replaces whatever tank the local player had, so a case starts from a fresh
        // tank with its default weapons and armour.
        local().setTank(std::make_unique<Tank>());
        return *local().getTank();
    }

protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The source captures `this`; TearDown clears it first, so the UI clock never calls into a
        // test that is gone.
        setUiClockSource([this] { return now; });
        world->addLocalPlayer();
        world->setActive(true);
        hud().show();
    }
    void TearDown() override
    {
        // Cleared before anything else is torn down, so no later call reads `now` from a finished
        // test.
        setUiClockSource(nullptr);
        // The tank is deleted while the world still exists; the guard skips it when there is no
        // world.
        if (world)
            world->getLocalPlayer()->deleteTank();
        ViewFixture::TearDown();
    }

    // A match whose timer started at `startSec` with no time elapsed before it.
    void startMatch(irr::u32 startSec)
    {
        // The map's timer start is where the centre's "GAME STARTING!" window is measured from:
        // with a start of 1000 it shows at 1003 and is gone at 1004.
        auto map = std::make_unique<Map>("m", "m.map", 600, 8, true);
        map->setTimerStart(startSec);
        world->setMap(std::move(map));
    }
    // nowSec feeds the UI clock and timeMs is the frame time handed to OnPostRender; the crosshair
    // indicators count down by differences of timeMs, not of nowSec.
    void frame(irr::u32 nowSec, irr::u32 timeMs = 1000)
    {
        now = nowSec;
        hud().OnPostRender(timeMs);
    }
    // The centre text, or "" while the centre is hidden.
    std::string centre()
    {
        // Yields "" when the area is hidden or has no lines, so a hidden centre and an empty one
        // compare the same.
        TextArea* area = hud().getNotices().getCenterTextArea();
        if (!area->isVisible() || area->getLayout().getLines().empty())
            return "";
        // Only the first piece of the first line is read, so a centre of several lines or coloured
        // pieces is compared by that piece alone.
        return irr::core::stringc(area->getLayout().getLines()[0]->getTexts()[0]).c_str();
    }

    // Seconds the UI clock reports; 0 until frame sets it.
    irr::u32 now = 0;
};

// Expected visibility of the HUD's gauge groups after one post-render pass.
struct Shown
{
    bool crosshair;
    bool bars; // health, primary reload, direction gauge and minimap
    bool secondary;
    bool powerUp;
};

// setUp runs after startMatch(1000), so nowSec and the times it sets are absolute seconds with the
// match starting at 1000.
struct FrameCase
{
    const char* name;
    std::function<void(HudFrameTest&, World&, Player&)> setUp;
    irr::u32 nowSec;
    const char* centre;
    Shown shown;
};

TEST_F(HudFrameTest, PostRenderDecidesTheCentreTextAndTheGaugesFromTheWorld)
{
    using Fixture = HudFrameTest;
    // Worked respawns: a death at 1007 with a delay of 5 is due at 1012, so 1010 shows 2. A death
    // at 1000 is due at 1005, so 1007 shows -2: the count is not clamped at zero.
    const FrameCase cases[] = {
        {"3 s into the match",
         [](Fixture& f, World&, Player&) { f.giveTank(); },
         1003,
         "GAME STARTING!",
         {false, true, false, false}},
        {"4 s into the match", [](Fixture& f, World&, Player&) { f.giveTank(); }, 1004, "", {true, true, false, false}},
        {"dead, 2 s before the respawn",
         [](Fixture& f, World& w, Player& p) {
             // Zero hit points already count as dead; the later case with -40 shows that negative
             // values do too.
             f.giveTank().getArmor()->setHitPoints(0);
             w.getGame()->setRespawnDelay(5);
             p.setDeathTime(1007);
         },
         1010,
         "Respawn in: 2",
         {false, false, false, false}},
        {"dead inside the first 3 s: the game start keeps the centre",
         [](Fixture& f, World& w, Player& p) {
             f.giveTank().getArmor()->setHitPoints(0);
             w.getGame()->setRespawnDelay(5);
             p.setDeathTime(1000);
         },
         1002,
         "GAME STARTING!",
         {false, false, false, false}},
        {"dead, the server late with the respawn",
         [](Fixture& f, World& w, Player& p) {
             f.giveTank().getArmor()->setHitPoints(-40);
             w.getGame()->setRespawnDelay(5);
             p.setDeathTime(1000);
         },
         1007,
         "Respawn in: -2",
         {false, false, false, false}},
        {"no tank inside the first 3 s",
         [](Fixture&, World&, Player&) {},
         1001,
         "PRESS - ENTER - TO JOIN",
         {false, false, false, false}},
        {"no tank, no match",
         [](Fixture&, World& w, Player&) { w.setActive(false); },
         1001,
         "",
         {false, false, false, false}},
        {"three kills since the last power-up",
         [](Fixture& f, World&, Player& p) {
             f.giveTank();
             // Only kills after the power-up time count. With 500, the kills at 600, 700 and 800
             // make three and the notice shows; the kill at 400 does not count.
             p.setPowerUpTime(500);
             for (irr::u32 t : {400u, 600u, 700u, 800u})
                 p.getStats()->addKill(t);
         },
         1010,
         "",
         {true, true, false, true}},
        {"two kills since the last power-up",
         [](Fixture& f, World&, Player& p) {
             f.giveTank();
             // With 650 only 700 and 800 come after it: two kills, so the notice stays hidden.
             p.setPowerUpTime(650);
             for (irr::u32 t : {600u, 700u, 800u})
                 p.getStats()->addKill(t);
         },
         1010,
         "",
         {true, true, false, false}},
        {"score table over three kills and the game start",
         [](Fixture& f, World&, Player& p) {
             f.giveTank();
             for (irr::u32 t : {600u, 700u, 800u})
                 p.getStats()->addKill(t);
             // At 1002 the game-start text would hold the centre, but the score table takes it and
             // the crosshair, while the bars stay shown.
             f.hud().setScoreTableVisible(true);
         },
         1002,
         "",
         {false, true, false, false}},
        {"secondary weapon",
         [](Fixture& f, World&, Player&) {
             // The default tank shows no secondary bar in the other cases; a secondary weapon
             // (reload ms, clip) makes that bar show.
             f.giveTank().setSecondaryWeapon(std::make_unique<Weapon>(1000, 4, nullptr));
         },
         1010,
         "",
         {true, true, true, false}},
    };
    // All cases share one fixture, so each one restarts the match and the reset at the end of the
    // loop undoes what its setUp changed.
    for (const FrameCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        startMatch(1000);
        c.setUp(*this, *world, local());
        frame(c.nowSec);
        EXPECT_EQ(centre(), c.centre);
        EXPECT_EQ(hud().getGauges().getCrosshair()->isVisible(), c.shown.crosshair);
        for (irr::gui::IGUIElement* gauge :
             {static_cast<irr::gui::IGUIElement*>(hud().getGauges().getHealthBar()),
              static_cast<irr::gui::IGUIElement*>(hud().getGauges().getPrimaryReloadBar()),
              static_cast<irr::gui::IGUIElement*>(hud().getGauges().getTankDirection()),
              static_cast<irr::gui::IGUIElement*>(hud().getMiniMap())})
            EXPECT_EQ(gauge->isVisible(), c.shown.bars);
        EXPECT_EQ(hud().getGauges().getSecondaryReloadBar()->isVisible(), c.shown.secondary);
        EXPECT_EQ(hud().getNotices().getPowerUpTextArea()->isVisible(), c.shown.powerUp);
        // No case follows another player, so the caption stays hidden throughout.
        EXPECT_FALSE(hud().getNotices().getCaptionTextArea()->isVisible());
        // Reset for the next case.
        local().deleteTank();
        // Kill times are cleared so the next case's power-up count starts from none.
        local().getStats()->clearTimes();
        local().setPowerUpTime(0);
        // Undoes the "no match" case, which deactivated the world.
        world->setActive(true);
        hud().setScoreTableVisible(false);
    }
}

TEST_F(HudFrameTest, RespawnCountdownFallsByOnePerSecond)
{
    // A timer start of 0 puts the game-start window at 0..3 s, far from the death at 2000.
    startMatch(0);
    giveTank().getArmor()->setHitPoints(0);
    world->getGame()->setRespawnDelay(3);
    local().setDeathTime(2000);
    // A death at 2000 with a delay of 3 is due at 2003; the frame at 2000 + s shows 3 - s, going
    // below zero once the respawn is due.
    const char* expected[] = {"Respawn in: 3", "Respawn in: 2", "Respawn in: 1", "Respawn in: 0", "Respawn in: -1"};
    for (irr::u32 second = 0; second < 5; ++second)
    {
        frame(2000 + second);
        EXPECT_EQ(centre(), expected[second]);
    }
}

// One weapon's inputs: reload time and current countdown in ms, clip size and rounds left.
struct WeaponState
{
    irr::s32 reloadMs;
    irr::s32 countdownMs;
    irr::s32 clip;
    irr::s32 ammunition;
};

// Inputs and the bar values and fill colours expected after one frame.
struct BarCase
{
    const char* name;
    irr::s32 hitPoints;
    WeaponState primary;
    WeaponState secondary;
    irr::u32 health;
    irr::u32 primaryValue;
    irr::u32 primaryFill;
    irr::u32 secondaryValue;
    irr::u32 secondaryFill;
};

TEST_F(HudFrameTest, BarsShowHealthAndReloadsInTheirColours)
{
    // Worked values: a countdown of 500 of 1000 gives 50, and one beyond the reload time gives 0.
    // A secondary countdown of 250 of 1000 gives 75, as do 3 rounds left of a clip of 4. Health of
    // 150 is capped at 100. In these cases the fill's green byte follows the value: 7F at 50, BF
    // at 75.
    const BarCase cases[] = {
        {"half reloaded", 50, {1000, 500, 1, 0}, {1000, 0, 4, 4}, 50, 50, 0xFF007F00, 100, 0xFF00FF00},
        {"ready", 100, {1000, 0, 1, 1}, {1000, 250, 4, 0}, 100, 100, 0xFF00FF00, 75, 0xFFBFBF00},
        {"countdown beyond the reload time",
         1,
         {1000, 2000, 1, 0},
         {1000, 3000, 4, 0},
         1,
         0,
         0xFF000000,
         0,
         0xFF000000},
        {"no reload time, no clip", 150, {0, 500, 1, 0}, {0, 0, 0, 0}, 100, 100, 0xFF00FF00, 0, 0xFF000000},
        {"three rounds of four", 73, {1000, 1000, 1, 0}, {1000, 0, 4, 3}, 73, 0, 0xFF000000, 75, 0xFF00BF00},
    };
    // One match serves every case; giveTank replaces the tank each time, so no weapon state
    // carries over.
    startMatch(0);
    for (const BarCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tank& tank = giveTank();
        tank.getArmor()->setHitPoints(c.hitPoints);
        tank.setPrimaryWeapon(std::make_unique<Weapon>(c.primary.reloadMs, c.primary.clip, nullptr));
        tank.getPrimaryWeapon()->setReloadCountdown(c.primary.countdownMs);
        tank.setSecondaryWeapon(std::make_unique<Weapon>(c.secondary.reloadMs, c.secondary.clip, nullptr));
        tank.getSecondaryWeapon()->setReloadCountdown(c.secondary.countdownMs);
        tank.getSecondaryWeapon()->setAmmunition(c.secondary.ammunition);
        frame(100);
        EXPECT_EQ(hud().getGauges().getHealthBar()->getValue(), c.health);
        EXPECT_EQ(hud().getGauges().getPrimaryReloadBar()->getValue(), c.primaryValue);
        EXPECT_EQ(hud().getGauges().getPrimaryReloadBar()->getFillColor(), irr::video::SColor(c.primaryFill));
        EXPECT_EQ(hud().getGauges().getSecondaryReloadBar()->getValue(), c.secondaryValue);
        EXPECT_EQ(hud().getGauges().getSecondaryReloadBar()->getFillColor(), irr::video::SColor(c.secondaryFill));
    }
}

TEST_F(HudFrameTest, UnchangedGaugesAreNotRedrawn)
{
    startMatch(0);
    Tank& tank = giveTank();
    // A zero countdown keeps the primary bar's value the same from frame to frame.
    tank.getPrimaryWeapon()->setReloadCountdown(0);
    frame(100);
    device->getGUIEnvironment()->drawAll(); // the bars take their values
    // A second frame with nothing changed must leave both bars clean after drawAll took their
    // values.
    frame(101);
    for (ProgressBar* bar : {hud().getGauges().getHealthBar(), hud().getGauges().getPrimaryReloadBar()})
        EXPECT_FALSE(bar->isDirty());
    // Only the health changes, so only the health bar may turn dirty.
    tank.getArmor()->setHitPoints(40);
    frame(102);
    EXPECT_TRUE(hud().getGauges().getHealthBar()->isDirty());
    EXPECT_FALSE(hud().getGauges().getPrimaryReloadBar()->isDirty());
}

TEST_F(HudFrameTest, DirectionGaugeTurnsAgainstTheTurret)
{
    startMatch(0);
    Tank& tank = giveTank();
    irr::scene::ISceneNode* turret = smgr->addEmptySceneNode();
    // A turret turned 30 degrees about Y must show on the gauge as 330, the same angle the other
    // way round.
    turret->setRotation(irr::core::vector3df(0.f, 30.f, 0.f));
    tank.getTurret()->setNode(turret);
    frame(100);
    EXPECT_DOUBLE_EQ(hud().getGauges().getTankDirection()->getBarrelRotation(), 330.0);
}

TEST_F(HudFrameTest, CrosshairIndicatorsCountOnlyWhileTheHudIsShown)
{
    startMatch(0);
    giveTank();
    // The hit-side countdown only moves on frames while the HUD is shown.
    hud().startHitSide(90.f);
    frame(100, 5000);
    frame(100, 5400);
    EXPECT_EQ(hud().getGauges().getCrosshair()->getHitSideRemaining(), 2100);
    hud().hide();
    // The hidden frame at 6000 leaves the remaining time as it was.
    frame(100, 6000);
    EXPECT_EQ(hud().getGauges().getCrosshair()->getHitSideRemaining(), 2100);
    hud().show();
    frame(100, 6100);
    // Worked: 2100 - (6100 - 5400) = 1400, so the first shown frame takes off the whole span back
    // to the last shown frame, hidden time included.
    EXPECT_EQ(hud().getGauges().getCrosshair()->getHitSideRemaining(), 1400);
}

TEST_F(HudFrameTest, DrawingEveryStateOnTheNullDriverIsSafe)
{
    startMatch(0);
    Tank& tank = giveTank();
    // A land-mine kit whose icon depends on the time passed to kitIcon: inactive at 100 and the
    // plain picture at 200.
    tank.setKit(std::make_unique<Kit>(Kit::LAND_MINES, 30));
    tank.getKit()->setLastUse(95); // cooling down at 100
    hud().getChat().setShowFps(true);
    hud().setTrackedPlayer(&local());
    EXPECT_EQ(hud().getGauges().kitIcon(tank, 100),
              driver->getTexture("./media/textures/hud/kit_landmines_inactive.png"));
    EXPECT_EQ(hud().getGauges().kitIcon(tank, 200), driver->getTexture("./media/textures/hud/kit_landmines.png"));
    // Each tab state is drawn once, so every tab picture's drawing path runs on the null driver.
    for (irr::u32 tab : {kTabChat, kTabDamage, kTabChatHighlighted})
    {
        hud().setTabState(tab);
        frame(100);
        device->getGUIEnvironment()->drawAll();
    }
    tank.setKit(std::make_unique<Kit>(Kit::NIGHT_VISION, 0));
    EXPECT_EQ(hud().getGauges().kitIcon(tank, 100), driver->getTexture("./media/textures/hud/kit_nightvision.png"));
    // A kit kind with no picture gives a null icon rather than a texture.
    tank.setKit(std::make_unique<Kit>(7, 0));
    EXPECT_EQ(hud().getGauges().kitIcon(tank, 100), nullptr);
    // Drawing with the score table up runs last, over everything set before.
    hud().setScoreTableVisible(true);
    device->getGUIEnvironment()->drawAll();
}

} // namespace

namespace
{
// The score table over the lower corners: what it would cover gives way while it shows and
// comes back as it was, with the tab picked under it.
class ShortScreenHudFrameTest : public HudFrameTest
{
public:
    // Set in the constructor so that ViewFixture::SetUp builds the view at 800 x 600.
    ShortScreenHudFrameTest() { screenSize = {800, 600}; }
};

// The health bar and the minimap stand for the gauges that give way to the table.
bool gaugesShown(HUD& hud)
{
    return hud.getGauges().getHealthBar()->isVisible() && hud.getMiniMap()->isVisible();
}
} // namespace

TEST_F(ShortScreenHudFrameTest, ChatCornerAndGaugesGiveWayToTheScoreTableAndComeBack)
{
    startMatch(1000);
    giveTank();
    HudChat& chat = hud().getChat();
    frame(1010);
    // Before the table shows, the chat area and the gauges must be up, or the later checks would
    // prove nothing.
    ASSERT_TRUE(chat.getChatTextArea()->isVisible());
    ASSERT_TRUE(gaugesShown(hud()));

    hud().setScoreTableVisible(true);
    frame(1011);
    EXPECT_FALSE(chat.getChatTextArea()->isVisible());
    EXPECT_FALSE(chat.getDamageTextArea()->isVisible());
    EXPECT_FALSE(gaugesShown(hud()));

    chat.swapTabs(); // picked while covered: still hidden, and what comes back
    EXPECT_EQ(chat.getTabState(), static_cast<irr::u32>(kTabDamage));
    EXPECT_FALSE(chat.getDamageTextArea()->isVisible());
    // A new line while the table covers the chat corner must not bring the damage area out.
    hud().getMessages().playerJoined(*world->getLocalPlayer());
    frame(1012);
    EXPECT_FALSE(chat.getDamageTextArea()->isVisible());

    // Once the table goes, the damage area picked while covered shows and the chat area stays
    // hidden.
    hud().setScoreTableVisible(false);
    frame(1013);
    EXPECT_TRUE(chat.getDamageTextArea()->isVisible());
    EXPECT_FALSE(chat.getChatTextArea()->isVisible());
    EXPECT_TRUE(gaugesShown(hud()));
    EXPECT_FALSE(chat.isCovered());
}

TEST_F(HudFrameTest, AtTheDefaultScreenOnlyTheLargeChatAreaMeetsTheScoreTable)
{
    startMatch(1000);
    giveTank();
    HudChat& chat = hud().getChat();
    hud().setScoreTableVisible(true);
    frame(1010);
    EXPECT_TRUE(chat.getChatTextArea()->isVisible());
    EXPECT_TRUE(gaugesShown(hud()));

    // The large size reaches under the table, so the chat area hides while the gauges stay.
    chat.toggleTextAreaSize();
    frame(1011);
    EXPECT_FALSE(chat.getChatTextArea()->isVisible());
    EXPECT_TRUE(gaugesShown(hud()));

    // Back to the small size the chat area shows again even with the table still up.
    chat.toggleTextAreaSize();
    frame(1012);
    EXPECT_TRUE(chat.getChatTextArea()->isVisible());
}
