/*
 * Answers questions about captured match screens by sorting pixels into kinds by colour, then
 * counting them or averaging their positions over the HUD regions. tagBlob gives the count and
 * centre of a kind's pixels, which the tag, caption and winner checks compare with fixed
 * thresholds. The horizon is found by walking columns down to the first ground pixel, and its
 * median over five columns drives the camera checks. Scene comparisons take two captures and give
 * the share of sampled points or region pixels whose colour changed. Every function here reads
 * only the images it is given and keeps no state between calls.
 */
#include "MatchScreen.h"

#include "ScreenLayout.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace
{
bool isWhite(const uint8_t* c)
{
    // All three channels must exceed 230, so darker edge pixels around white letters are not
    // counted as white.
    return c[0] > 230 && c[1] > 230 && c[2] > 230;
}

// Sky, clouds, tanks and name tags are not ground; grass and earth have more red or green
// than blue.
bool isGround(const uint8_t* c)
{
    return !isPureRed(c) && !isPureBlue(c) && (c[1] > c[2] + 10 || c[0] > c[2] + 10);
}

// Pairs the letter that chatLineColours writes with the pixel test that picks out that kind of
// text.
struct Kind
{
    char letter;
    bool (*test)(const uint8_t*);
};
const Kind kChatKinds[] = {{'W', isWhite}, {'R', isPureRed}, {'B', isPureBlue}};
// Fewer pixels than this of a kind in a line are the edges of another kind's letters.
constexpr int kLetterPixels = 6;

// The kinds of text in one line of the chat area, ordered by where each starts.
std::string lineColours(const X11Display::Image& image, int top, int bottom)
{
    std::vector<std::pair<int, char>> starts;
    for (const Kind& kind : kChatKinds)
    {
        const ScreenRegion line = {layout::kChatArea.left, top, layout::kChatArea.right, bottom + 1};
        if (countPixels(image, line, kind.test) < kLetterPixels)
            continue;
        // Steps right one column at a time until the first pixel of this kind. The check above
        // found at least kLetterPixels in the line, so the loop stops inside it.
        int x = line.left;
        while (countPixels(image, {x, top, x + 1, bottom + 1}, kind.test) == 0)
            ++x;
        starts.emplace_back(x, kind.letter);
    }
    // Pairs sort by starting column. For example, white starting at x 12 and red at x 80 give
    // "WR".
    std::sort(starts.begin(), starts.end());
    std::string letters;
    for (const auto& start : starts)
        letters += start.second;
    return letters;
}

bool isText(const uint8_t* c)
{
    return isWhite(c) || isPureRed(c) || isPureBlue(c);
}

// The first row from the top where the ground shows in the column.
int groundStart(const X11Display::Image& image, int x)
{
    int y = 0;
    // A column with no ground at all gives image.height.
    while (y < image.height && !isGround(image.pixel(x, y)))
        ++y;
    return y;
}
} // namespace

bool isPureBlue(const uint8_t* c)
{
    return c[2] > 200 && c[0] < 60 && c[1] < 60;
}
bool isCaptionRed(const uint8_t* c)
{
    return c[0] > 150 && c[0] < 230 && c[1] < 40 && c[2] < 40;
}

TagBlob tagBlob(const X11Display::Image& image, const ScreenRegion& region, const PixelTest& test)
{
    TagBlob blob;
    double sumX = 0;
    double sumY = 0;
    // The loops are clipped to the image, so a region partly or wholly off screen never reads
    // outside it. It only counts fewer pixels.
    for (int y = std::max(region.top, 0); y < std::min(region.bottom, image.height); ++y)
        for (int x = std::max(region.left, 0); x < std::min(region.right, image.width); ++x)
            if (test(image.pixel(x, y)))
            {
                ++blob.count;
                sumX += x;
                sumY += y;
            }
    // With no matching pixel the centre stays at -1, -1 and nothing is divided by zero.
    if (blob.count > 0)
    {
        blob.x = sumX / blob.count;
        blob.y = sumY / blob.count;
    }
    return blob;
}

bool showsBothTags(const X11Display::Image& image)
{
    // A tag a hundred units away is a few pixels high: some fifteen pixels of its colour.
    return tagBlob(image, layout::kOpenScene, isPureRed).count >= 6 &&
           tagBlob(image, layout::kOpenScene, isPureBlue).count >= 6;
}

std::vector<std::string> chatLineColours(const X11Display::Image& image)
{
    std::vector<std::string> lines;
    for (const std::pair<int, int>& band : bands(rowsWith(image, layout::kChatArea, isText)))
        lines.push_back(lineColours(image, band.first, band.second));
    return lines;
}

int horizonRow(const X11Display::Image& image)
{
    std::vector<int> rows;
    // Five columns, 100 pixels apart, from 200 left of the middle to 200 right of it. Sorting them
    // and taking the third gives the median, so two odd columns can't move the result. For
    // example, 300, 302, 305, 600 and 720 give 305.
    for (int column = 0; column < 5; ++column)
        rows.push_back(groundStart(image, layout::kScreenWidth / 2 - 200 + column * 100));
    std::sort(rows.begin(), rows.end());
    return rows[2];
}

namespace
{
// Halfway up to the horizon the maps' skies are lit, clear or overcast; the loading screen,
// whose orange logo sits where a horizon would, is dark there.
bool litSkyAbove(const X11Display::Image& image, int horizon)
{
    int lit = 0;
    for (int column = 0; column < 5; ++column)
    {
        const uint8_t* c = image.pixel(layout::kScreenWidth / 2 - 200 + column * 100, horizon / 2);
        lit += c[0] + c[1] + c[2] > 250 ? 1 : 0;
    }
    return lit >= 3;
}
} // namespace

bool showsMapCamera(const X11Display::Image& image)
{
    const int horizon = horizonRow(image);
    // The loading screen's logo can put a horizon inside this row range, so the lit-sky check is
    // what rules it out.
    return horizon >= 230 && horizon <= 430 && litSkyAbove(image, horizon);
}

bool showsFirstPersonView(const X11Display::Image& freeCamera, const X11Display::Image& image)
{
    // A positive drop means the horizon sits lower than from the free camera. For example, 300
    // then 352 gives 52, which lies inside 45 to 120.
    const int drop = horizonRow(image) - horizonRow(freeCamera);
    return drop >= 45 && drop <= 120;
}

bool showsSpectatorCaption(const X11Display::Image& image)
{
    const ScreenRegion caption = layout::kCaptionArea;
    const TagBlob name = tagBlob(image, caption, isCaptionRed);
    const TagBlob counts = tagBlob(image, caption, isWhite);
    // The red name's centre must lie above the white lines' centre, as the caption puts the name
    // first.
    return name.count >= 20 && counts.count >= 20 && name.y < counts.y;
}

bool showsWinnerAhead(const X11Display::Image& image)
{
    const TagBlob tag = tagBlob(image, layout::kAboveScoreTable, isPureRed);
    // At least 200 red pixels, centred within 140 columns of the middle, and not one blue pixel.
    return tag.count >= 200 && std::abs(tag.x - layout::kScreenWidth / 2) < 140 &&
           tagBlob(image, layout::kAboveScoreTable, isPureBlue).count == 0;
}

namespace
{
// One row high and 355 columns wide, so more than 300 black pixels there is the box's upper edge
// line.
constexpr ScreenRegion kChatBoxTop = {10, layout::kScreenHeight - 25, 365, layout::kScreenHeight - 24};
constexpr ScreenRegion kChatBoxCursor = {7, layout::kScreenHeight - 12, 20, layout::kScreenHeight - 6};

bool isBlack(const uint8_t* rgb)
{
    return rgb[0] < 40 && rgb[1] < 40 && rgb[2] < 40;
}
} // namespace

bool showsChatCursor(const X11Display::Image& image)
{
    return countPixels(image, kChatBoxCursor, isBright) >= 4;
}

bool showsChatBox(const X11Display::Image& image)
{
    return countPixels(image, kChatBoxTop, isBlack) > 300 || showsChatCursor(image);
}

double sceneChange(const X11Display::Image& before, const X11Display::Image& after)
{
    const ScreenRegion area = layout::kOpenScene;
    int changed = 0;
    int samples = 0;
    // The grid starts 10 pixels in and steps by 20. A point counts as changed when any one channel
    // moves by more than 30.
    for (int y = area.top + 10; y < area.bottom; y += 20)
        for (int x = area.left + 10; x < area.right; x += 20, ++samples)
        {
            const uint8_t* a = before.pixel(x, y);
            const uint8_t* b = after.pixel(x, y);
            const bool differs = std::abs(a[0] - b[0]) > 30 || std::abs(a[1] - b[1]) > 30 || std::abs(a[2] - b[2]) > 30;
            changed += differs ? 1 : 0;
        }
    return samples ? static_cast<double>(changed) / samples : 0.0;
}

double regionChange(const X11Display::Image& before, const X11Display::Image& after, const ScreenRegion& region)
{
    int changed = 0;
    int pixels = 0;
    // Reads stop at the smaller of the two images, so captures of different window sizes can still
    // be compared.
    const int width = std::min(before.width, after.width);
    const int height = std::min(before.height, after.height);
    for (int y = std::max(region.top, 0); y < std::min(region.bottom, height); ++y)
        for (int x = std::max(region.left, 0); x < std::min(region.right, width); ++x, ++pixels)
        {
            const uint8_t* a = before.pixel(x, y);
            const uint8_t* b = after.pixel(x, y);
            // Here it is the sum of the three channel differences that must exceed 45, not a
            // single channel.
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 45 ? 1 : 0;
        }
    return pixels ? static_cast<double>(changed) / pixels : 0.0;
}

double horizonShift(const X11Display::Image& before, const X11Display::Image& after)
{
    const ScreenRegion area = layout::kOpenScene;
    double total = 0;
    int columns = 0;
    for (int x = area.left + 10; x < area.right; x += 20, ++columns)
        total += std::abs(groundStart(before, x) - groundStart(after, x));
    return columns ? total / columns : 0.0;
}
