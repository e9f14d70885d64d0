// The login of the real game in a real window: by itself from the stored account, or
// through the login window with typed credentials. CTest runs this alone (port 19999).
#include "ScreenLayout.h"
#include "StartFlowFixture.h"

#include <algorithm>

namespace
{
// MD5 of "secret1" and of "password", worked out independently of the game's own code.
const char* const kSecret1Digest = "e52d98c459819a11775936d8dfbb7929";
const char* const kStoredDigest = "5f4dcc3b5aa765d61d8327deb882cf99";

bool contains(const std::vector<uint8_t>& bytes, const std::string& text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}
} // namespace

class LoginFlowTest : public StartFlowFixture
{
};

TEST_F(LoginFlowTest, StoredCredentialsLogInByThemselvesAndTheListShowsAnUnnamedServerAsHostAndPort)
{
    storeCredentials("tanker", kStoredDigest);
    // Row 0 has no name; row 1 is named exactly what row 0 must show instead. Row 2 is
    // last, so it is the selected one and drawn in the highlight colours.
    startAuthServer(R"({"servers": [
        {"name": "", "host": "127.0.0.1", "port": 20011, "players": 2, "max_players": 8, "map": "valley"},
        {"name": "127.0.0.1:20011", "host": "127.0.0.1", "port": 20011, "players": 2, "max_players": 8,
         "map": "valley"},
        {"name": "Gamma", "host": "127.0.0.1", "port": 20012, "game_mode": 1}]})");
    startGame();

    const std::vector<RecordedPacket> logins = auth->waitForPackets(1, kStepTimeoutMs);
    ASSERT_EQ(logins.size(), 1u) << game->output();
    EXPECT_EQ(logins[0].type, 5);
    EXPECT_EQ(logins[0].size, 114);
    EXPECT_EQ(logins[0].bytes, loginBytes("tanker", kStoredDigest)) << "the stored digest goes out unchanged";

    X11Display::Image screen;
    ASSERT_TRUE(waitForScreen([](const X11Display::Image& image) { return serverListShowsRows(image, 3); },
                              "server-list", &screen))
        << game->output();
    EXPECT_TRUE(rowSymbolIs(screen, 0, isPureGreen)) << "rows from the list are answered";
    EXPECT_TRUE(rowSymbolIs(screen, 1, isPureGreen));
    const std::vector<bool> unnamed = mask(screen, layout::nameCell(0), isBright);
    EXPECT_EQ(unnamed, mask(screen, layout::nameCell(1), isBright)) << "the unnamed row reads \"127.0.0.1:20011\"";
    EXPECT_TRUE(game->outputContains("] Trying to log in\n"));
    EXPECT_TRUE(game->outputContains("] Success login\n"));
    EXPECT_EQ(ofType(*auth, 5).size(), 1u) << "one login only";
    EXPECT_NE(readWholeFile(dir.file("client.ini")).find(std::string("password=") + kStoredDigest), std::string::npos)
        << "the stored account stays";
}

TEST_F(LoginFlowTest, TheLoginWindowSendsTheDigestOfTheTypedPasswordAndNeverThePassword)
{
    startAuthServer(R"({"servers": [{"name": "Alpha", "host": "127.0.0.1", "port": 20011}]})");
    startGame(); // no settings file: the first start of a new player

    // The greeting without a stored account opens the login window, its user name box focused.
    ASSERT_TRUE(waitForScreen(
        [](const X11Display::Image& image) { return countPixels(image, layout::kLoginUserNameBox, isBright) > 3000; },
        "login-window"))
        << game->output();
    typeText("tanker");
    pressKey("Tab");
    typeText("secret1");
    click(layout::kLoginButton.x, layout::kLoginButton.y);

    const std::vector<RecordedPacket> logins = auth->waitForPackets(1, kStepTimeoutMs);
    ASSERT_EQ(logins.size(), 1u) << game->output();
    EXPECT_EQ(logins[0].bytes, loginBytes("tanker", kSecret1Digest));
    ASSERT_TRUE(
        waitForScreen([](const X11Display::Image& image) { return serverListShowsRows(image, 1); }, "server-list"))
        << game->output();
    for (const RecordedPacket& packet : auth->packets())
        EXPECT_FALSE(contains(packet.bytes, "secret1")) << "the password itself never leaves the game";
    EXPECT_FALSE(game->outputContains("secret1")) << "nor reaches the log";
    const std::string settings = readWholeFile(dir.file("client.ini"));
    EXPECT_NE(settings.find("username=tanker\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("password=\r\n"), std::string::npos) << "without \"Auto login\" no digest is kept";
    EXPECT_EQ(settings.find("secret1"), std::string::npos);
}
