/*
 * Answers questions about a captured screen: counts, row lists and masks of pixels that pass a
 * colour test within a region, colour classes over red-green-blue bytes, a coarse grid comparison
 * with a picture file, and a PNG writer. Every region is first clipped to the image, so a region
 * partly or wholly off-screen gives fewer or no pixels instead of reads outside the image.
 * rowsWith feeds bands, which groups consecutive rows into lines of text or symbols. matchPicture
 * and savePng each create and drop their own null engine device for loading or writing images.
 */
#include "ScreenProbe.h"

#include "support/NullDeviceFixture.h"

#include <algorithm>
#include <cstdlib>

namespace
{
ScreenRegion clipped(const X11Display::Image& image, const ScreenRegion& region)
{
    // Only clamps: a region lying wholly outside stays empty or inverted, and loops over it run
    // zero times. For example {-10, 700, 50, 800} on a 1280 x 720 image becomes {0, 700, 50, 720}.
    return {std::max(region.left, 0), std::max(region.top, 0), std::min(region.right, image.width),
            std::min(region.bottom, image.height)};
}
} // namespace

int countPixels(const X11Display::Image& image, const ScreenRegion& region, const PixelTest& test)
{
    const ScreenRegion area = clipped(image, region);
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

std::vector<int> rowsWith(const X11Display::Image& image, const ScreenRegion& region, const PixelTest& test)
{
    std::vector<int> rows;
    const ScreenRegion area = clipped(image, region);
    for (int y = area.top; y < area.bottom; ++y)
        if (countPixels(image, {area.left, y, area.right, y + 1}, test) > 0)
            rows.push_back(y);
    return rows;
}

std::vector<std::pair<int, int>> bands(const std::vector<int>& rows)
{
    std::vector<std::pair<int, int>> result;
    for (int row : rows)
    {
        // A run grows only when the row directly follows its last row, so the rows must ascend, as
        // rowsWith gives them: rows 5, 6, 7, 10 give [5, 7] and [10, 10].
        if (!result.empty() && row == result.back().second + 1)
            result.back().second = row;
        else
            result.emplace_back(row, row);
    }
    return result;
}

bool isPureGreen(const uint8_t* c)
{
    // Bytes are indexed 0 red, 1 green, 2 blue, the order the capture keeps.
    return c[1] > 180 && c[0] < 90 && c[2] < 90;
}
bool isPureRed(const uint8_t* c)
{
    return c[0] > 200 && c[1] < 60 && c[2] < 60;
}
bool isOrange(const uint8_t* c)
{
    return c[0] > 200 && c[1] > 100 && c[1] < 170 && c[2] < 60;
}
bool isYellow(const uint8_t* c)
{
    return c[0] > 180 && c[1] > 180 && c[2] < 90;
}
bool isBright(const uint8_t* c)
{
    return c[0] > 170 && c[1] > 170 && c[2] > 170;
}
bool isDark(const uint8_t* c)
{
    return c[0] < 70 && c[1] < 70 && c[2] < 70;
}
bool isErrorRed(const uint8_t* c)
{
    return c[0] > 170 && c[0] < 230 && c[1] > 30 && c[1] < 80 && c[2] > 30 && c[2] < 80;
}

double matchPicture(const X11Display::Image& image, const std::string& picturePath)
{
    irr::IrrlichtDevice* device = createNullDevice();
    irr::video::IImage* picture = device->getVideoDriver()->createImageFromFile(picturePath.c_str());
    int matches = 0;
    int samples = 0;
    // Samples only the inner grid points (gx 1..15, gy 1..9, 135 in all) at the same fractions of
    // both images, so the picture is compared as if stretched over the screen. A picture that
    // fails to load, or an empty capture, leaves samples at zero and gives 0.0.
    for (int gy = 1; picture && image.width > 0 && gy < 10; ++gy)
        for (int gx = 1; gx < 16; ++gx, ++samples)
        {
            const irr::core::dimension2du size = picture->getDimension();
            const irr::video::SColor expected = picture->getPixel(gx * size.Width / 16, gy * size.Height / 10);
            const uint8_t* seen = image.pixel(gx * image.width / 16, gy * image.height / 10);
            // A point matches when every channel lies within 39 of the picture's.
            const bool close = std::abs(int(seen[0]) - int(expected.getRed())) < 40 &&
                               std::abs(int(seen[1]) - int(expected.getGreen())) < 40 &&
                               std::abs(int(seen[2]) - int(expected.getBlue())) < 40;
            matches += close ? 1 : 0;
        }
    if (picture)
        picture->drop();
    device->drop();
    return samples ? static_cast<double>(matches) / samples : 0.0;
}

std::vector<bool> mask(const X11Display::Image& image, const ScreenRegion& region, const PixelTest& test)
{
    std::vector<bool> result;
    const ScreenRegion area = clipped(image, region);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            result.push_back(test(image.pixel(x, y)));
    return result;
}

bool sameInk(const std::vector<bool>& a, const std::vector<bool>& b)
{
    if (a.size() != b.size())
        return false;
    size_t differing = 0;
    size_t ink = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        differing += a[i] != b[i] ? 1 : 0;
        ink += a[i] ? 1 : 0;
    }
    // The allowance counts only a's ink: 200 ink pixels allow 10 differing, and below 60 the floor
    // of 3 holds.
    return differing <= std::max<size_t>(3, ink / 20);
}

bool savePng(const X11Display::Image& image, const std::string& path)
{
    // An empty image fails before any device is created.
    if (image.width <= 0 || image.height <= 0)
        return false;
    irr::IrrlichtDevice* device = createNullDevice();
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    // The engine's 24-bit format keeps red, green, blue in memory order, as captured.
    std::vector<uint8_t> rgb(image.rgb);
    irr::video::IImage* picture = driver->createImageFromData(
        irr::video::ECF_R8G8B8,
        irr::core::dimension2du(static_cast<irr::u32>(image.width), static_cast<irr::u32>(image.height)), rgb.data(),
        false, false);
    const bool written = picture && driver->writeImageToFile(picture, path.c_str());
    if (picture)
        picture->drop();
    device->drop();
    return written;
}
