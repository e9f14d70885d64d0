// The menus drawn by OpenGL in a real window: what the player sees, captured from the
// X display. The pictures are written to the build folder (ui-screens/*.ppm).
#include "support/TempDir.h"
#include "support/X11Display.h"

#include "core/Globals.h"
#include "ui/menus/LoginWindow.h"
#include "ui/menus/Menu.h"
#include "ui/menus/RegisterWindow.h"
#include "ui/menus/ServerListWindow.h"
#include "ui/menus/StartMenu.h"
#include "ui/Line.h"
#include "ui/widgets/Notification.h"
#include "ui/widgets/TextArea.h"
#include "view/View.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <string>
#include <sys/stat.h>

namespace
{
class MenuScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_OPENGL;
        parameters.WindowSize = irr::core::dimension2du(1280, 720);
        parameters.LoggingLevel = irr::ELL_ERROR;
        device = irr::createDeviceEx(parameters);
        ASSERT_NE(device, nullptr);
        gDevice = device;
        device->setWindowCaption(L"ui screen test");
        view.init();
        ASSERT_NE(view.getMenu(), nullptr);
    }
    void TearDown() override
    {
        view.cleanup();
        gDevice = nullptr;
        if (device)
            device->drop();
    }
    // A few frames, so that the window is mapped and the picture is on screen.
    X11Display::Image frame()
    {
        for (int i = 0; i < 5 && device->run(); ++i)
            view.render();
        return display.captureScreen();
    }
    void save(const X11Display::Image& image, const char* name)
    {
        const std::string dir = std::string(BRAKMOR_BINARY_DIR) + "/ui-screens";
        mkdir(dir.c_str(), 0755);
        image.savePpm(dir + "/" + name + ".ppm");
    }
    StartMenu* start() { return view.getMenu()->getStartMenu(); }

    irr::IrrlichtDevice* device = nullptr;
    View view;
    X11Display display;
};

TEST_F(MenuScreenTest, StartMenuShowsItsPictureAndButtons)
{
    ASSERT_TRUE(display.isOpen());
    const X11Display::Image image = frame();
    ASSERT_GE(image.width, 1280);
    save(image, "start_menu");
    // The background picture covers the screen: the middle is not the black clear colour.
    const uint8_t* middle = image.pixel(640, 300);
    EXPECT_GT(middle[0] + middle[1] + middle[2], 0);
}

TEST_F(MenuScreenTest, WindowsOfTheStartFlowDraw)
{
    start()->getLoginWindow()->show();
    start()->getLoginWindow()->setUserNameText(L"tom");
    save(frame(), "login_window");
    start()->getLoginWindow()->hide();

    RegisterWindow* registration = start()->getRegisterWindow();
    registration->show();
    registration->setErrorText(L"Passwords are not the same");
    registration->setErrorVisible(true);
    save(frame(), "register_window_error");
    registration->hide();

    ServerListWindow* list = start()->getServerListWindow();
    list->show();
    const irr::s32 id = list->addServer(20000, "Proving Ground", "127.0.0.1");
    list->setServerState(id, kServerAnswered);
    list->setServerPlayers(id, 3, 16);
    list->setServerMap(id, "proving_ground");
    list->setServerGameMode(id, kGameModeTeamDeathmatch);
    list->setServerState(list->addServer(20002, "", "127.0.0.1"), kServerUnreachable);
    save(frame(), "server_list");
    SUCCEED();
}

TEST_F(MenuScreenTest, NoticeIsDrawnFromItsRenderTargetOverTheMenu)
{
    Notification* notice = start()->getDisconnectNotice();
    const irr::core::recti box = notice->getAbsolutePosition();
    const X11Display::Image before = frame();
    notice->setVisible(true);
    notice->setDisplayTime(0);
    const X11Display::Image after = frame();
    ASSERT_NE(notice->getRenderTarget(), nullptr);
    // Left of the centred text: the light grey background brightens the picture.
    const uint8_t* under = before.pixel(box.UpperLeftCorner.X + 3, box.UpperLeftCorner.Y + 3);
    const uint8_t* over = after.pixel(box.UpperLeftCorner.X + 3, box.UpperLeftCorner.Y + 3);
    EXPECT_GT(over[0] + over[1] + over[2], under[0] + under[1] + under[2] + 30);
}

TEST_F(MenuScreenTest, SmallestTextAreaDrawsWithoutAnEmptyTexture)
{
    TextArea* area = new TextArea(device->getGUIEnvironment(), device->getGUIEnvironment()->getRootGUIElement());
    area->setSize(0, 0);
    area->setBorderWidth(0);
    auto line = std::make_unique<Line>(0u);
    line->addText(L"text", irr::video::SColor(0xFFFFFFFF));
    area->addLine(std::move(line));
    frame();
    // The engine keeps elements at least 1 x 1; the texture is never of zero size.
    if (irr::video::ITexture* target = area->getRenderTarget())
    {
        EXPECT_GT(target->getSize().getArea(), 0u);
    }
    area->remove();
    area->drop();
}
} // namespace
