// The whole HUD built where no media exist: every picture and font is missing, and the HUD
// must still build, show, decide and draw without a fault, keeping the skin's font.
#include "FakeViewHost.h"
#include "support/TempDir.h"

#include "ui/hud/Crosshair.h"
#include "ui/hud/HUD.h"
#include "ui/hud/MiniMap.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <memory>

namespace
{
TEST(MissingMediaTest, HudWithoutAnyPictureOrFontBuildsShowsAndDraws)
{
    TempDir empty; // the working directory: no "media" below it
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.WindowSize = irr::core::dimension2du(1280, 720);
    parameters.LoggingLevel = irr::ELL_NONE;
    irr::IrrlichtDevice* device = irr::createDeviceEx(parameters);
    ASSERT_NE(device, nullptr);
    irr::gui::IGUIEnvironment* gui = device->getGUIEnvironment();
    irr::gui::IGUIFont* skinFont = gui->getSkin()->getFont(irr::gui::EGDF_DEFAULT);
    {
        World world(device);
        FakeViewHost host(&world, gui);
        host.camera = device->getSceneManager()->addCameraSceneNode();
        auto* hud = new HUD(&host, &world, gui);
        EXPECT_EQ(gui->getSkin()->getFont(irr::gui::EGDF_DEFAULT), skinFont);
        EXPECT_EQ(hud->getGauges().getCrosshair()->getTexture(), nullptr);
        EXPECT_EQ(hud->getGauges().getPanelBackgroundRect(), irr::core::recti());

        world.addLocalPlayer();
        world.setActive(true);
        world.setMap(std::make_unique<Map>("m", "m.map", 600, 8, true));
        auto tank = std::make_unique<Tank>();
        tank->setSecondaryWeapon(std::make_unique<Weapon>(0, 0, nullptr)); // no reload time, no clip
        tank->getPrimaryWeapon()->setReloadTime(0);
        tank->setKit(std::make_unique<Kit>(Kit::LAND_MINES, 30));
        tank->getKit()->setLastUse(0xFFFFFF00u); // cooling down
        world.getLocalPlayer()->setTank(std::move(tank));
        hud->setTrackedPlayer(world.getLocalPlayer());
        hud->getChat().setShowFps(true);
        hud->show();
        hud->startHitConfirm();
        hud->startHitSide(90.f);
        for (irr::u32 tab : {kTabChat, kTabDamage, kTabChatHighlighted})
        {
            hud->setTabState(tab);
            hud->setScoreTableVisible(tab == kTabDamage);
            gui->drawAll(); // draw, then the post-render pass
            gui->drawAll();
        }
        EXPECT_TRUE(hud->getMiniMap()->isVisible());
        EXPECT_EQ(hud->getMiniMap()->getMapTexture(), nullptr);
        world.getLocalPlayer()->getTank()->getArmor()->setHitPoints(0);
        gui->drawAll();
        gui->drawAll();
        hud->remove();
        hud->drop();
        world.getLocalPlayer()->deleteTank();
    }
    device->drop();
}
} // namespace
