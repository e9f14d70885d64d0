// Pictures of the start flow taken from the real game in a real window. With
// BRAKMOR_UPDATE_SCREENSHOTS=1 they replace the ones in docs/screenshots/; otherwise only
// the build folder's flow-screens/ gets them. CTest runs this alone (port 19999).
#include "ScreenLayout.h"
#include "StartFlowFixture.h"
#include "XdoTool.h"

namespace
{

// An authentication server that greets nobody by itself (so the start menu stays bare
// until Play) and answers a login with a few servers.
const char* const kQuietAuthScript = R"({"auto": false, "on_packet": {"5": [
    {"send": 9, "fields": {"player_id": 7, "name": "tanker"}},
    {"send": 5000, "fields": {"name": "Valley Warfare", "host": "127.0.0.1", "port": 20010, "players": 5,
                              "max_players": 16, "map": "valley", "game_mode": 1}},
    {"send": 5000, "fields": {"name": "Tundra Nights", "host": "127.0.0.1", "port": 20011, "players": 2,
                              "max_players": 8, "map": "tundra", "game_mode": 0}},
    {"send": 5000, "fields": {"name": "", "host": "127.0.0.1", "port": 20012, "players": 0,
                              "max_players": 12, "map": "proving_ground", "game_mode": 0}}]}})";
} // namespace

class ScreenshotFlowTest : public StartFlowFixture
{
protected:
    // Waits for the picture with the pointer out of the way, keeps it, and writes it into
    // the documentation when asked to. The pointer first rests on Play until its hover image
    // shows, then leaves: a frame without that image comes after the pointer left, so no
    // tooltip or hover image of the last click is in the picture.
    void takePicture(const std::function<bool(const X11Display::Image&)>& shows, const std::string& name)
    {
        ASSERT_TRUE(xdotool::moveTo(layout::kPlay.x, layout::kPlay.y));
        ASSERT_TRUE(waitForScreen([](const X11Display::Image& image) { return playHovered(image); }, name + "-hover"));
        restPointer();
        X11Display::Image image;
        ASSERT_TRUE(waitForScreen([&](const X11Display::Image& image) { return !playHovered(image) && shows(image); },
                                  name, &image))
            << name << "\n"
            << game->output();
        if (updatingDocs())
        {
            EXPECT_TRUE(savePng(image, std::string(BRAKMOR_SOURCE_DIR) + "/docs/screenshots/" + name + ".png"));
        }
    }

    static bool playHovered(const X11Display::Image& image)
    {
        return countPixels(image, layout::kPlayButton, isOrange) > 100;
    }
};

TEST_F(ScreenshotFlowTest, StartMenuLoginRegistrationErrorAndServerList)
{
    startAuthServer(kQuietAuthScript);
    startGame();
    ASSERT_TRUE(auth->waitForAccepted(1, kStepTimeoutMs)) << game->output();
    takePicture(showsStartMenu, "start_menu");

    // Play on a connected authentication link opens the login window.
    click(layout::kPlay.x, layout::kPlay.y);
    ASSERT_TRUE(waitForScreen(
        [](const X11Display::Image& image) { return countPixels(image, layout::kLoginUserNameBox, isBright) > 3000; },
        "login-opened"))
        << game->output();
    typeText("tanker");
    pressKey("Tab");
    typeText("secret1");
    // The boxes show the typed name and the password's stars in the boxes' dark text.
    takePicture(
        [](const X11Display::Image& image) {
            return countPixels(image, layout::kLoginUserNameBox, isDark) > 20 &&
                   countPixels(image, layout::kLoginPasswordBox, isDark) > 10;
        },
        "login_window");

    click(layout::kShowRegisterButton.x, layout::kShowRegisterButton.y);
    click(layout::kRegisterUserName.x, layout::kRegisterUserName.y);
    typeText("tanker");
    pressKey("Tab");
    typeText("secret1");
    pressKey("Tab");
    typeText("secret2");
    pressKey("Tab");
    typeText("tanker@example.com");
    click(layout::kRegisterButton.x, layout::kRegisterButton.y);
    // "Passwords are not the same" on the red error box; nothing is sent.
    takePicture(
        [](const X11Display::Image& image) { return countPixels(image, layout::kRegisterError, isErrorRed) > 5000; },
        "register_window_error");
    EXPECT_TRUE(ofType(*auth, 4).empty()) << "a form that fails its checks sends no registration";

    click(layout::kBackToLoginButton.x, layout::kBackToLoginButton.y);
    click(layout::kLoginButton.x, layout::kLoginButton.y);
    takePicture([](const X11Display::Image& image) { return serverListShowsRows(image, 3); }, "server_list");
    EXPECT_EQ(ofType(*auth, 5).size(), 1u);
}
