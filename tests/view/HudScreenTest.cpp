// The HUD on OpenGL in a 1280 x 720 window: its render targets (sizes, and none left in the
// driver once replaced or gone) and the whole HUD on screen, checked region by region.
#include "OpenGlSceneFixture.h"

#include "ui/Line.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/GameStats.h"
#include "ui/hud/HUD.h"
#include "ui/hud/MiniMap.h"
#include "ui/hud/ProgressBar.h"
#include "ui/hud/TankDirection.h"
#include "ui/menus/Menu.h"
#include "ui/widgets/TextArea.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Tank.h"

#include <irrlicht.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
using irr::core::recti;

class HudScreenTest : public OpenGlSceneFixture
{
protected:
    void setUpScene() override
    {
        world->addLocalPlayer();
        world->setActive(true);
        world->setMap(std::make_unique<Map>("m", "m.map", 600, 8, false));
    }
    void TearDown() override
    {
        if (world)
            world->getLocalPlayer()->deleteTank();
        OpenGlSceneFixture::TearDown();
    }

    HUD& hud() { return *view->getHud(); }
    Tank& giveLocalTank()
    {
        world->getLocalPlayer()->setTank(buildTank(indices(0, 0, 0, 0)));
        return *world->getLocalPlayer()->getTank();
    }
    // A plain texture of one colour, as the map's minimap image.
    irr::video::ITexture* solidTexture(const char* name, irr::video::SColor colour)
    {
        irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(64, 64));
        image->fill(colour);
        irr::video::ITexture* texture = driver->addTexture(name, image);
        image->drop();
        return texture;
    }
    static std::unique_ptr<Line> whiteLine(const wchar_t* text)
    {
        auto line = std::make_unique<Line>(0);
        line->addText(text, irr::video::SColor(0xFFFFFFFF));
        return line;
    }

    // Pixels of the region for which the test holds.
    static int count(const X11Display::Image& image, const recti& region,
                     const std::function<bool(int r, int g, int b)>& test)
    {
        int found = 0;
        for (int y = region.UpperLeftCorner.Y; y < region.LowerRightCorner.Y; ++y)
            for (int x = region.UpperLeftCorner.X; x < region.LowerRightCorner.X; ++x)
            {
                const uint8_t* p = image.pixel(x, y);
                if (test(p[0], p[1], p[2]))
                    ++found;
            }
        return found;
    }
    // The share (0..1) of the region's pixels for which the test holds: what a region shows,
    // whatever a renderer's fonts and edges add or take at the borders.
    static double share(const X11Display::Image& image, const recti& region,
                        const std::function<bool(int r, int g, int b)>& test)
    {
        return static_cast<double>(count(image, region, test)) / region.getArea();
    }
    static bool black(int r, int g, int b) { return r + g + b < 12; }
    static bool white(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
    static bool green(int r, int g, int b) { return g > 120 && g > r + 40 && g > b + 40; }
    static bool magenta(int r, int g, int b) { return r > 150 && b > 150 && g < 80; }
};

TEST_F(HudScreenTest, PictureSizedElementsTakeTheirPicturesSizes)
{
    // The platform picture is 64 x 128: fitted into 60 x 60 it is 30 x 60.
    EXPECT_EQ(hud().getGauges().getTankDirection()->getAbsolutePosition(), recti(950, 605, 980, 665));
    EXPECT_EQ(hud().getGauges().getPanelBackgroundRect(), recti(1280 - 345, 720 - 215, 1280, 720));
}

TEST_F(HudScreenTest, BarsAndTheMinimapUseRenderTargetsOfTheSizeTheyShow)
{
    giveLocalTank();
    hud().show();
    frames(3);
    irr::video::ITexture* target = hud().getGauges().getHealthBar()->getRenderTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getSize(), irr::core::dimension2du(118, 24));
    ASSERT_NE(hud().getGauges().getPrimaryReloadBar()->getRenderTarget(), nullptr);
    EXPECT_EQ(hud().getGauges().getPrimaryReloadBar()->getRenderTarget()->getSize(), irr::core::dimension2du(22, 102));
    // The minimap's disc is shown 146 pixels wide: its target is the next power of two.
    ASSERT_NE(hud().getMiniMap()->getRenderTarget(), nullptr);
    EXPECT_EQ(hud().getMiniMap()->getRenderTarget()->getSize(), irr::core::dimension2du(256, 256));
}

TEST_F(HudScreenTest, RenderTargetsLeaveTheDriverWhenReplacedOrGone)
{
    irr::gui::IGUIEnvironment* gui = device->getGUIEnvironment();
    const irr::u32 before = driver->getTextureCount();
    auto* bar = new ProgressBar(gui, gui->getRootGUIElement());
    bar->drop();
    bar->setRelativePosition(recti(100, 100, 216, 122));
    frames(2);
    ASSERT_NE(bar->getRenderTarget(), nullptr);
    EXPECT_EQ(driver->getTextureCount(), before + 1);
    bar->setRelativePosition(recti(100, 100, 150, 110)); // another size: a new target
    bar->setValue(10);
    frames(2);
    EXPECT_EQ(bar->getRenderTarget()->getSize(), irr::core::dimension2du(52, 12));
    EXPECT_EQ(driver->getTextureCount(), before + 1);
    bar->remove();
    EXPECT_EQ(driver->getTextureCount(), before);

    auto* miniMap = new MiniMap(world.get(), view.get(), gui, gui->getRootGUIElement(), recti(0, 0, 200, 200));
    EXPECT_EQ(driver->getTextureCount(), before + 1);
    miniMap->remove();
    miniMap->drop();
    EXPECT_EQ(driver->getTextureCount(), before);
}

TEST_F(HudScreenTest, WholeHudIsOnScreenWhereItBelongs)
{
    Tank& tank = giveLocalTank();
    tank.setKit(std::make_unique<Kit>(Kit::NIGHT_VISION, 0));
    hud().setTrackedPlayer(world->getLocalPlayer());
    hud().setMapTexture(solidTexture("map image", irr::video::SColor(0xFFE000E0)));
    hud().show();
    hud().getChat().setShowFps(true);
    for (int i = 0; i < 6; ++i)
        hud().getChat().getChatTextArea()->addLine(whiteLine(L"WWWWWWWWWWWWWWWW"));
    hud().getKillFeedTextArea()->addLine(whiteLine(L"WWWWWWWWWWWW"));
    const X11Display::Image image = screen(6);
    ASSERT_EQ(image.width, 1280);

    struct RegionCase
    {
        const char* name;
        recti region;
        std::function<bool(int, int, int)> test;
        int atLeast;
    };
    const RegionCase cases[] = {
        {"crosshair at the centre", recti(610, 330, 670, 390), green, 30},
        {"health bar fill", recti(956, 692, 990, 710), green, 200},
        {"primary reload bar, full", recti(1022, 585, 1038, 675),
         [](int r, int g, int b) { return g > 200 && r < 60 && b < 60; }, 500},
        {"map image inside the minimap's frame", recti(1115, 600, 1145, 630), magenta, 600},
        {"minimap frame overlay", recti(1100, 515, 1250, 545), [](int r, int g, int b) { return !black(r, g, b); },
         200},
        {"panel behind the gauges", recti(940, 520, 1010, 570), [](int r, int g, int b) { return !black(r, g, b); },
         2000},
        {"direction gauge", recti(950, 605, 980, 665), [](int r, int g, int) { return r > 90 && g > 90; }, 150},
        {"kit icon beside the health bar", recti(1075, 683, 1107, 715), green, 20},
        {"chat tab over the chat area", recti(5, 557, 164, 579),
         [](int r, int g, int b) { return r > 150 && g > 80 && b < 90; }, 300},
        {"chat lines", recti(5, 580, 375, 715), white, 150},
        {"kill feed", recti(775, 5, 1275, 40), white, 40},
        {"FPS box", recti(0, 0, 90, 30), [](int r, int g, int b) { return r > 200 && g > 200 && b < 80; }, 20},
        {"nothing in the score table's place", recti(300, 160, 600, 300), white, 0},
    };
    for (const RegionCase& c : cases)
    {
        const int found = count(image, c.region, c.test);
        EXPECT_TRUE(c.atLeast == 0 ? found == 0 : found >= c.atLeast) << c.name << ": " << found << " pixels";
    }
}

// Showing the HUD again (a respawn, Back from the options, leaving the workshop) shows the
// chat area: the tab standing over it is the chat tab's picture, the chat half lit amber,
// whichever area and tab showed before.
TEST_F(HudScreenTest, TabOverTheShownHudIsTheChatTabWhicheverAreaShowedBefore)
{
    struct BeforeCase
    {
        const char* name;
        bool damageShown;
        bool chatHighlighted;
    };
    const BeforeCase cases[] = {
        {"chat area", false, false},
        {"damage area", true, false},
        {"damage area with the chat tab lit", true, true},
    };
    auto amber = [](int r, int g, int b) { return r > 150 && g > 80 && b < 90; };
    const recti chatHalf(6, 558, 80, 578);
    const recti damageHalf(88, 558, 162, 578);
    for (const BeforeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        hud().show();
        if (c.damageShown)
            hud().getChat().swapTabs();
        if (c.chatHighlighted)
            hud().setTabState(kTabChatHighlighted);
        hud().hide();
        hud().show();
        ASSERT_TRUE(hud().getChat().getChatTextArea()->isVisible());
        const X11Display::Image image = screen(4);
        EXPECT_GE(count(image, chatHalf, amber), 300) << "the chat half of the tab";
        EXPECT_LE(count(image, damageHalf, amber), 30) << "the damage half of the tab";
    }
}

// The score table over a white scene: the translucent panel darkens it and the rows and
// information lines show in white on it.
TEST_F(HudScreenTest, HeldScoreTableDarkensItsPanelAndShowsTheRows)
{
    // A white wall filling the view, away from the tank at the origin.
    irr::scene::IMeshSceneNode* wall = smgr->addCubeSceneNode(200.f, nullptr, -1, irr::core::vector3df(0, 0, -280));
    wall->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    view->getCamera()->setPosition(irr::core::vector3df(0, 0, -400));
    view->getCamera()->setTarget(irr::core::vector3df(0, 0, -300));
    giveLocalTank();
    world->getLocalPlayer()->setName("me");
    hud().show();
    hud().setScoreTableVisible(true);
    const X11Display::Image image = screen(5);

    auto grey = [](int r, int g, int b) { return r > 70 && r < 140 && std::abs(r - g) < 12 && std::abs(r - b) < 12; };
    // The panel turns the white scene grey over most of its area; the rows and lines are
    // white text on it: a thin share of white, far from the white of a scene left bare.
    EXPECT_GE(share(image, recti(600, 480, 930, 560), grey), 0.6) << "panel below the lines";
    const double row = share(image, recti(295, 170, 600, 200), white);
    EXPECT_TRUE(row > 0.001 && row < 0.3) << "the local player's row: " << row << " white";
    const double lines = share(image, recti(300, 460, 420, 560), white);
    EXPECT_TRUE(lines > 0.002 && lines < 0.3) << "information lines: " << lines << " white";
    EXPECT_GE(share(image, recti(20, 20, 250, 120), white), 0.6) << "the scene outside the panel";
    EXPECT_FALSE(hud().getNotices().getCenterTextArea()->isVisible());
    EXPECT_FALSE(hud().getGameStats()->getTable()->isVisible()); // shown only while drawn
    wall->remove();
}

} // namespace

// The disc's target keeps the map image until the map under it moves: painted over behind
// the minimap's back, the paint shows until the tank moves, then the map image is back.
TEST_F(HudScreenTest, MinimapDiscIsRenderedAgainOnlyWhenTheMapUnderItMoves)
{
    Tank& tank = giveLocalTank();
    hud().setTrackedPlayer(world->getLocalPlayer());
    hud().setMapTexture(solidTexture("map image", irr::video::SColor(0xFFE000E0)));
    hud().show();
    frames(3);
    irr::video::ITexture* target = hud().getMiniMap()->getRenderTarget();
    ASSERT_NE(target, nullptr);
    driver->setRenderTarget(target, true, false, irr::video::SColor(0xFF00FF00));
    driver->setRenderTarget(nullptr, false, false, irr::video::SColor(0));
    const recti insideTheFrame(1115, 600, 1145, 630);
    EXPECT_GT(share(screen(2), insideTheFrame, green), 0.8) << "unchanged: the target is not rendered again";

    irr::scene::ISceneNode* platform = tank.getPlatform()->getNode();
    platform->setPosition(platform->getPosition() + irr::core::vector3df(1.f, 0.f, 0.f));
    platform->updateAbsolutePosition();
    EXPECT_GT(share(screen(2), insideTheFrame, magenta), 0.8) << "moved: the disc shows the map again";
}
