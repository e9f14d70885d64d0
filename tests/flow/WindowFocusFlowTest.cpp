// The real game on an X server without a window manager (this test's own Xvfb), never given
// the keyboard focus by the test: its new window takes the keyboard from another program's
// window, and after that program takes it back, a click into the game window brings it back.
// The keys act: the login window takes the typed name and password. CTest runs this alone
// (port 19999).
#include "ScreenLayout.h"
#include "StartFlowFixture.h"

namespace
{
// MD5 of "secret1", worked out independently of the game's own code.
const char* const kSecret1Digest = "e52d98c459819a11775936d8dfbb7929";
} // namespace

class WindowFocusFlowTest : public StartFlowFixture
{
protected:
    // Another program's window holds the keyboard, as a terminal of a kiosk session would.
    void focusAnotherWindow()
    {
        if (!other)
            other = display.mapSmallWindow();
        ASSERT_NE(other, 0u);
        // Refused until the server shows the new window: asked again until it holds.
        ASSERT_TRUE(waitUntil([this] {
            display.focus(other);
            return display.focusedWindow() == other;
        }));
    }
    bool gameHasFocus()
    {
        return waitUntil([this] { return display.focusedWindow() == window; });
    }

    unsigned long other = 0;
};

TEST_F(WindowFocusFlowTest, ANewWindowTakesTheKeyboardAndAClickIntoItTakesItBack)
{
    startAuthServer(R"({"servers": [{"name": "Alpha", "host": "127.0.0.1", "port": 20011}]})");
    ASSERT_NO_FATAL_FAILURE(focusAnotherWindow());
    startGameWithoutFocus(); // no settings file: the login window opens, its user name box focused
    ASSERT_TRUE(waitForScreen(
        [](const X11Display::Image& image) { return countPixels(image, layout::kLoginUserNameBox, isBright) > 3000; },
        "login-window"))
        << game->output();
    ASSERT_TRUE(gameHasFocus()) << "the new window takes the keyboard\n" << game->output();
    EXPECT_TRUE(game->outputContains("No window manager gives the game window the keyboard"));
    typeText("tanker");
    pressKey("Tab");

    // The other program takes the keyboard back: what is typed now is not the game's.
    ASSERT_NO_FATAL_FAILURE(focusAnotherWindow());
    typeText("lost");
    click(layout::kLoginPassword.x, layout::kLoginPassword.y);
    ASSERT_TRUE(gameHasFocus()) << "the click into the window takes the keyboard\n" << game->output();
    typeText("secret1");
    click(layout::kLoginButton.x, layout::kLoginButton.y);

    const std::vector<RecordedPacket> logins = auth->waitForPackets(1, kStepTimeoutMs);
    ASSERT_EQ(logins.size(), 1u) << game->output();
    EXPECT_EQ(logins[0].bytes, loginBytes("tanker", kSecret1Digest)) << "both boxes took what was typed into the game";
}
