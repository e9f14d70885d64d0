#pragma once

#include "support/X11Display.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Questions a test asks of a captured screen: how many pixels of a kind lie in a region.
struct ScreenRegion
{
    int left;
    int top;
    int right; // exclusive
    int bottom; // exclusive
};

using PixelTest = std::function<bool(const uint8_t* rgb)>;

int countPixels(const X11Display::Image& image, const ScreenRegion& region, const PixelTest& test);
// The rows (y) of the region holding at least one pixel that passes the test.
std::vector<int> rowsWith(const X11Display::Image& image, const ScreenRegion& region, const PixelTest& test);
// Runs of consecutive rows, as [first, last] pairs: one per line of symbols or text.
std::vector<std::pair<int, int>> bands(const std::vector<int>& rows);

// Colour classes the menus draw with.
bool isPureGreen(const uint8_t* rgb); // the "answered" symbol
bool isPureRed(const uint8_t* rgb); // the "unreachable" symbol
bool isOrange(const uint8_t* rgb); // "querying" and "connected"
bool isYellow(const uint8_t* rgb); // the disconnect notice's text
bool isBright(const uint8_t* rgb); // the skin's white text
bool isDark(const uint8_t* rgb); // the text typed into an edit box
bool isErrorRed(const uint8_t* rgb); // the error box behind a window's message

// The share (0..1) of a 16 x 10 grid of screen points that show the picture file's colour
// there, the picture stretched over the whole screen: which full-screen menu is up.
double matchPicture(const X11Display::Image& image, const std::string& picturePath);

// Which pixels of a region pass the test, as a mask: two regions of the same size
// showing the same text give the same mask whatever lies behind the text.
std::vector<bool> mask(const X11Display::Image& image, const ScreenRegion& region, const PixelTest& test);
// Whether two masks show the same text: a glyph's soft edge over a translucent panel may
// fall on either side of the test where the picture behind the panel differs, so up to
// one in twenty of the ink's pixels may differ (another text differs in far more).
bool sameInk(const std::vector<bool>& a, const std::vector<bool>& b);

// The picture as a PNG, written through the engine's image writer (no other tool needed).
bool savePng(const X11Display::Image& image, const std::string& path);
