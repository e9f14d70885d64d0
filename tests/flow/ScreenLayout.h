#pragma once

#include "ScreenProbe.h"

// Where the menus put what a test clicks and looks at, on the test display's 1280 x 720
// screen. The menu windows are centred; their children are placed relative to the window's
// upper-left corner, and their bottom buttons straddle the lower edge of the client area
// (the window less the skin's 21-pixel title bar and 3-pixel frame).
namespace layout
{
struct Point
{
    int x;
    int y;
};

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kTitleBarHeight = 21;
constexpr int kFrameWidth = 3;

struct CentredWindow
{
    int width;
    int height;
    constexpr int left() const { return kScreenWidth / 2 - width / 2; }
    constexpr int top() const { return kScreenHeight / 2 - height / 2; }
    constexpr int clientWidth() const { return width - kFrameWidth; }
    constexpr int clientHeight() const { return height - kTitleBarHeight; }
    constexpr Point at(int x, int y) const { return {left() + x, top() + y}; }
    // The middle of a bottom button that spans x from..to of the window.
    constexpr Point bottomButton(int from, int to) const { return at((from + to) / 2, clientHeight()); }
    constexpr ScreenRegion region(int x0, int y0, int x1, int y1) const
    {
        return {left() + x0, top() + y0, left() + x1, top() + y1};
    }
};

// Start menu: three image buttons 48 pixels above the bottom.
constexpr Point kPlay = {kScreenWidth / 4, kScreenHeight - 48};
constexpr ScreenRegion kPlayButton = {kPlay.x - 48, kScreenHeight - 72, kPlay.x + 48, kScreenHeight - 24};
// A place over the background only, for the pointer while a picture is taken.
constexpr Point kRestingPointer = {kScreenWidth - 20, kScreenHeight / 2};

// Login and register windows (460 x 400): labelled boxes 200 pixels wide from x = 100.
constexpr CentredWindow kLoginWindow = {460, 400};
constexpr Point kLoginUserName = kLoginWindow.at(200, 90);
constexpr Point kLoginPassword = kLoginWindow.at(200, 130);
constexpr Point kLoginButton = kLoginWindow.bottomButton(10, 110);
constexpr Point kShowRegisterButton =
    kLoginWindow.bottomButton(kLoginWindow.clientWidth() - 110, kLoginWindow.clientWidth() - 10);

constexpr CentredWindow kRegisterWindow = {460, 400};
constexpr Point kRegisterUserName = kRegisterWindow.at(200, 90);
constexpr Point kRegisterButton =
    kRegisterWindow.bottomButton(kRegisterWindow.clientWidth() - 130, kRegisterWindow.clientWidth() - 10);
constexpr Point kBackToLoginButton = kRegisterWindow.bottomButton(10, 110);
constexpr ScreenRegion kRegisterError = kRegisterWindow.region(100, 30, kRegisterWindow.clientWidth() - 10, 70);
constexpr ScreenRegion kLoginUserNameBox = kLoginWindow.region(101, 81, 299, 99);
constexpr ScreenRegion kLoginPasswordBox = kLoginWindow.region(101, 121, 299, 139);

// Server list (700 x 400): a table at (5, 30) with a 20-pixel header and 18-pixel rows
// (the skin's font, the HUD's 14-pixel Lucida, and 2 pixels above and below), the state
// symbol in a 25-pixel first column, the name in the second.
constexpr CentredWindow kServerList = {700, 400};
constexpr int kTableTop = kServerList.top() + 30;
constexpr int kRowHeight = 18;
constexpr int kFirstRowTop = kTableTop + kRowHeight + 2;
constexpr Point kAddServerButton = kServerList.bottomButton(10, 110);
constexpr Point kRefreshButton =
    kServerList.bottomButton(kServerList.clientWidth() - 250, kServerList.clientWidth() - 150);
constexpr Point kConnectButton =
    kServerList.bottomButton(kServerList.clientWidth() - 110, kServerList.clientWidth() - 10);

constexpr Point row(int index)
{
    return {kServerList.left() + 200, kFirstRowTop + index * kRowHeight + kRowHeight / 2};
}
constexpr ScreenRegion symbolCell(int index)
{
    return {kServerList.left() + 5, kFirstRowTop + index * kRowHeight, kServerList.left() + 30,
            kFirstRowTop + (index + 1) * kRowHeight};
}
constexpr ScreenRegion nameCell(int index)
{
    return {kServerList.left() + 30, kFirstRowTop + index * kRowHeight, kServerList.left() + 310,
            kFirstRowTop + (index + 1) * kRowHeight};
}

// Add-server window (300 x 190): name and host boxes, Add at the lower left.
constexpr CentredWindow kAddServerWindow = {300, 190};
constexpr Point kAddServerName = kAddServerWindow.at(140, 60);
constexpr Point kAddServerHost = kAddServerWindow.at(140, 120);
constexpr Point kAddButton = kAddServerWindow.bottomButton(15, 115);
constexpr ScreenRegion kAddServerNameBox = kAddServerWindow.region(16, 51, 266, 69);

// Loading menu: Cancel in the middle of the screen.
constexpr Point kCancelLoading = {kScreenWidth / 2, kScreenHeight / 2};
constexpr ScreenRegion kCancelButton = {kScreenWidth / 2 - 100, kScreenHeight / 2 - 15, kScreenWidth / 2 + 100,
                                        kScreenHeight / 2 + 15};

// The disconnect notice: 230 x 40 in the middle of the screen.
constexpr ScreenRegion kNotice = {kScreenWidth / 2 - 115, kScreenHeight / 2 - 20, kScreenWidth / 2 + 115,
                                  kScreenHeight / 2 + 20};

// The match HUD: the chat area at the lower left (370 x 135, 5 pixels from the edges), the
// spectator caption under the middle (150 x 70, 75 pixels above the bottom).
constexpr ScreenRegion kChatArea = {5, kScreenHeight - 140, 375, kScreenHeight - 5};
constexpr ScreenRegion kCaptionArea = {kScreenWidth / 2 - 75, kScreenHeight - 75, kScreenWidth / 2 + 75,
                                       kScreenHeight - 5};
// The scene where no HUD element lies over it: right of the chat area, left of the bars and
// the minimap, above the caption. (The kill feed at the upper right stays empty here.)
constexpr ScreenRegion kOpenScene = {380, 0, kScreenWidth - 260, kScreenHeight - 120};
// The open scene above the score table's panel (700 x 420 in the middle of the screen).
constexpr ScreenRegion kAboveScoreTable = {380, 0, kScreenWidth - 260, kScreenHeight / 2 - 212};
} // namespace layout
