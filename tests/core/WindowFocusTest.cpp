// The game window takes the keyboard focus itself on an X server without a window manager
// (this test's own Xvfb): a new window once it shows, an inactive one at a click into it.
#include "core/WindowFocus.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"
#include "support/OpenGlDeviceFixture.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
constexpr int kTimeoutMs = 20000;

// Another program's window that holds the keyboard, as a terminal of a kiosk session would.
class OtherWindow
{
public:
    explicit OtherWindow(Display* display) : display(display)
    {
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
        XMapWindow(display, window);
        XFlush(display);
    }
    ~OtherWindow() { XDestroyWindow(display, window); }
    bool isViewable() const
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
    }
    void takeFocus() const
    {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }

    Display* display;
    Window window = 0;
};

Window focusedWindow(Display* display)
{
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    return focused;
}

Window gameWindow(irr::IrrlichtDevice* device)
{
    return device->getVideoDriver()->getExposedVideoData().OpenGLLinux.X11Window;
}

// Runs the device's frames, each told to the focus as the frame loop tells it, until the
// condition holds; false after the timeout.
bool runUntil(irr::IrrlichtDevice* device, WindowFocus& focus, bool clicked, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline || !device->run())
            return false;
        focus.frame(device->isWindowActive(), clicked);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class WindowFocusTest : public OpenGlDeviceFixture
{
protected:
    WindowFocusTest() : OpenGlDeviceFixture({320, 240}) {}
    void SetUp() override
    {
        tester = XOpenDisplay(nullptr);
        ASSERT_NE(tester, nullptr) << "this test runs inside its own Xvfb";
        other = std::make_unique<OtherWindow>(tester);
        ASSERT_TRUE(waitFor([this] { return other->isViewable(); }));
        other->takeFocus();
        OpenGlDeviceFixture::SetUp();
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override
    {
        OpenGlDeviceFixture::TearDown();
        other.reset();
        if (tester)
            XCloseDisplay(tester);
    }
    static bool waitFor(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    bool gameHasFocus() { return focusedWindow(tester) == gameWindow(device) && device->isWindowActive(); }

    Display* tester = nullptr;
    std::unique_ptr<OtherWindow> other;
};
} // namespace

TEST_F(WindowFocusTest, ANewWindowTakesTheKeyboardAndAClickIntoItTakesItBack)
{
    const LogCapture log;
    WindowFocus focus(device);
    ASSERT_TRUE(focus.hasWindow());
    EXPECT_TRUE(runUntil(device, focus, false, [&] { return gameHasFocus(); }))
        << "the new window takes the keyboard from the other program's window";
    EXPECT_TRUE(focus.wasShown());

    // Another program takes the keyboard: the game window does not take it back by itself.
    other->takeFocus();
    ASSERT_TRUE(runUntil(device, focus, false, [&] { return !device->isWindowActive(); }));
    for (int frame = 0; frame < 5; ++frame)
    {
        device->run();
        focus.frame(device->isWindowActive(), false);
    }
    EXPECT_EQ(focusedWindow(tester), other->window) << "no click, no focus taken";

    EXPECT_TRUE(runUntil(device, focus, true, [&] { return gameHasFocus(); })) << "a click into the window";
    EXPECT_TRUE(log.contains("No window manager gives the game window the keyboard"));
}

TEST(WindowFocusWithoutWindow, ADeviceWithoutAnXWindowIsLeftAlone)
{
    irr::IrrlichtDevice* device = createNullDevice();
    ASSERT_NE(device, nullptr);
    WindowFocus focus(device);
    EXPECT_FALSE(focus.hasWindow());
    focus.frame(false, true);
    EXPECT_FALSE(focus.wasShown());
    device->drop();
    WindowFocus none(nullptr);
    EXPECT_FALSE(none.hasWindow());
}
