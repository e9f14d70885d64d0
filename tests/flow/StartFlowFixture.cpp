/*
 * Builds the fixture's helpers. SetUp links media into a temporary game folder, storeCredentials
 * writes client.ini there, startAuthServer opens the authentication peer on port 19999, and
 * startGame launches the game and waits for its window. Screen checks capture the display and
 * count pixels in regions from ScreenLayout, polling every 100 ms until a deadline, and each
 * waited screen is saved as a PNG. Input goes through xdotool. TearDown checks the exit only when
 * a game was started.
 */
#include "StartFlowFixture.h"

#include "ScreenLayout.h"
#include "XdoTool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace
{
// The fixed port of the authentication peer, so tests that start one must run one at a time.
constexpr int kAuthPort = 19999;
constexpr int kPollMs = 100;

std::string testName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no info, so saved pictures are named "unknown".
    return info ? info->name() : "unknown";
}
} // namespace

void StartFlowFixture::SetUp()
{
    ASSERT_TRUE(display.isOpen()) << "these tests run inside their own Xvfb";
    provideMedia();
}

void StartFlowFixture::provideMedia()
{
    linkMedia(dir.path());
}

void StartFlowFixture::TearDown()
{
    // A test that never started the game has nothing to close or check.
    if (!game)
        return;
    if (window && display.windowExists(window))
        display.requestClose(window);
    // After the close request, the process must end within the start limit, exit with 0 and log
    // its exit line.
    ASSERT_TRUE(game->waitForExit(kStartTimeoutMs)) << game->output();
    EXPECT_EQ(game->exitCode(), 0) << game->output();
    EXPECT_TRUE(game->outputContains("] Client Exit\n")) << game->output();
}

void StartFlowFixture::storeCredentials(const std::string& userName, const std::string& digest,
                                        const std::string& moreSections)
{
    writeWholeFile(dir.file("client.ini"),
                   "[authentication]\r\nusername=" + userName + "\r\npassword=" + digest + "\r\n\r\n" + moreSections);
}

void StartFlowFixture::startAuthServer(const std::string& script)
{
    auth = std::make_unique<PeerServer>("auth", script, kAuthPort);
    ASSERT_TRUE(auth->running());
}

void StartFlowFixture::startGame()
{
    ASSERT_NO_FATAL_FAILURE(startGameWithoutFocus());
    // The window takes the focus itself once it shows; given here as well, the test's input
    // does not wait for that.
    display.focus(window);
}

void StartFlowFixture::startGameWithoutFocus()
{
    game = std::make_unique<GameProcess>(dir.path());
    window = display.waitForWindow("Brakmor", kStartTimeoutMs);
    ASSERT_NE(window, 0u) << game->output();
}

bool StartFlowFixture::waitForScreen(const std::function<bool(const X11Display::Image&)>& shows,
                                     const std::string& name, X11Display::Image* last)
{
    X11Display::Image image;
    // waitUntil calls this lambda on every poll, so image holds the newest capture, also when the
    // wait times out.
    const bool seen = waitUntil([&] {
        image = capture();
        return shows(image);
    });
    // Saved on success and failure alike, so a failing run leaves the last picture it saw.
    keepScreen(image, name);
    if (last)
        *last = std::move(image);
    return seen;
}

bool StartFlowFixture::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before the deadline, so one already true returns at once without
    // sleeping. With the 45000 ms default and 100 ms sleeps, a false one is checked about 450
    // times.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return true;
}

bool StartFlowFixture::updatingDocs()
{
    const char* value = std::getenv("BRAKMOR_UPDATE_SCREENSHOTS");
    return value && std::string(value) == "1";
}

void StartFlowFixture::keepScreen(const X11Display::Image& image, const std::string& name) const
{
    const std::string folder = std::string(BRAKMOR_BINARY_DIR) + "/flow-screens";
    // Once the folder exists, mkdir fails, and its result is not checked, so later calls still
    // save.
    mkdir(folder.c_str(), 0755);
    savePng(image, folder + "/" + testName() + "-" + name + ".png");
}

void StartFlowFixture::addServerByHand(const std::string& name, const std::string& address)
{
    click(layout::kAddServerButton.x, layout::kAddServerButton.y);
    // The add window counts as open once more than 2000 bright pixels fill its name box.
    ASSERT_TRUE(waitForScreen(
        [](const X11Display::Image& image) { return countPixels(image, layout::kAddServerNameBox, isBright) > 2000; },
        "add-server-window"))
        << game->output();
    click(layout::kAddServerName.x, layout::kAddServerName.y);
    typeText(name);
    click(layout::kAddServerHost.x, layout::kAddServerHost.y);
    // Ctrl+A selects what the host box already holds, so the typed address replaces it rather than
    // being appended.
    pressKey("ctrl+a");
    typeText(address);
    click(layout::kAddButton.x, layout::kAddButton.y);
}

void StartFlowFixture::restPointer()
{
    ASSERT_TRUE(xdotool::moveTo(layout::kRestingPointer.x, layout::kRestingPointer.y));
}

bool StartFlowFixture::showsStartMenu(const X11Display::Image& image)
{
    return countPixels(image, layout::kPlayButton, isBright) > 50;
}

bool StartFlowFixture::showsLoadingMenu(const X11Display::Image& image)
{
    // All three must hold: no bright Play, a drawn Cancel, and a match above 0.8 with the load
    // screen picture.
    return countPixels(image, layout::kPlayButton, isBright) == 0 &&
           countPixels(image, layout::kCancelButton, isBright) > 10 &&
           matchPicture(image, "media/textures/menu/load_screen.jpg") > 0.8;
}

bool StartFlowFixture::serverListShowsRows(const X11Display::Image& image, int count)
{
    // Stops at the first empty name cell; a count of 0 passes.
    for (int row = 0; row < count; ++row)
        if (countPixels(image, layout::nameCell(row), isBright) == 0)
            return false;
    return true;
}

bool StartFlowFixture::rowSymbolIs(const X11Display::Image& image, int row, const PixelTest& colour)
{
    return countPixels(image, layout::symbolCell(row), colour) >= 4;
}

std::vector<RecordedPacket> StartFlowFixture::ofType(const PeerServer& peer, uint16_t type)
{
    std::vector<RecordedPacket> result;
    // Keeps the order of receipt; a type never received gives an empty vector.
    for (RecordedPacket& packet : peer.packets())
        if (packet.type == type)
            result.push_back(std::move(packet));
    return result;
}

std::vector<uint8_t> StartFlowFixture::loginBytes(const std::string& userName, const std::string& digest)
{
    // For example, 114 zero bytes with the size 114 in byte 0 and type 5 in byte 2. The user name
    // starts at 4, the digest at 34 and the version at 74. Bytes left unwritten stay zero as
    // padding.
    std::vector<uint8_t> bytes(114, 0);
    bytes[0] = 114; // size, little-endian
    bytes[2] = 5; // type
    auto put = [&bytes](size_t offset, const std::string& text) {
        std::copy(text.begin(), text.end(), bytes.begin() + offset);
    };
    put(4, userName);
    put(34, digest);
    put(74, "1.2.1");
    return bytes;
}

void StartFlowFixture::click(int x, int y)
{
    // A failed ASSERT in a void helper ends only the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    ASSERT_TRUE(xdotool::click(x, y)) << "xdotool could not click at " << x << "," << y;
}

void StartFlowFixture::typeText(const std::string& text)
{
    ASSERT_TRUE(xdotool::type(text)) << "xdotool could not type";
}

void StartFlowFixture::pressKey(const std::string& name)
{
    ASSERT_TRUE(xdotool::key(name)) << "xdotool could not press " << name;
}
