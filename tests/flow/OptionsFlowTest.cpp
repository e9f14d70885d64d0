// The options and credits menus of the real game in a real window, reached from the start
// menu as a new player would: keys rebound, a volume and a preset changed and saved (the
// window recreated, the server list kept), a smaller window, a recreated window taking the
// keyboard by itself, the defaults, and the way out through the credits. Checks read the screen, client.ini, the X window and the log.
// CTest runs this alone (port 19999).
#include "ScreenLayout.h"
#include "StartFlowFixture.h"
#include "XdoTool.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace
{
const char* const kStoredDigest = "5f4dcc3b5aa765d61d8327deb882cf99";

// What the test clicks, for a window of any size: the menus place their bottom buttons by
// the window's quarters, and the options' 660 x 440 tab control around its middle, with
// 219 x 40 tabs and the pages below them.
struct MenuScreen
{
    X11Display::Geometry window;

    layout::Point at(int x, int y) const { return {window.x + x, window.y + y}; }
    // The three image buttons 48 pixels above the bottom: Play / Save, Options / Default /
    // the credits' Back, Quit / the options' Back / the credits' Quit.
    layout::Point leftButton() const { return at(window.width / 4, window.height - 48); }
    layout::Point middleButton() const { return at(window.width / 2, window.height - 48); }
    layout::Point rightButton() const { return at(window.width / 2 + window.width / 4, window.height - 48); }
    int tabsLeft() const { return window.width / 2 - 330; }
    int tabsTop() const { return window.height / 2 - 250; }
    layout::Point tab(int index) const { return at(tabsLeft() + 2 + 219 * index + 110, tabsTop() + 22); }
    // A point on the shown page, in the page's own coordinates.
    layout::Point onPage(layout::Point point) const { return at(tabsLeft() + 1 + point.x, tabsTop() + 40 + point.y); }
    ScreenRegion pageRegion(const ScreenRegion& region) const
    {
        const layout::Point from = onPage({region.left, region.top});
        const layout::Point to = onPage({region.right, region.bottom});
        return {from.x, from.y, to.x, to.y};
    }
    // The row of an opened drop-down list under a box whose lower edge is at pageBottom.
    layout::Point listRow(layout::Point box, int pageBottom, int row) const
    {
        return onPage({box.x, pageBottom + row * kListRowHeight + kListRowHeight / 2});
    }
    static constexpr int kListRowHeight = 18; // the skin's 14-pixel font and 2 pixels above and below
};

enum Tab
{
    kControlsTab,
    kAudioTab,
    kVideoTab
};

// Positions on the pages (page coordinates), named after what lies there.
constexpr layout::Point kMoveForwardKey = {235, 30};
constexpr layout::Point kChatKey = {235, 250};
// Inside the key boxes' frames, where only the key's name is bright.
constexpr ScreenRegion kChatKeyField = {174, 243, 296, 257};
constexpr ScreenRegion kTeamChatKeyField = {174, 263, 296, 277};
constexpr ScreenRegion kControlsHint = {90, 370, 640, 390};
// The master volume's bar spans x 220..370: its square thumb sits at 340 when full.
constexpr layout::Point kMasterThumbAtFull = {340, 90};
constexpr layout::Point kMasterBarLeftEnd = {200, 90};
constexpr ScreenRegion kAudioDeviceLabel = {50, 20, 100, 40};
constexpr layout::Point kSettingsList = {220, 70};
constexpr int kSettingsListBottom = 80;
constexpr layout::Point kResolutionList = {510, 30};
constexpr int kResolutionListBottom = 40;
constexpr layout::Point kFullScreenBox = {60, 150};
constexpr ScreenRegion kAntiAliasingLabel = {240, 140, 440, 160};
constexpr ScreenRegion kDriverLabel = {10, 20, 110, 40};
constexpr int kPresets = 6;
constexpr int kVeryHighRow = 4;
constexpr int kCustomRow = 5;
constexpr int kShownListRows = 5;

// client.ini read as the game writes it: [section] lines, then key=value lines.
std::map<std::string, std::string> readIni(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    std::string section;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (line.find('=') != std::string::npos)
            values[section + "." + line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    }
    return values;
}

std::string row(const std::string& name, int port)
{
    return R"({"name": ")" + name + R"(", "host": "127.0.0.1", "port": )" + std::to_string(port) + "}";
}

// The columns the bright pixels of a region span: the width of the text shown there.
int brightSpan(const X11Display::Image& image, const ScreenRegion& region)
{
    int first = -1;
    int last = -1;
    for (int x = region.left; x < region.right; ++x)
        if (countPixels(image, {x, region.top, x + 1, region.bottom}, isBright) > 0)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}
} // namespace

class OptionsFlowTest : public StartFlowFixture
{
protected:
    MenuScreen screen() { return MenuScreen{display.geometry(window)}; }
    void clickAt(layout::Point point) { click(point.x, point.y); }
    void clickOnPage(layout::Point point) { clickAt(screen().onPage(point)); }

    bool showsPageText(const ScreenRegion& pageRegion, const std::string& name)
    {
        const ScreenRegion region = screen().pageRegion(pageRegion);
        return waitForScreen([&](const X11Display::Image& image) { return countPixels(image, region, isBright) > 20; },
                             name);
    }
    void openTab(Tab tab, const ScreenRegion& pageText, const std::string& name)
    {
        clickAt(screen().tab(tab));
        ASSERT_TRUE(showsPageText(pageText, name)) << game->output();
    }
    void openOptions()
    {
        clickAt(screen().middleButton());
        ASSERT_TRUE(showsPageText(kControlsHint, "options")) << game->output();
    }
    // Opens the drop-down list of a box holding `count` entries, `selected` chosen, and picks
    // the entry `wanted`. The list shows five rows at most, scrolled so the chosen one is in
    // view.
    void pick(layout::Point box, int boxBottom, int count, int selected, int wanted)
    {
        const int firstShown = std::min(std::max(0, selected - (kShownListRows - 1)), count - kShownListRows);
        const MenuScreen menus = screen();
        const layout::Point firstRow = menus.listRow(box, boxBottom, 0);
        const ScreenRegion under = {firstRow.x - 90, firstRow.y - 10, firstRow.x + 90, firstRow.y + 10};
        const std::vector<bool> closed = mask(capture(), under, isBright);
        clickOnPage(box);
        ASSERT_TRUE(waitUntil([&] { return mask(capture(), under, isBright) != closed; })) << "the list opens";
        clickAt(screen().listRow(box, boxBottom, wanted - std::max(0, firstShown)));
    }
    // Save asks for a new device: the window is destroyed and a new one mapped (X may give
    // it the old id, the old client being gone), which takes the focus.
    void saveAndWaitForNewWindow(const std::string& name)
    {
        display.watchTopLevelWindows();
        clickAt(screen().leftButton());
        window = display.waitForReplacement(window, kStepTimeoutMs);
        ASSERT_NE(window, 0u) << "the window is recreated: " << name << "\n" << game->output();
        display.focus(window);
        ASSERT_TRUE(waitForScreen([&](const X11Display::Image& image) { return showsStartMenuIn(image); }, name))
            << game->output();
    }
    // Play's caption where the options have Save: the start menu when no tab caption shows.
    bool showsStartMenuIn(const X11Display::Image& image)
    {
        const MenuScreen menus = screen();
        const layout::Point play = menus.leftButton();
        const layout::Point controlsTab = menus.tab(kControlsTab);
        return countPixels(image, {play.x - 48, play.y - 24, play.x + 48, play.y + 24}, isBright) > 50 &&
               countPixels(image, {controlsTab.x - 40, controlsTab.y - 8, controlsTab.x + 40, controlsTab.y + 8},
                           isBright) < 10;
    }
    // The credits' panel (400 x 330, its top 235 pixels above the middle): a white frame
    // around the white names.
    bool showsCredits(const X11Display::Image& image)
    {
        const layout::Point middle = screen().at(screen().window.width / 2, screen().window.height / 2);
        const ScreenRegion topEdge = {middle.x - 200, middle.y - 237, middle.x + 200, middle.y - 233};
        const ScreenRegion names = {middle.x - 190, middle.y - 225, middle.x + 190, middle.y + 85};
        return countPixels(image, topEdge, isBright) > 350 && countPixels(image, names, isBright) > 300;
    }
    std::map<std::string, std::string> settings() const { return readIni(readWholeFile(dir.file("client.ini"))); }
    void keepForDocs(const X11Display::Image& image, const std::string& name) const
    {
        const std::string path = std::string(BRAKMOR_SOURCE_DIR) + "/docs/screenshots/" + name + ".png";
        EXPECT_TRUE(!updatingDocs() || savePng(image, path)) << path;
    }
};

TEST_F(OptionsFlowTest, SavedBindingsVolumeAndPresetRecreateTheWindowAndKeepTheServerList)
{
    PeerServer gameServer("game");
    ASSERT_TRUE(gameServer.running());
    storeCredentials("tanker", kStoredDigest);
    startAuthServer(R"({"servers": [)" + row("Alpha", gameServer.port()) + "]}");
    startGame();
    ASSERT_TRUE(waitForScreen([](const X11Display::Image& image) { return serverListShowsRows(image, 1); }, "listed"))
        << game->output();

    // A row added by hand, which the restart must carry over.
    ASSERT_NO_FATAL_FAILURE(addServerByHand("Added", "127.0.0.1:" + std::to_string(gameServer.port())));
    ASSERT_TRUE(waitForScreen([](const X11Display::Image& image) { return serverListShowsRows(image, 2); }, "added"))
        << game->output();

    openOptions();
    X11Display::Image before = capture();
    clickOnPage(kMoveForwardKey);
    pressKey("i");
    clickOnPage(kChatKey);
    pressKey("y");
    restPointer();
    X11Display::Image controls;
    const MenuScreen menus = screen();
    ASSERT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) {
            return mask(image, menus.pageRegion(kChatKeyField), isBright) ==
                   mask(before, menus.pageRegion(kTeamChatKeyField), isBright);
        },
        "controls", &controls))
        << "Chat shows the Y that Team Chat showed\n"
        << game->output();
    EXPECT_GT(brightSpan(controls, menus.pageRegion(kTeamChatKeyField)),
              3 * brightSpan(controls, menus.pageRegion(kChatKeyField)))
        << "Team Chat lost its Y and reads NONE";
    keepForDocs(controls, "options_controls");

    openTab(kAudioTab, kAudioDeviceLabel, "audio");
    const layout::Point thumb = screen().onPage(kMasterThumbAtFull);
    const layout::Point leftEnd = screen().onPage(kMasterBarLeftEnd);
    ASSERT_TRUE(xdotool::run({"mousemove", std::to_string(thumb.x), std::to_string(thumb.y), "mousedown", "1",
                              "mousemove", std::to_string(leftEnd.x), std::to_string(leftEnd.y), "mouseup", "1"}));

    // The defaults are no preset: the list reads "Custom" and the detail controls show.
    openTab(kVideoTab, kDriverLabel, "video");
    restPointer();
    X11Display::Image custom;
    ASSERT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) {
            return countPixels(image, screen().pageRegion(kAntiAliasingLabel), isBright) > 20;
        },
        "video-custom", &custom))
        << "Custom shows the detail controls\n"
        << game->output();
    keepForDocs(custom, "options_video_custom");
    pick(kSettingsList, kSettingsListBottom, kPresets, kCustomRow, kVeryHighRow);
    ASSERT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) {
            return countPixels(image, screen().pageRegion(kAntiAliasingLabel), isBright) == 0;
        },
        "video-very-high"))
        << "a preset hides the detail controls\n"
        << game->output();

    saveAndWaitForNewWindow("saved");
    std::map<std::string, std::string> stored = settings();
    EXPECT_EQ(stored["controls.move_forward"], "I");
    EXPECT_EQ(stored["controls.chat"], "Y");
    EXPECT_EQ(stored["controls.team_chat"], "NONE");
    EXPECT_EQ(stored["audio.master_volume"], "0");
    EXPECT_EQ(stored["audio.music_volume"], "50") << "the master bar moves no other bar";
    EXPECT_EQ(stored["device.stencil"], "true");
    EXPECT_EQ(stored["device.antialias"], "4");
    EXPECT_EQ(stored["device.driver"], "EDT_OPENGL");
    EXPECT_EQ(stored["video.water_reflection"], "true");
    EXPECT_EQ(stored["video.vegetation_LOD"], "3");
    EXPECT_EQ(stored["video.tree_detail_distance"], "200");
    EXPECT_EQ(stored["authentication.username"], "tanker");

    // Still logged in: Play shows both rows, answered, the hand-added one too.
    clickAt(screen().leftButton());
    X11Display::Image list;
    ASSERT_TRUE(waitForScreen(
        [](const X11Display::Image& image) {
            return serverListShowsRows(image, 2) && rowSymbolIs(image, 0, isPureGreen);
        },
        "list-after-restart", &list))
        << game->output();
    EXPECT_FALSE(serverListShowsRows(list, 3));
    EXPECT_EQ(ofType(*auth, 5).size(), 1u) << "the restart keeps the login";

    // 800 x 600 in a window.
    openOptions();
    openTab(kVideoTab, kDriverLabel, "video-again");
    clickOnPage(kFullScreenBox);
    pick(kResolutionList, kResolutionListBottom, 2, 1, 0); // 800x600, then the desktop's 1280x720
    saveAndWaitForNewWindow("small");
    const X11Display::Geometry small = display.geometry(window);
    EXPECT_EQ(small.width, 800);
    EXPECT_EQ(small.height, 600);
    stored = settings();
    EXPECT_EQ(stored["device.resolution_width"], "800");
    EXPECT_EQ(stored["device.resolution_height"], "600");
    EXPECT_EQ(stored["device.fullscreen"], "false");
}

// Save with a changed device value ends the window and makes a new one. Nobody gives either
// window the keyboard here (no window manager, no focus from the test): each takes it itself,
// and the keys act at once in the new one (the screenshot key writes the frame).
TEST_F(OptionsFlowTest, TheWindowOfADeviceRestartTakesTheKeyboardItself)
{
    storeCredentials("tanker", kStoredDigest);
    startAuthServer(R"({"servers": []})");
    startGameWithoutFocus();
    ASSERT_TRUE(waitUntil([&] { return display.focusedWindow() == window; })) << game->output();
    ASSERT_TRUE(waitForScreen([&](const X11Display::Image& image) { return showsStartMenuIn(image); }, "start"))
        << game->output();

    openOptions();
    openTab(kVideoTab, kDriverLabel, "video");
    clickOnPage(kFullScreenBox);
    display.watchTopLevelWindows();
    clickAt(screen().leftButton()); // Save
    window = display.waitForReplacement(window, kStepTimeoutMs);
    ASSERT_NE(window, 0u) << "the window is recreated\n" << game->output();
    ASSERT_TRUE(waitUntil([&] { return display.focusedWindow() == window; })) << "the new window takes the keyboard\n"
                                                                              << game->output();
    ASSERT_TRUE(waitForScreen([&](const X11Display::Image& image) { return showsStartMenuIn(image); }, "restarted"))
        << game->output();
    EXPECT_EQ(settings()["device.fullscreen"], "false");

    const std::filesystem::path folder = std::filesystem::path(dir.path()) / "screenshots";
    pressKey("F10");
    EXPECT_TRUE(waitUntil([&] {
        std::error_code error;
        return std::filesystem::exists(folder, error) && !std::filesystem::is_empty(folder, error);
    })) << "F10 acts in the new window\n"
        << game->output();
}

TEST_F(OptionsFlowTest, DefaultKeepsTheAccountAndTankAndQuitLeavesThroughTheCredits)
{
    storeCredentials("tanker", kStoredDigest,
                     "[tank]\r\narmor=2\r\nplatform=1\r\nturret=2\r\nprimary_weapon=1\r\nsecondary_weapon=3\r\n"
                     "kit=1\r\ncamouflage=4\r\n\r\n[controls]\r\nmove_forward=I\r\n\r\n[audio]\r\nmaster_volume=7\r\n");
    startAuthServer(R"({"servers": []})");
    startGame();
    ASSERT_TRUE(auth->waitForPackets(1, kStepTimeoutMs).size() == 1) << game->output();
    ASSERT_TRUE(waitForScreen([&](const X11Display::Image& image) { return showsStartMenuIn(image); }, "start"))
        << game->output();
    const std::map<std::string, std::string> before = settings();

    openOptions();
    clickAt(screen().middleButton()); // Default
    clickAt(screen().rightButton()); // Back
    ASSERT_TRUE(waitForScreen([&](const X11Display::Image& image) { return showsStartMenuIn(image); }, "back"))
        << game->output();
    const std::map<std::string, std::string> stored = settings();
    for (const char* key :
         {"authentication.username", "authentication.password", "tank.armor", "tank.platform", "tank.turret",
          "tank.primary_weapon", "tank.secondary_weapon", "tank.kit", "tank.camouflage"})
        EXPECT_EQ(stored.at(key), before.at(key)) << key;
    EXPECT_EQ(stored.at("controls.move_forward"), "W") << "the other sections take the built-in defaults";
    EXPECT_EQ(stored.at("audio.master_volume"), "100");
    EXPECT_TRUE(display.windowExists(window)) << "Default recreates no window";

    // The start menu's Quit shows the credits; their Quit ends the game.
    clickAt(screen().rightButton());
    restPointer();
    X11Display::Image credits;
    ASSERT_TRUE(waitForScreen([&](const X11Display::Image& image) { return showsCredits(image); }, "credits", &credits))
        << game->output();
    keepForDocs(credits, "credits");
    clickAt(screen().rightButton());
    ASSERT_TRUE(game->waitForExit(kStepTimeoutMs)) << game->output();
    EXPECT_EQ(game->exitCode(), 0) << game->output();
    EXPECT_TRUE(game->outputContains("] Client Exit\n")) << game->output();
}
