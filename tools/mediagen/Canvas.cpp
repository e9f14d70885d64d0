/*
 * Implements a float RGBA raster and the procedural helpers the texture recipes draw with. Each
 * shape method builds a signed-distance lambda and a colour lambda and hands both to shade, which
 * samples pixel centres in a padded box, turns distance into coverage and composites through
 * blend, so shapes clip to the canvas and antialias the same way. Noise comes from an integer hash
 * fed into smoothed value noise and its octave sum fbm, with an optional lattice period for
 * seamless tiles. blur, bevel, addShadow and grain change pixels in place, heightToNormalMap and
 * rotated180 return new canvases, and write encodes the result to a file.
 */
#include "Canvas.h"

#include "ImageBytes.h"

#include <irrlicht.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace mediagen
{

namespace
{

float clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Mixes both coordinates and the seed into one word, then scrambles it with alternating xor-shifts
// and multiplies so neighbouring cells get unrelated values.
uint32_t hashInts(int x, int y, unsigned seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Floor modulo that stays in 0..period-1 for negative input: wrapIndex(-1, 4) gives -1 % 4 = -1,
// then -1 + 4 = 3. A period of zero or less means no wrapping and returns v as is.
int wrapIndex(int v, int period)
{
    if (period <= 0)
        return v;
    int m = v % period;
    return m < 0 ? m + period : m;
}

// Smoothstep: 0 and 1 map to themselves with zero slope, so interpolated noise has no visible
// creases at cell borders.
float smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Distance from point P to segment AB: t is the projection of P onto AB clamped to 0..1, so beyond
// either end the distance is to that endpoint, which gives lines round caps. A zero-length segment
// measures to A.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    float dx = bx - ax, dy = by - ay;
    float lengthSq = dx * dx + dy * dy;
    float t = lengthSq > 0.0f ? clamp01(((px - ax) * dx + (py - ay) * dy) / lengthSq) : 0.0f;
    float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Signed distance to an axis-aligned box with rounded corners: the box is shrunk by radius,
// measured, then radius is subtracted. Example rect 0..10 square, radius 0, point (5,5): qx = qy =
// 0 - 5 = -5, the outside part is 0, so the result is min(-5, 0) = -5, five pixels inside.
float roundedRectDistance(float px, float py, float x0, float y0, float x1, float y1, float radius)
{
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    float qx = std::fabs(px - cx) - ((x1 - x0) * 0.5f - radius);
    float qy = std::fabs(py - cy) - ((y1 - y0) * 0.5f - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Signed distance to a closed polygon: edge distance, negative inside (even-odd rule).
float polygonDistance(const std::vector<Point>& points, float px, float py)
{
    float best = 1e9f;
    bool inside = false;
    // j trails i by one and starts at the last vertex, so the closing edge from the last point
    // back to the first is included.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const Point& a = points[i];
        const Point& b = points[j];
        best = std::min(best, segmentDistance(px, py, a.x, a.y, b.x, b.y));
        // Crossing test for a ray to the left along the row; the division runs only when the y
        // test says the edge straddles py, so b.y - a.y is never zero there.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

} // namespace

// Channels are divided by 255 without clamping, so values outside 0..255 give colours outside
// 0..1.
Color rgb(int r, int g, int b, int a)
{
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Linear per channel including alpha; t is not clamped, so callers pass 0..1 for a blend between
// the two colours.
Color mix(const Color& from, const Color& to, float t)
{
    return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t};
}

Color withAlpha(Color color, float alpha)
{
    color.a = alpha;
    return color;
}

Color scaled(Color color, float factor)
{
    return Color{clamp01(color.r * factor), clamp01(color.g * factor), clamp01(color.b * factor), color.a};
}

// Keeps the low 24 bits and divides by 0xFFFFFF, so the result covers 0..1 with both ends
// reachable.
float hash01(int x, int y, unsigned seed)
{
    return (hashInts(x, y, seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Bilinear blend of the four lattice hashes around (x, y), eased by smooth. Lattice indices are
// wrapped by period, so cell period samples the same hash as cell 0 and the pattern repeats every
// period units.
float valueNoise(float x, float y, unsigned seed, int period)
{
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float tx = smooth(x - xi), ty = smooth(y - yi);
    int x0 = wrapIndex(xi, period), x1 = wrapIndex(xi + 1, period);
    int y0 = wrapIndex(yi, period), y1 = wrapIndex(yi + 1, period);
    float top = hash01(x0, y0, seed) + (hash01(x1, y0, seed) - hash01(x0, y0, seed)) * tx;
    float bottom = hash01(x0, y1, seed) + (hash01(x1, y1, seed) - hash01(x0, y1, seed)) * tx;
    return top + (bottom - top) * ty;
}

// Sums octaves of doubling frequency and halving amplitude, divided by the total amplitude to stay
// in 0..1: three octaves weigh 1, 0.5 and 0.25 and are divided by 1.75. Each octave gets its own
// seed offset by 101.
float fbm(float x, float y, unsigned seed, int octaves, int period)
{
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave)
    {
        sum += valueNoise(x, y, seed + octave * 101u, period) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
        // Frequency doubles, so the period in lattice cells doubles too and every octave still
        // repeats at the same distance in input units.
        period = period > 0 ? period * 2 : 0;
    }
    return sum / total;
}

// The pixel count is computed in size_t; rows are stored top to bottom, row-major, as at() indexes
// them.
Canvas::Canvas(int width, int height, Color fillColor)
    : w(width), h(height), pixels(static_cast<size_t>(width) * height, fillColor)
{
}

const Color& Canvas::wrapped(int x, int y) const
{
    return at(wrapIndex(x, w), wrapIndex(y, h));
}

void Canvas::fill(Color color)
{
    std::fill(pixels.begin(), pixels.end(), color);
}

// Straight-alpha "source over". Example: an opaque red pixel under white at alpha 0.5, coverage 1:
// sa = 0.5, outA = 0.5 + 1 * 0.5 = 1, keep = 0.5, r = (0.5 + 0.5) / 1 = 1, g = (0.5 + 0) / 1 =
// 0.5.
void Canvas::blend(int x, int y, Color c, float coverage)
{
    // Out-of-canvas writes are dropped silently, which is what lets shapes and draw run off the
    // edges.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    float sa = clamp01(c.a * coverage);
    if (sa <= 0.0f)
        return;
    Color& d = at(x, y);
    float outA = sa + d.a * (1.0f - sa);
    // Reached only when the destination is fully transparent and sa is zero, which the check above
    // already rules out; kept so the divisions below never divide by zero.
    if (outA <= 0.0f)
    {
        d = Color{0, 0, 0, 0};
        return;
    }
    float keep = d.a * (1.0f - sa);
    d.r = (c.r * sa + d.r * keep) / outA;
    d.g = (c.g * sa + d.g * keep) / outA;
    d.b = (c.b * sa + d.b * keep) / outA;
    d.a = outA;
}

void Canvas::shade(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& signedDistance,
                   const std::function<Color(float, float)>& colourAt)
{
    // The box is widened by one pixel on each side because coverage is still positive up to half a
    // pixel outside the shape, then clamped to the canvas so every loop index is valid for at().
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
        iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(w - 1, static_cast<int>(std::ceil(x1)) + 1),
        iy1 = std::min(h - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
    {
        for (int x = ix0; x <= ix1; ++x)
        {
            float px = x + 0.5f, py = y + 0.5f;
            float coverage = coverageFromDistance(signedDistance(px, py));
            if (coverage > 0.0f)
                blend(x, y, colourAt(px, py), coverage);
        }
    }
}

void Canvas::fillRect(float x0, float y0, float x1, float y1, Color color)
{
    fillRoundedRect(x0, y0, x1, y1, 0.0f, color);
}

void Canvas::verticalGradient(float x0, float y0, float x1, float y1, Color top, Color bottom)
{
    gradientRoundedRect(x0, y0, x1, y1, 0.0f, top, bottom);
}

void Canvas::fillRoundedRect(float x0, float y0, float x1, float y1, float radius, Color color)
{
    gradientRoundedRect(x0, y0, x1, y1, radius, color, color);
}

// span is at least 1 so a zero-height rectangle does not divide by zero; the clamp gives the
// padding rows above y0 the top colour and those below y1 the bottom colour.
void Canvas::gradientRoundedRect(float x0, float y0, float x1, float y1, float radius, Color top, Color bottom)
{
    float span = std::max(1.0f, y1 - y0);
    shade(
        x0, y0, x1, y1, [=](float px, float py) { return roundedRectDistance(px, py, x0, y0, x1, y1, radius); },
        [=](float, float py) { return mix(top, bottom, clamp01((py - y0) / span)); });
}

void Canvas::strokeRoundedRect(float x0, float y0, float x1, float y1, float radius, float lineWidth, Color color)
{
    float half = lineWidth * 0.5f;
    shade(
        x0, y0, x1, y1,
        [=](float px, float py) {
            // Folds the distance into a band of lineWidth lying just inside the outline: with
            // lineWidth 2, d = -1 gives -1 (centre of the stroke) and both d = 0 and d = -2 give 0
            // (its edges).
            return std::fabs(roundedRectDistance(px, py, x0, y0, x1, y1, radius) + half) - half;
        },
        [=](float, float) { return color; });
}

void Canvas::fillCircle(float cx, float cy, float radius, Color color)
{
    shade(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; }, [=](float, float) { return color; });
}

void Canvas::fillRing(float cx, float cy, float innerRadius, float outerRadius, Color color)
{
    shade(
        cx - outerRadius, cy - outerRadius, cx + outerRadius, cy + outerRadius,
        [=](float px, float py) {
            float d = std::hypot(px - cx, py - cy);
            // Inside the ring both terms are negative; the larger one is the distance to the
            // nearer circle.
            return std::max(d - outerRadius, innerRadius - d);
        },
        [=](float, float) { return color; });
}

// Coverage comes from the disc edge, while alpha falls from color.a at the centre to 0 at radius:
// with exponent 2, halfway out alpha is 0.25 * color.a.
void Canvas::radialGlow(float cx, float cy, float radius, Color color, float exponent)
{
    shade(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; },
        [=](float px, float py) {
            float t = clamp01(1.0f - std::hypot(px - cx, py - cy) / radius);
            return withAlpha(color, color.a * std::pow(t, exponent));
        });
}

void Canvas::line(float x0, float y0, float x1, float y1, float lineWidth, Color color)
{
    float half = lineWidth * 0.5f;
    shade(
        std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
        [=](float px, float py) { return segmentDistance(px, py, x0, y0, x1, y1) - half; },
        [=](float, float) { return color; });
}

// Fewer than three points enclose no area, and polygonDistance needs a non-empty list.
void Canvas::fillPolygon(const std::vector<Point>& points, Color color)
{
    if (points.size() < 3)
        return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point& p : points)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // points is captured by reference; it is read only while shade runs inside this call.
    shade(
        x0, y0, x1, y1, [&points](float px, float py) { return polygonDistance(points, px, py); },
        [=](float, float) { return color; });
}

// Each edge is drawn from the previous vertex to the current one, the closing edge included, and a
// disc of the stroke width fills each joint so corners are not notched.
void Canvas::strokePolygon(const std::vector<Point>& points, float lineWidth, Color color)
{
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        line(points[j].x, points[j].y, points[i].x, points[i].y, lineWidth, color);
        fillCircle(points[i].x, points[i].y, lineWidth * 0.5f, color);
    }
}

// Every source channel is multiplied by the tint before blending; pixels landing outside this
// canvas are clipped by blend.
void Canvas::draw(const Canvas& source, int x, int y, Color tint)
{
    for (int sy = 0; sy < source.h; ++sy)
    {
        for (int sx = 0; sx < source.w; ++sx)
        {
            const Color& s = source.at(sx, sy);
            blend(x + sx, y + sy, Color{s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * tint.a});
        }
    }
}

// Alpha-weighted box blur: three horizontal-plus-vertical passes, each a moving average of 2 *
// radius + 1 pixels (radius 2 weighs five pixels at 0.2 each).
void Canvas::blur(int radius, bool tile)
{
    if (radius <= 0)
        return;
    // Premultiplied while blurring, so transparent neighbours do not darken the edges.
    for (Color& c : pixels)
        c = Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    std::vector<Color> line;
    auto pass = [&](bool horizontal) {
        int length = horizontal ? w : h, lines = horizontal ? h : w;
        line.resize(length);
        // Each pass writes a row or column into the line buffer first and copies it back
        // afterwards, so pixels still being read as window inputs are not yet overwritten.
        float norm = 1.0f / (2 * radius + 1);
        for (int l = 0; l < lines; ++l)
        {
            auto px = [&](int i) -> Color& {
                // Without tiling, indices past an end clamp to the edge pixel, which repeats it
                // instead of blending in transparent black.
                int j = tile ? wrapIndex(i, length) : std::clamp(i, 0, length - 1);
                return horizontal ? at(j, l) : at(l, j);
            };
            // Sliding window: add the pixel entering, remove the one leaving.
            Color sum{0, 0, 0, 0};
            // Primes the window for i = 0, covering indices -radius..radius.
            for (int k = -radius; k <= radius; ++k)
            {
                const Color& c = px(k);
                sum = Color{sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
            }
            for (int i = 0; i < length; ++i)
            {
                line[i] = Color{sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
                const Color& in = px(i + radius + 1);
                const Color& out = px(i - radius);
                sum = Color{sum.r + in.r - out.r, sum.g + in.g - out.g, sum.b + in.b - out.b, sum.a + in.a - out.a};
            }
            for (int i = 0; i < length; ++i)
                px(i) = line[i];
        }
    };
    for (int repeat = 0; repeat < 3; ++repeat)
    {
        pass(true);
        pass(false);
    }
    // Back to straight alpha; pixels whose alpha averaged to zero become transparent black.
    for (Color& c : pixels)
        c = c.a > 0.0f ? Color{clamp01(c.r / c.a), clamp01(c.g / c.a), clamp01(c.b / c.a), c.a} : Color{0, 0, 0, 0};
}

// x1 and y1 are exclusive. light is the distance to the top or left edge, dark to the bottom or
// right; ties go to light. Example depth 4, strength 0.2: a pixel with light 1 is scaled by 1 +
// 0.2 * 0.75 = 1.15.
void Canvas::bevel(int x0, int y0, int x1, int y1, int depth, float strength)
{
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    {
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
        {
            int light = std::min(x - x0, y - y0), dark = std::min(x1 - 1 - x, y1 - 1 - y);
            float factor = 1.0f;
            if (light < depth && light <= dark)
                factor += strength * (1.0f - static_cast<float>(light) / depth);
            else if (dark < depth)
                factor -= strength * (1.0f - static_cast<float>(dark) / depth);
            at(x, y) = scaled(at(x, y), factor);
        }
    }
}

// Builds a black layer whose alpha is this canvas's alpha shifted by (dx, dy) times opacity, blurs
// it without wrapping, draws the original content over it and swaps the result in. The shadow is
// clipped to the canvas size.
void Canvas::addShadow(int dx, int dy, int blurRadius, float opacity)
{
    Canvas shadow(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x - dx >= 0 && y - dy >= 0 && x - dx < w && y - dy < h)
                shadow.at(x, y) = Color{0, 0, 0, at(x - dx, y - dy).a * opacity};
    shadow.blur(blurRadius);
    shadow.draw(*this, 0, 0);
    pixels.swap(shadow.pixels);
}

void Canvas::grain(float amplitude, unsigned seed, float cellSize, bool tile)
{
    // With tiling, the noise period is the number of cells across the width (truncated), and the
    // same period is used for y. Each pixel is scaled by a factor between 1 - amplitude and 1 +
    // amplitude, clamped by scaled.
    int period = tile ? static_cast<int>(w / cellSize) : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(x, y) = scaled(at(x, y),
                              1.0f + amplitude * (valueNoise(x / cellSize, y / cellSize, seed, period) * 2.0f - 1.0f));
}

// Sobel gradients of the red channel, read through wrapped so edge pixels use the opposite side
// and the map tiles. Slopes are scaled by strength, the normal (nx, ny, 1) is normalised and each
// component mapped from -1..1 to 0..1; a flat area gives (0.5, 0.5, 1).
Canvas Canvas::heightToNormalMap(float strength) const
{
    Canvas out(w, h);
    auto height = [this](int x, int y) { return wrapped(x, y).r; };
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            float gx = (height(x + 1, y - 1) + 2 * height(x + 1, y) + height(x + 1, y + 1)) -
                       (height(x - 1, y - 1) + 2 * height(x - 1, y) + height(x - 1, y + 1));
            float gy = (height(x - 1, y + 1) + 2 * height(x, y + 1) + height(x + 1, y + 1)) -
                       (height(x - 1, y - 1) + 2 * height(x, y - 1) + height(x + 1, y - 1));
            float nx = -gx * strength, ny = gy * strength, nz = 1.0f;
            float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            out.at(x, y) = Color{nx / length * 0.5f + 0.5f, ny / length * 0.5f + 0.5f, nz / length * 0.5f + 0.5f, 1.0f};
        }
    }
    return out;
}

Canvas Canvas::rotated180() const
{
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.at(w - 1 - x, h - 1 - y) = at(x, y);
    return out;
}

// The game decodes only PNG and JPEG bytes, whatever a file is called: a name with another
// extension (the particle and weather pictures are ".bmp") holds PNG bytes.
void Canvas::write(irr::IrrlichtDevice* device, const std::string& path, int jpegQuality) const
{
    // Lowercasing makes ".PNG" or ".JPG" count as a recognised name. The bytes are written by this
    // stream, and a failed open or write throws with the path.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool named = extension == ".png" || extension == ".jpg" || extension == ".jpeg";
    const std::string bytes = encodeImage(device, *this, named ? path : path + ".png", jpegQuality);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("the engine could not write " + path);
}

} // namespace mediagen
