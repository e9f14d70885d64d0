// The server list of the real game in a real window: Refresh and Add Server query game
// servers, Connect shows the loading screen, Cancel returns, and a game link lost by an
// error shows the disconnect notice. CTest runs this alone (port 19999).
#include "ScreenLayout.h"
#include "StartFlowFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace
{
const char* const kStoredDigest = "5f4dcc3b5aa765d61d8327deb882cf99";

// A loopback port that nothing listens on: taken from the system, then let go.
int unusedPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

std::string row(const std::string& name, int port)
{
    return R"({"name": ")" + name + R"(", "host": "127.0.0.1", "port": )" + std::to_string(port) + "}";
}

uint32_t readU32(const std::vector<uint8_t>& bytes, size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The columns that yellow pixels span in the region, or -1 when there are none.
std::pair<int, int> yellowSpan(const X11Display::Image& image, const ScreenRegion& region)
{
    int first = INT_MAX;
    int last = -1;
    for (int x = region.left; x < region.right; ++x)
        if (countPixels(image, {x, region.top, x + 1, region.bottom}, isYellow) > 0)
        {
            first = std::min(first, x);
            last = x;
        }
    return {last < 0 ? -1 : first, last};
}
} // namespace

class ServerListFlowTest : public StartFlowFixture
{
protected:
    void SetUp() override
    {
        StartFlowFixture::SetUp();
        storeCredentials("tanker", kStoredDigest);
    }
};

TEST_F(ServerListFlowTest, RefreshAndAddServerQueryGameServersAndTheirRowsTurnAnswered)
{
    PeerServer gameServer("game");
    ASSERT_TRUE(gameServer.running());
    const int dead = unusedPort();
    startAuthServer(R"({"servers": [)" + row("Alpha", gameServer.port()) + "," + row("Dead", dead) + "," +
                    row("Spare", dead) + "]}");
    startGame();
    ASSERT_TRUE(waitForScreen([](const X11Display::Image& image) { return serverListShowsRows(image, 3); }, "listed"))
        << game->output();

    click(layout::kRefreshButton.x, layout::kRefreshButton.y);
    X11Display::Image screen;
    ASSERT_TRUE(waitForScreen(
        [&](const X11Display::Image& image) {
            return rowSymbolIs(image, 1, isPureRed) && rowSymbolIs(image, 0, isPureGreen) &&
                   gameServer.waitForClosed(0, 0);
        },
        "refreshed", &screen))
        << game->output();
    EXPECT_EQ(gameServer.acceptedConnections(), 1) << "one status query for the one live server";
    EXPECT_TRUE(gameServer.packets().empty()) << "a status query sends nothing";

    ASSERT_NO_FATAL_FAILURE(addServerByHand("Added", "127.0.0.1:" + std::to_string(gameServer.port())));
    ASSERT_TRUE(gameServer.waitForClosed(1, kStepTimeoutMs)) << game->output();

    // The added row is the selected one; selecting another shows its state colour.
    click(layout::row(2).x, layout::row(2).y);
    ASSERT_TRUE(waitForScreen(
        [](const X11Display::Image& image) {
            return serverListShowsRows(image, 4) && rowSymbolIs(image, 3, isPureGreen) &&
                   sameInk(mask(image, layout::nameCell(3), isBright), mask(image, layout::nameCell(0), isBright));
        },
        "added"))
        << "the added row is answered and named after the server's status, like the refreshed one\n"
        << game->output();
    EXPECT_EQ(gameServer.acceptedConnections(), 2);
    EXPECT_TRUE(gameServer.packets().empty());
}

TEST_F(ServerListFlowTest, ConnectShowsLoadingCancelReturnsAndALostLinkShowsTheDisconnectNotice)
{
    PeerServer silent("game", R"({"auto": false})");
    PeerServer resetting("game", R"({"auto": false, "on_packet": {"10": [{"reset": true}]}})");
    ASSERT_TRUE(silent.running() && resetting.running());
    startAuthServer(R"({"servers": [)" + row("Silent", silent.port()) + "," + row("Resetting", resetting.port()) +
                    "]}");
    startGame();
    ASSERT_TRUE(waitForScreen([](const X11Display::Image& image) { return serverListShowsRows(image, 2); }, "listed"))
        << game->output();

    // Select the first row (the last added is selected), then Connect.
    click(layout::row(0).x, layout::row(0).y);
    click(layout::kConnectButton.x, layout::kConnectButton.y);
    ASSERT_TRUE(waitForScreen(showsLoadingMenu, "loading")) << game->output();
    ASSERT_TRUE(waitUntil([&] { return ofType(silent, 10).size() == 1; })) << game->output();
    const RecordedPacket join = ofType(silent, 10)[0];
    EXPECT_EQ(join.size, 40);
    EXPECT_EQ(readU32(join.bytes, 4), 1u) << "the id the login answer gave";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&join.bytes[8])), "tanker");

    click(layout::kCancelLoading.x, layout::kCancelLoading.y);
    ASSERT_TRUE(silent.waitForClosed(0, kStepTimeoutMs)) << game->output();
    X11Display::Image screen;
    ASSERT_TRUE(waitForScreen(showsStartMenu, "cancelled", &screen)) << game->output();
    EXPECT_EQ(countPixels(screen, layout::kNotice, isYellow), 0) << "a link the player closed shows no notice";

    // Back to the list; the second click on the same row connects.
    click(layout::kPlay.x, layout::kPlay.y);
    ASSERT_TRUE(
        waitForScreen([](const X11Display::Image& image) { return serverListShowsRows(image, 2); }, "listed-again"))
        << game->output();
    click(layout::row(1).x, layout::row(1).y);
    click(layout::row(1).x, layout::row(1).y);
    ASSERT_TRUE(waitUntil([&] { return ofType(resetting, 10).size() == 1; })) << game->output();
    // The notice stays for seconds only: capture as soon as it can be there.
    ASSERT_TRUE(waitForScreen(
        [](const X11Display::Image& image) { return countPixels(image, layout::kNotice, isYellow) > 100; },
        "disconnected", &screen))
        << game->output();
    // One short yellow line inside the box: "Disconnected from the server" (the
    // start menu's longer "You have been disconnected..." would not fit it).
    const std::pair<int, int> span = yellowSpan(screen, layout::kNotice);
    EXPECT_GT(span.first, layout::kNotice.left + 10);
    EXPECT_LT(span.second, layout::kNotice.right - 10);
    EXPECT_TRUE(game->outputContains("Connection Closed with 127.0.0.1:" + std::to_string(resetting.port())));
}
