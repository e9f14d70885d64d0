#pragma once

#include <functional>
#include <string>
#include <vector>

namespace irr
{
class IrrlichtDevice;
}

namespace mediagen
{

// Straight (not premultiplied) colour, every channel 0..1.
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

Color rgb(int r, int g, int b, int a = 255);
Color mix(const Color& from, const Color& to, float t);
Color withAlpha(Color color, float alpha);
Color scaled(Color color, float factor); // RGB times factor, alpha kept

// Deterministic noise in 0..1. A period > 0 makes it tile every `period` lattice cells,
// which is how every repeating texture stays seamless.
float valueNoise(float x, float y, unsigned seed, int period = 0);
float fbm(float x, float y, unsigned seed, int octaves, int period = 0);
// Hash of integers to 0..1 (scatter positions, per-cell variation).
float hash01(int x, int y, unsigned seed);

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

// An RGBA float image with the drawing operations the texture recipes need. Coordinates
// are in pixels with (0,0) the top-left corner of the top-left pixel; shapes are
// antialiased by coverage and composited "source over".
class Canvas
{
public:
    Canvas(int width, int height, Color fill = Color{0, 0, 0, 0});

    int width() const { return w; }
    int height() const { return h; }
    Color& at(int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; }
    const Color& at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    const Color& wrapped(int x, int y) const;

    void fill(Color color);
    void blend(int x, int y, Color color, float coverage = 1.0f);
    void fillRect(float x0, float y0, float x1, float y1, Color color);
    void verticalGradient(float x0, float y0, float x1, float y1, Color top, Color bottom);
    void fillRoundedRect(float x0, float y0, float x1, float y1, float radius, Color color);
    void gradientRoundedRect(float x0, float y0, float x1, float y1, float radius, Color top, Color bottom);
    void strokeRoundedRect(float x0, float y0, float x1, float y1, float radius, float lineWidth, Color color);
    void fillCircle(float cx, float cy, float radius, Color color);
    void fillRing(float cx, float cy, float innerRadius, float outerRadius, Color color);
    void radialGlow(float cx, float cy, float radius, Color color, float exponent = 2.0f);
    void line(float x0, float y0, float x1, float y1, float lineWidth, Color color);
    void fillPolygon(const std::vector<Point>& points, Color color);
    void strokePolygon(const std::vector<Point>& points, float lineWidth, Color color);

    // Draws `source` with its top-left at (x, y), "source over", optionally tinted.
    void draw(const Canvas& source, int x, int y, Color tint = Color{1, 1, 1, 1});
    // Box blur (three passes approximate a Gaussian); wraps when `tile` is set.
    void blur(int radius, bool tile = false);
    // Lightens the top/left and darkens the bottom/right band of `depth` pixels inside the
    // rectangle: the raised-panel look of buttons and frames.
    void bevel(int x0, int y0, int x1, int y1, int depth, float strength);
    // Drop shadow of the current alpha, offset and blurred, placed under the content.
    void addShadow(int dx, int dy, int blurRadius, float opacity);
    // Multiplies RGB by a noise grain of the given amplitude (fixed seed).
    void grain(float amplitude, unsigned seed, float cellSize = 1.0f, bool tile = false);

    // Tangent-space normal map (Sobel of the red channel as height), wrapping at the edges.
    Canvas heightToNormalMap(float strength) const;
    Canvas rotated180() const;

    // Writes PNG/JPG/BMP by the file extension through the engine's writers; creates the
    // folder first. Throws std::runtime_error when the engine refuses.
    void write(irr::IrrlichtDevice* device, const std::string& path, int jpegQuality = 88) const;

private:
    // Coverage of a pixel by a shape given as a signed distance (negative inside).
    static float coverageFromDistance(float distance)
    {
        return distance <= -0.5f ? 1.0f : (distance >= 0.5f ? 0.0f : 0.5f - distance);
    }
    // Blends colourAt(x, y) over every pixel of the box, weighted by the coverage the
    // signed distance gives (sampled at pixel centres).
    void shade(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& signedDistance,
               const std::function<Color(float, float)>& colourAt);

    int w;
    int h;
    std::vector<Color> pixels;
};

} // namespace mediagen
