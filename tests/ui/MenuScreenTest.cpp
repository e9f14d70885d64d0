// The menus drawn by OpenGL in a real window: what the player sees, captured from the
// X display. The pictures are written to the build folder (ui-screens/*.ppm).
#include "support/OpenGlDeviceFixture.h"
#include "support/TempDir.h"
#include "support/X11Display.h"

#include "ui/Line.h"
#include "ui/menus/LoginWindow.h"
#include "ui/menus/Menu.h"
#include "ui/menus/RegisterWindow.h"
#include "ui/menus/ServerListWindow.h"
#include "ui/menus/StartMenu.h"
#include "ui/widgets/Notification.h"
#include "ui/widgets/TextArea.h"
#include "view/View.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Two RGB pixels count as different when their channel differences sum past 24. For example,
// (10,10,10) against (20,20,20) sums to 30, so they differ.
bool differs(const uint8_t* a, const uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24;
}

// The share of points on a 4-pixel grid inside box (or, with outside, outside it but not
// within 8 pixels of it) where the two frames differ.
double changedShare(const X11Display::Image& before, const X11Display::Image& after, const irr::core::recti& box,
                    bool outside = false)
{
    // The box grown by 8 px on each side; in outside mode, points in this band are skipped so that
    // edges and shadows near the box do not count.
    irr::core::recti margin = box;
    margin.UpperLeftCorner -= irr::core::vector2di(8, 8);
    margin.LowerRightCorner += irr::core::vector2di(8, 8);
    int changed = 0, points = 0;
    // Only the area both images share is sampled, at every 4th pixel in each direction.
    for (int y = 0; y < std::min(before.height, after.height); y += 4)
        for (int x = 0; x < std::min(before.width, after.width); x += 4)
        {
            const irr::core::vector2di at(x, y);
            if (outside ? margin.isPointInside(at) : !box.isPointInside(at))
                continue;
            ++points;
            changed += differs(before.pixel(x, y), after.pixel(x, y)) ? 1 : 0;
        }
    // An empty selection gives 0 instead of dividing by zero.
    return points ? static_cast<double>(changed) / points : 0.0;
}

// Pixels inside box that are clearly red (the dialogs' error texts).
int redPixels(const X11Display::Image& image, const irr::core::recti& box)
{
    int count = 0;
    // The box is clipped to the image, so a box partly off screen counts only its visible pixels.
    for (int y = std::max(box.UpperLeftCorner.Y, 0); y < std::min(box.LowerRightCorner.Y, image.height); ++y)
        for (int x = std::max(box.UpperLeftCorner.X, 0); x < std::min(box.LowerRightCorner.X, image.width); ++x)
        {
            const uint8_t* p = image.pixel(x, y);
            // Red above 150 with green and blue both under 90.
            count += p[0] > 150 && p[1] < 90 && p[2] < 90 ? 1 : 0;
        }
    return count;
}

class MenuScreenTest : public OpenGlDeviceFixture
{
protected:
    // The window is 1280 x 720.
    MenuScreenTest() : OpenGlDeviceFixture({1280, 720}) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenGlDeviceFixture::SetUp());
        device->setWindowCaption(L"ui screen test");
        view.init(DeviceLease{device});
        ASSERT_NE(view.getMenu(), nullptr);
    }
    void TearDown() override
    {
        view.cleanup();
        OpenGlDeviceFixture::TearDown();
    }
    // A few frames, so that the window is mapped and the picture is on screen.
    X11Display::Image frame()
    {
        // Stops early once the device stops running; the screen is captured either way.
        for (int i = 0; i < 5 && device->run(); ++i)
            view.render();
        return display.captureScreen();
    }
    void save(const X11Display::Image& image, const char* name)
    {
        // Folder under the build directory; mkdir's result is not checked, so an existing folder
        // is fine.
        const std::string dir = std::string(BRAKMOR_BINARY_DIR) + "/ui-screens";
        mkdir(dir.c_str(), 0755);
        image.savePpm(dir + "/" + name + ".ppm");
    }
    StartMenu* start() { return view.getMenu()->getStartMenu(); }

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
    // Any non-zero channel at (640, 300) means the picture covers the clear colour there.
    EXPECT_GT(middle[0] + middle[1] + middle[2], 0);
}

// The menus show the game's cursor picture, not the system arrow, also after a match hid
// the cursor and a menu brought it back.
TEST_F(MenuScreenTest, MenusShowTheGamesCursorPicture)
{
    ASSERT_TRUE(display.isOpen());
    irr::video::IImage* picture = device->getVideoDriver()->createImageFromFile("media/textures/menu/cursor.png");
    ASSERT_NE(picture, nullptr);
    const irr::core::dimension2du size = picture->getDimension();
    std::vector<uint32_t> expected;
    for (irr::u32 y = 0; y < size.Height; ++y)
        for (irr::u32 x = 0; x < size.Width; ++x)
        {
            const irr::video::SColor c = picture->getPixel(x, y);
            const uint32_t a = c.getAlpha();
            // Expected ARGB with colour premultiplied by alpha. For example, red 200 at alpha 128
            // becomes 200 * 128 / 255 = 100 after integer division.
            expected.push_back(a << 24 | (c.getRed() * a / 255) << 16 | (c.getGreen() * a / 255) << 8 |
                               c.getBlue() * a / 255);
        }
    picture->drop();
    const unsigned long window = display.waitForWindow("ui screen test", 5000);
    ASSERT_NE(window, 0u);

    for (irr::u32 menuId : {kMenuStart, kMenuOptions})
    {
        SCOPED_TRACE(menuId);
        // Hiding first repeats what a match does before a menu shows the cursor again.
        view.getMenu()->hideMenu(); // the match hides the cursor
        view.getMenu()->showMenu(menuId);
        frame();
        // The pointer is moved over the window so that the display shows this window's cursor.
        display.movePointer(window, 200, 200);
        const X11Display::CursorImage cursor = display.cursorImage();
        ASSERT_EQ(cursor.width, static_cast<int>(size.Width));
        ASSERT_EQ(cursor.height, static_cast<int>(size.Height));
        EXPECT_EQ(cursor.hotX, 0);
        EXPECT_EQ(cursor.hotY, 0);
        size_t wrong = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                wrong += std::abs(int(cursor.argb[i] >> shift & 0xFF) - int(expected[i] >> shift & 0xFF)) > 2;
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(MenuScreenTest, WindowsOfTheStartFlowDrawInTheirOwnBoxOverTheMenu)
{
    ASSERT_TRUE(display.isOpen());
    const X11Display::Image menuAlone = frame();

    LoginWindow* login = start()->getLoginWindow();
    login->show();
    login->setUserNameText(L"tom");
    const X11Display::Image loginShown = frame();
    save(loginShown, "login_window");
    const irr::core::recti loginBox = login->getAbsolutePosition();
    // More than half the sampled points inside the login box change, and under 1% change outside
    // its 8-px margin.
    EXPECT_GT(changedShare(menuAlone, loginShown, loginBox), 0.5) << "the login window covers its box";
    EXPECT_LT(changedShare(menuAlone, loginShown, loginBox, true), 0.01) << "and nothing else";
    login->hide();

    RegisterWindow* registration = start()->getRegisterWindow();
    registration->show();
    const X11Display::Image registrationShown = frame();
    // The error text is added after a frame without it, so the two red counts can be compared.
    registration->setErrorText(L"Passwords are not the same");
    registration->setErrorVisible(true);
    const X11Display::Image errorShown = frame();
    save(errorShown, "register_window_error");
    const irr::core::recti registrationBox = registration->getAbsolutePosition();
    EXPECT_GT(changedShare(menuAlone, registrationShown, registrationBox), 0.5);
    EXPECT_LT(changedShare(menuAlone, registrationShown, registrationBox, true), 0.01);
    // The error must add at least 100 red pixels inside the dialog.
    EXPECT_GT(redPixels(errorShown, registrationBox), redPixels(registrationShown, registrationBox) + 100)
        << "the error text is drawn in red";
    registration->hide();

    ServerListWindow* list = start()->getServerListWindow();
    list->show();
    const X11Display::Image emptyList = frame();
    const irr::s32 id = list->addServer(20000, "Proving Ground", "127.0.0.1");
    list->setServerState(id, kServerAnswered);
    list->setServerPlayers(id, 3, 16);
    list->setServerMap(id, "proving_ground");
    list->setServerGameMode(id, kGameModeTeamDeathmatch);
    // A second, unnamed server marked unreachable adds another row.
    list->setServerState(list->addServer(20002, "", "127.0.0.1"), kServerUnreachable);
    const X11Display::Image twoRows = frame();
    save(twoRows, "server_list");
    const irr::core::recti listBox = list->getAbsolutePosition();
    EXPECT_GT(changedShare(menuAlone, emptyList, listBox), 0.5);
    EXPECT_LT(changedShare(menuAlone, emptyList, listBox, true), 0.01);
    const irr::core::recti tableBox = list->getTable()->getAbsolutePosition();
    // Only a small share needs to change, since the text covers little of the table.
    EXPECT_GT(changedShare(emptyList, twoRows, tableBox), 0.01) << "the rows' texts appear in the table";
    EXPECT_LT(changedShare(emptyList, twoRows, tableBox, true), 0.01);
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
    // The sum of the channels must rise by more than 30 at the point 3 px inside the notice's
    // corner.
    EXPECT_GT(over[0] + over[1] + over[2], under[0] + under[1] + under[2] + 30);
}

TEST_F(MenuScreenTest, SmallestTextAreaDrawsWithoutAnEmptyTexture)
{
    TextArea* area = new TextArea(device->getGUIEnvironment(), device->getGUIEnvironment()->getRootGUIElement());
    // Zero size with zero border is the smallest case.
    area->setSize(0, 0);
    area->setBorderWidth(0);
    auto line = std::make_unique<Line>(0u);
    line->addText(L"text", irr::video::SColor(0xFFFFFFFF));
    area->addLine(std::move(line));
    frame();
    // The engine keeps elements at least 1 x 1; the texture is never of zero size.
    const irr::video::ITexture* target = area->getRenderTarget();
    // The area is read before the element is removed and dropped.
    const irr::u32 targetArea = target ? target->getSize().getArea() : 0u;
    area->remove();
    area->drop();
    EXPECT_NE(target, nullptr) << "OpenGL under Xvfb renders to textures";
    EXPECT_GT(targetArea, 0u);
}
} // namespace
