#pragma once

#include "ScreenProbe.h"

#include "support/GameProcess.h"
#include "support/PeerServer.h"
#include "support/TempDir.h"
#include "support/X11Display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The real game executable in its own folder and window, an authentication peer on the
// fixed port the game looks for, and the means to look at the screen and give input.
// Waits poll for a condition with generous limits: a loaded machine with sanitizers may
// take many seconds for what takes a fraction of one elsewhere.
class StartFlowFixture : public ::testing::Test
{
protected:
    static constexpr int kStartTimeoutMs = 90000;
    static constexpr int kStepTimeoutMs = 45000;

    void SetUp() override;
    void TearDown() override;
    // The media tree the game's folder gets in SetUp; a match needs the maps inside it.
    virtual void provideMedia();

    // client.ini with the account and the sections given (INI text); every other setting
    // takes its default.
    void storeCredentials(const std::string& userName, const std::string& digest, const std::string& moreSections = "");
    void startAuthServer(const std::string& script);
    // Starts the game, waits for its window and gives it the keyboard focus.
    void startGame();
    // The same without giving it the focus: the window must take it itself.
    void startGameWithoutFocus();

    X11Display::Image capture() { return display.captureScreen(); }
    // Captures until the picture passes the test; the last capture is returned either way,
    // and saved for the reader of a failure.
    bool waitForScreen(const std::function<bool(const X11Display::Image&)>& shows, const std::string& name,
                       X11Display::Image* last = nullptr);
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kStepTimeoutMs);
    // BRAKMOR_UPDATE_SCREENSHOTS=1: pictures for the documentation are written to
    // docs/screenshots/ as well.
    static bool updatingDocs();
    // The picture under the build folder's flow-screens/, named after the test.
    void keepScreen(const X11Display::Image& image, const std::string& name) const;
    void click(int x, int y);
    void typeText(const std::string& text);
    void pressKey(const std::string& name);
    // The pointer over the background, where it raises no tooltip and no hover image.
    void restPointer();
    // Adds a server row by hand through the server list's add window ("host:port"); the
    // caller waits for what the new row brings.
    void addServerByHand(const std::string& name, const std::string& address);

    // The start menu's Play button is up (the white caption on its image). The load
    // screens look much like the start menu's background, but have no such button.
    static bool showsStartMenu(const X11Display::Image& image);
    // The loading menu: the load screen's picture with the Cancel button, and no Play.
    static bool showsLoadingMenu(const X11Display::Image& image);
    // The first `count` rows of the server list each show a name.
    static bool serverListShowsRows(const X11Display::Image& image, int count);
    static bool rowSymbolIs(const X11Display::Image& image, int row, const PixelTest& colour);
    // Everything one peer received of a type, in order.
    static std::vector<RecordedPacket> ofType(const PeerServer& peer, uint16_t type);
    // A login message as the client must send it: header, then each text NUL-padded
    // to its field's width.
    static std::vector<uint8_t> loginBytes(const std::string& userName, const std::string& digest);

    TempDir dir;
    X11Display display;
    std::unique_ptr<PeerServer> auth;
    std::unique_ptr<GameProcess> game;
    unsigned long window = 0;
};
