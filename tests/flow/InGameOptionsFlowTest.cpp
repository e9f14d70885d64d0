// The in-game options of the real game in a real window under Xvfb, against the peer's game
// role: a key rebound in the middle of a match drives the tank at once, the screenshot key
// writes the frame that is on the screen, and Default keeps the window. CTest runs this
// alone (port 19999).
#include "MatchFlowFixture.h"
#include "MatchScreen.h"
#include "ScreenLayout.h"
#include "XdoTool.h"

#include "support/NullDeviceFixture.h"

#include <irrlicht.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{
// A deathmatch on proving_ground with nobody else: nothing moves unless the own tank does.
const char* const kScript = R"({"map": "proving_ground",
  "map_status": {"server_name": "Proving Ground", "game_mode": 0, "respawn_delay": 5},
  "local_tank": {"after_ms": 1000, "tank": [2, 1, 2, 2, 2, 3, 1], "spawn": [256, 11.5, 70]}})";

constexpr uint16_t kTankMove = 51;
constexpr uint16_t kTankState = 100;

// The in-game menu's and the in-game options' image buttons, 48 pixels above the bottom.
constexpr layout::Point kOptionsButton = {layout::kScreenWidth / 2, layout::kScreenHeight - 48};
constexpr layout::Point kSaveButton = {layout::kScreenWidth / 4, layout::kScreenHeight - 48};
constexpr layout::Point kDefaultButton = {layout::kScreenWidth / 2, layout::kScreenHeight - 48};
constexpr layout::Point kBackButton = {layout::kScreenWidth * 3 / 4, layout::kScreenHeight - 48};
// The options' 660 x 440 tab control, centred 30 pixels above the middle, with 40-pixel
// tabs; the CONTROLS page's first key box (Move Forward) 20 pixels into the page.
constexpr int kTabsLeft = layout::kScreenWidth / 2 - 330;
constexpr int kTabsTop = layout::kScreenHeight / 2 - 250;
constexpr ScreenRegion kTabHeaders = {kTabsLeft, kTabsTop, kTabsLeft + 660, kTabsTop + 40};
constexpr layout::Point kMoveForwardBox = {kTabsLeft + 1 + 250, kTabsTop + 40 + 30};
// The right end of that box's pane, past its key name: grey 140, 180 while it takes a key.
constexpr ScreenRegion kMoveForwardPane = {kTabsLeft + 1 + 250, kTabsTop + 40 + 25, kTabsLeft + 1 + 295,
                                           kTabsTop + 40 + 36};
// The in-game menu's Options button, its caption in the skin's white.
constexpr ScreenRegion kOptionsButtonArea = {kOptionsButton.x - 64, kOptionsButton.y - 24, kOptionsButton.x + 64,
                                             kOptionsButton.y + 24};

PixelTest isGrey(int level)
{
    return [level](const uint8_t* rgb) {
        return std::abs(rgb[0] - level) <= 3 && std::abs(rgb[1] - level) <= 3 && std::abs(rgb[2] - level) <= 3;
    };
}

bool paneIs(const X11Display::Image& image, int level)
{
    return countPixels(image, kMoveForwardPane, isGrey(level)) > 45 * 11 * 3 / 4;
}

bool isSkinGrey(const uint8_t* rgb)
{
    return std::abs(rgb[0] - rgb[1]) < 12 && std::abs(rgb[1] - rgb[2]) < 12 && rgb[0] > 90 && rgb[0] < 230;
}

// The game's own chat lines ("New screenshot taken"): 0xFFFFFF64.
bool isLineYellow(const uint8_t* rgb)
{
    return rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 60 && rgb[2] < 150;
}

// The in-game options: the tab headers drawn in the skin's grey over the match.
bool showsInGameOptions(const X11Display::Image& image)
{
    return countPixels(image, kTabHeaders, isSkinGrey) > 660 * 40 / 3;
}

// The mean colour of each cell of an 8 x 6 grid over the whole picture.
struct Means
{
    std::vector<double> rgb; // three per cell, row by row
};
constexpr int kCellsX = 8;
constexpr int kCellsY = 6;

template <typename PixelAt>
Means gridMeans(int width, int height, PixelAt pixelAt)
{
    Means means;
    for (int cy = 0; cy < kCellsY; ++cy)
        for (int cx = 0; cx < kCellsX; ++cx)
        {
            double sum[3] = {0, 0, 0};
            int count = 0;
            for (int y = cy * height / kCellsY; y < (cy + 1) * height / kCellsY; y += 2)
                for (int x = cx * width / kCellsX; x < (cx + 1) * width / kCellsX; x += 2, ++count)
                {
                    const irr::video::SColor colour = pixelAt(x, y);
                    sum[0] += colour.getRed();
                    sum[1] += colour.getGreen();
                    sum[2] += colour.getBlue();
                }
            for (double channel : sum)
                means.rgb.push_back(count ? channel / count : 0.0);
        }
    return means;
}

Means screenMeans(const X11Display::Image& image)
{
    return gridMeans(image.width, image.height, [&image](int x, int y) {
        const uint8_t* rgb = image.pixel(x, y);
        return irr::video::SColor(255, rgb[0], rgb[1], rgb[2]);
    });
}

// The JPEG decoded by the engine's own reader, as the game wrote it; empty when unreadable
// or not the screen's size.
Means jpegMeans(const std::string& path, int width, int height)
{
    irr::IrrlichtDevice* device = createNullDevice();
    irr::video::IImage* picture = device->getVideoDriver()->createImageFromFile(path.c_str());
    Means means;
    if (picture && picture->getDimension() == irr::core::dimension2du(width, height))
        means = gridMeans(width, height, [picture](int x, int y) { return picture->getPixel(x, y); });
    if (picture)
        picture->drop();
    device->drop();
    return means;
}

// The largest difference of a cell's channel between two grids.
double largestDifference(const Means& a, const Means& b)
{
    double largest = 0;
    for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i)
        largest = std::max(largest, std::abs(a.rgb[i] - b.rgb[i]));
    return largest;
}

double meanBrightness(const Means& means)
{
    double sum = 0;
    for (double channel : means.rgb)
        sum += channel;
    return means.rgb.empty() ? 0.0 : sum / means.rgb.size();
}

std::vector<std::filesystem::path> jpegsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(folder))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".jpg")
            files.push_back(entry.path());
    return files;
}
} // namespace

class InGameOptionsFlowTest : public MatchFlowFixture
{
protected:
    std::vector<RecordedPacket> sent(uint16_t type) const { return ofType(*gamePeer, type); }

    // The [controls] value as the game stored it in client.ini.
    std::string storedControl(const std::string& key) const
    {
        std::ifstream file(dir.file("client.ini"));
        std::string line;
        bool inControls = false;
        while (std::getline(file, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == '[')
                inControls = line == "[controls]";
            else if (inControls && line.rfind(key + "=", 0) == 0)
                return line.substr(key.size() + 1);
        }
        return "";
    }

    // The horizon row once the camera has come to rest (two captures 0.9 s of the game's
    // time apart agree).
    int settledHorizon(const std::string& name)
    {
        int last = -1000;
        int settled = -1;
        waitForScreen(
            [&](const X11Display::Image& image) {
                const int row = horizonRow(image);
                const bool still = std::abs(row - last) <= 1;
                last = row;
                if (still)
                    settled = row;
                else
                    waitForStateReports(9);
                return still;
            },
            name);
        return settled;
    }

    void openInGameOptions(const std::string& name)
    {
        pressKey("Escape");
        ASSERT_TRUE(waitForScreen(
            [](const X11Display::Image& image) {
                return countPixels(image, kOptionsButtonArea, isBright) > 50 && !showsInGameOptions(image);
            },
            name + "-menu"));
        click(kOptionsButton.x, kOptionsButton.y);
        restPointer();
        ASSERT_TRUE(waitForScreen(showsInGameOptions, name)) << game->output();
    }
};

TEST_F(InGameOptionsFlowTest, ARebindingSavedInAMatchDrivesAtOnceAndF10WritesTheFrame)
{
    joinMatch(kScript);
    ASSERT_TRUE(waitForMapLoaded(1)) << game->output();
    ASSERT_TRUE(waitUntil([&] { return !sent(kTankState).empty(); })) << game->output();
    ASSERT_TRUE(xdotool::moveTo(layout::kScreenWidth / 2, layout::kScreenHeight / 2));

    // The own turret's view first, then the camera behind the tank: the mode to come back to.
    const int firstPerson = settledHorizon("first-person");
    pressKey("c");
    ASSERT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) { return std::abs(horizonRow(image) - firstPerson) >= 6; }, "swing"));
    const int thirdPerson = settledHorizon("third-person");
    ASSERT_GE(std::abs(thirdPerson - firstPerson), 6) << "the two views tell apart by the horizon";

    // Escape, Options, Move Forward <- I, Save.
    openInGameOptions("options");
    ASSERT_TRUE(paneIs(capture(), 140));
    click(kMoveForwardBox.x, kMoveForwardBox.y);
    ASSERT_TRUE(waitForScreen([](const X11Display::Image& image) { return paneIs(image, 180); }, "taking-a-key"));
    pressKey("i");
    ASSERT_TRUE(waitForScreen([](const X11Display::Image& image) { return paneIs(image, 140); }, "key-taken"));
    click(kSaveButton.x, kSaveButton.y);
    ASSERT_TRUE(waitUntil([&] { return storedControl("move_forward") == "I"; })) << game->output();
    ASSERT_TRUE(xdotool::moveTo(layout::kScreenWidth / 2, layout::kScreenHeight / 2));
    X11Display::Image back;
    EXPECT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) {
            return !showsInGameOptions(image) && std::abs(horizonRow(image) - thirdPerson) <= 4;
        },
        "back-in-third-person", &back))
        << "horizon " << horizonRow(back) << ", third person " << thirdPerson << ", first person " << firstPerson;

    // Holding I drives: one move request forward, one to stop.
    const size_t movesBefore = sent(kTankMove).size();
    ASSERT_TRUE(xdotool::run({"keydown", "i"}));
    ASSERT_TRUE(waitUntil([&] { return sent(kTankMove).size() > movesBefore; })) << game->output();
    // Held for a few frames more, so that the release is a change of its own.
    ASSERT_TRUE(waitForStateReports(3)) << game->output();
    ASSERT_TRUE(xdotool::run({"keyup", "i"}));
    const RecordedPacket forward = sent(kTankMove)[movesBefore];
    EXPECT_EQ(forward.size, 28);
    EXPECT_GT(readF32(forward.bytes, 20), 0.f) << "left track forward";
    EXPECT_GT(readF32(forward.bytes, 24), 0.f) << "right track forward";
    ASSERT_TRUE(waitUntil([&] { return sent(kTankMove).size() > movesBefore + 1; })) << "the stop";
    EXPECT_EQ(readF32(sent(kTankMove).back().bytes, 20), 0.f);

    // F10, once the tank stands: the frame as a JPEG in the game's folder, and a chat line.
    const std::filesystem::path folder = std::filesystem::path(dir.path()) / "screenshots";
    X11Display::Image standing = capture();
    ASSERT_TRUE(waitUntil([&] {
        X11Display::Image next = capture();
        const bool still = sceneChange(standing, next) < 0.01;
        standing = std::move(next);
        return still;
    })) << "the tank comes to rest";
    EXPECT_EQ(countPixels(capture(), layout::kChatArea, isLineYellow), 0) << "no server line yet";
    ASSERT_TRUE(jpegsIn(folder).empty());
    pressKey("F10");
    ASSERT_TRUE(waitUntil([&] { return jpegsIn(folder).size() == 1; })) << game->output();
    const X11Display::Image onScreen = capture();
    keepScreen(onScreen, "screenshot-frame");
    const std::filesystem::path written = jpegsIn(folder)[0];
    EXPECT_EQ(written.filename().string().rfind("screenshot_", 0), 0u) << written;
    std::uintmax_t lastSize = 0;
    ASSERT_TRUE(waitUntil([&] { // until the file is complete: its size holds between two looks
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(written, error);
        const bool complete = !error && size > 0 && size == lastSize;
        lastSize = error ? 0 : size;
        return complete;
    }));
    const Means picture = jpegMeans(written.string(), onScreen.width, onScreen.height);
    ASSERT_FALSE(picture.rgb.empty()) << "a JPEG of the screen's size: " << written;
    EXPECT_GT(meanBrightness(picture), 40.0) << "not black";
    EXPECT_LT(largestDifference(picture, screenMeans(onScreen)), 30.0) << "the frame on the screen";
    // "New screenshot taken" in the chat area, in the yellow of the game's own lines.
    EXPECT_TRUE(waitForScreen(
        [](const X11Display::Image& image) { return countPixels(image, layout::kChatArea, isLineYellow) > 50; },
        "screenshot-chat-line"));

    // Default in the in-game options writes the defaults and restarts nothing.
    openInGameOptions("options-again");
    X11Display::Image options;
    restPointer();
    ASSERT_TRUE(waitForScreen(showsInGameOptions, "options-for-docs", &options));
    saveForDocs(options, "options_in_game");
    click(kDefaultButton.x, kDefaultButton.y);
    ASSERT_TRUE(waitUntil([&] { return storedControl("move_forward") == "W"; })) << game->output();
    // A device restart would come at the end of the frame that saved; frames went by.
    ASSERT_TRUE(waitForStateReports(10)) << game->output();
    EXPECT_TRUE(display.windowExists(window));
    EXPECT_EQ(display.waitForWindow("Brakmor", 2000), window) << "the same window";
    EXPECT_TRUE(showsInGameOptions(capture())) << "still in the options";
    click(kBackButton.x, kBackButton.y);
    EXPECT_TRUE(waitForScreen([](const X11Display::Image& image) { return !showsInGameOptions(image); }, "back"));
}
