/*
 * Paints the textures of the generated models into Canvas images. Each function builds one
 * fixed-size canvas from fbm noise, hashed placements and the canvas's drawing calls, and returns
 * it by value. Seeds are fixed or derived from a caller's seed, so equal arguments give the same
 * picture. Two helpers are shared: noiseFill lays a noisy blend between two colours, and leafShape
 * draws one pointed leaf with a midrib. The foliage and leaf textures start from a colour with
 * zero alpha and draw shapes on top, while the others cover every pixel first.
 */
#include "ModelTextures.h"

#include <cmath>

namespace mediagen
{

namespace
{

constexpr float kPi = 3.14159265358979f;

// Tileable noise fill between two colours.
void noiseFill(Canvas& canvas, Color dark, Color light, float cells, unsigned seed, int octaves = 4)
{
    // The width sets the noise scale: x from 0 to size gives a sample coordinate from 0 to cells,
    // e.g. 256 pixels with cells 8 gives one unit every 32 pixels. y is divided by the width too,
    // so on a canvas taller than wide the coordinate runs past cells vertically.
    int size = canvas.width();
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < size; ++x)
        {
            // cells is also passed, truncated to int, as fbm's last argument; every caller here
            // passes a whole number.
            float n = fbm(x * cells / size, y * cells / size, seed, octaves, static_cast<int>(cells));
            canvas.at(x, y) = mix(dark, light, n);
        }
}

// The outline is a lens whose half-width follows sin(t * pi) along its length, so it is widest
// halfway and pointed at base and tip. Every point is rotated by angle about (cx, cy), which is
// also the leaf's base.
void leafShape(Canvas& canvas, float cx, float cy, float length, float width, float angle, Color colour)
{
    float ca = std::cos(angle), sa = std::sin(angle);
    std::vector<Point> outline;
    // i runs 0 to 12 inclusive: 13 points from the base (t 0) to the tip (t 1) on the positive
    // side; across is 0 at both ends and equals width at t 0.5.
    for (int i = 0; i <= 12; ++i)
    {
        float t = i / 12.0f;
        float along = t * length, across = std::sin(t * kPi) * width;
        outline.push_back({cx + ca * along - sa * across, cy + sa * along + ca * across});
    }
    // The way back along the negative side runs i from 11 down to 1, leaving out the tip and base
    // already in the list, so no point repeats: 24 points in all.
    for (int i = 11; i > 0; --i)
    {
        float t = i / 12.0f;
        float along = t * length, across = -std::sin(t * kPi) * width;
        outline.push_back({cx + ca * along - sa * across, cy + sa * along + ca * across});
    }
    canvas.fillPolygon(outline, colour);
    // The midrib runs from the base to 90 % of the length in a darker shade of the leaf colour.
    canvas.line(cx, cy, cx + ca * length * 0.9f, cy + sa * length * 0.9f, 1.0f, scaled(colour, 0.75f));
}

} // namespace

// Builds a burnt-husk texture: a dark noise base, rust blended in where a second noise field
// passes 0.58, every pixel then scaled by a third soot field, then grain. The offsets added to
// seed give each field and the grain its own seed.
Canvas destroyedTexture(unsigned seed)
{
    Canvas c(256, 256);
    noiseFill(c, rgb(18, 16, 15), rgb(78, 70, 62), 8, seed, 5);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            float rust = fbm(x / 32.0f, y / 32.0f, seed + 7, 4, 8);
            if (rust > 0.58f)
                c.at(x, y) = mix(c.at(x, y), rgb(110, 52, 22), (rust - 0.58f) * 3.0f);
            float soot = fbm(x / 64.0f, y / 64.0f, seed + 11, 3, 4);
            // The soot factor runs from 0.55 (noise 0) to 1.15 (noise 1), so it can lighten as
            // well as darken.
            c.at(x, y) = scaled(c.at(x, y), 0.55f + soot * 0.6f);
        }
    c.grain(0.12f, seed + 3, 1.0f, true);
    return c;
}

Canvas projectileTexture()
{
    Canvas c(128, 128, rgb(176, 140, 62));
    c.grain(0.08f, 41, 1.0f, true);
    c.fillRect(0, 0, 128, 40, rgb(70, 74, 70)); // steel nose region (v runs against y)
    // The rows that neither rect covers keep the base colour.
    c.fillRect(0, 88, 128, 100, rgb(150, 80, 40)); // copper driving band
    return c;
}

// A laid mine must be found on grass, dirt, snow and scorch marks alike, so it wears no
// camouflage. The case's top takes the whole texture across the mine's diameter: a steel
// plate with a ring of yellow and black hazard sectors around the dark fuse plate and its
// red cap. Its side, which is most of what a turret sees of a mine some way off, takes the
// bottom rows of the texture across its width: yellow and black hazard stripes. Yellow has
// the larger share of both: it is what catches the eye.
Canvas mineTexture()
{
    const Color hazardYellow = rgb(236, 190, 24);
    const Color hazardBlack = rgb(28, 28, 26);
    Canvas c(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            c.at(x, y) = (x + y) % 18 < 12 ? hazardYellow : hazardBlack;
    c.fillCircle(64, 64, 54, rgb(118, 122, 114));
    constexpr float kSectors = 12.0f;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const float dx = x + 0.5f - 64.0f, dy = y + 0.5f - 64.0f;
            const float radius = std::sqrt(dx * dx + dy * dy);
            // Only the annulus from radius 24 to 50 gets sectors; the steel of the disc stays
            // visible between 50 and 54.
            if (radius < 24.0f || radius > 50.0f)
                continue;
            // atan2 gives -pi..pi; adding pi and dividing by 2 pi maps it to 0..1, and times 12
            // gives a sector number whose fraction is the position inside the sector, e.g. angle 0
            // gives 6.0.
            const float turn = (std::atan2(dy, dx) + kPi) / (2 * kPi) * kSectors;
            // The first 65 % of each sector is yellow and the rest black.
            c.at(x, y) = turn - std::floor(turn) < 0.65f ? hazardYellow : hazardBlack;
        }
    // The black ring closes the sectors on the inside; steel stays between it and the red cap of
    // radius 8.
    c.fillRing(64, 64, 19, 24, hazardBlack);
    c.fillCircle(64, 64, 8, rgb(176, 40, 30));
    c.grain(0.08f, 51, 1.0f, true);
    return c;
}

Canvas nightVisionTexture()
{
    Canvas c(128, 128);
    noiseFill(c, rgb(28, 32, 28), rgb(58, 66, 56), 4, 61);
    c.radialGlow(64, 64, 30, rgb(90, 255, 120), 2.0f);
    return c;
}

Canvas radarJammerTexture()
{
    Canvas c(128, 128);
    noiseFill(c, rgb(70, 78, 60), rgb(108, 116, 92), 4, 71);
    // Four red marks, each 12 px wide, start every 28 px: x from 12 to 108, rows 20 to 26.
    for (int i = 0; i < 4; ++i)
        c.fillRect(12 + i * 28, 20, 24 + i * 28, 26, rgb(220, 60, 40));
    c.fillRoundedRect(20, 70, 108, 110, 6, rgb(40, 44, 40));
    return c;
}

Canvas hangarFloorTexture()
{
    Canvas c(512, 512);
    noiseFill(c, rgb(92, 92, 88), rgb(150, 148, 140), 8, 81, 5);
    for (int i = 0; i <= 4; ++i)
    {
        c.fillRect(0, i * 128 - 1.0f, 512, i * 128 + 1.0f, rgb(60, 60, 58));
        c.fillRect(i * 128 - 1.0f, 0, i * 128 + 1.0f, 512, rgb(60, 60, 58));
    }
    for (int i = 0; i < 6; ++i) // oil stains
        c.radialGlow(60 + 80 * i % 400, 90 + 130 * i % 380, 30, rgb(40, 38, 34, 120), 1.5f);
    return c;
}

Canvas hangarWallTexture()
{
    Canvas c(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
        {
            // The corrugation is a sine with a period of 32 px along x: 512 / 32 = 16 whole
            // ridges, so it tiles horizontally.
            float ridge = 0.5f + 0.5f * std::sin(x * 2 * kPi / 32.0f);
            float dirt = fbm(x / 64.0f, y / 64.0f, 91, 4, 8);
            // ridge blends between the two greys, then dirt scales the brightness from 0.7 to 1.1.
            c.at(x, y) = scaled(mix(rgb(96, 106, 112), rgb(150, 160, 166), ridge), 0.7f + 0.4f * dirt);
        }
    c.fillRect(0, 300, 512, 316, rgb(180, 150, 40)); // painted band
    return c;
}

// Builds a metal panel in the given base colour: noise between 60 % and 100 % of it, a darker seam
// every 64 rows and four brighter rivet dots along each seam, at x 8, 72, 136 and 200.
Canvas hangarMetalTexture(float r, float g, float b)
{
    Canvas c(256, 256);
    noiseFill(c, Color{r * 0.6f, g * 0.6f, b * 0.6f, 1}, Color{r, g, b, 1}, 8, 101);
    for (int i = 0; i < 4; ++i)
    {
        c.fillRect(0, i * 64.0f, 256, i * 64 + 2.0f, scaled(Color{r, g, b, 1}, 0.5f));
        for (int k = 0; k < 4; ++k)
            c.fillCircle(8 + k * 64.0f, i * 64 + 8.0f, 2.5f, scaled(Color{r, g, b, 1}, 1.3f));
    }
    return c;
}

Canvas hazardStripeTexture()
{
    Canvas c(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            c.at(x, y) = ((x + y) / 32) % 2 ? rgb(30, 30, 30) : rgb(230, 190, 30);
    c.grain(0.1f, 111, 1.0f, true);
    return c;
}

Canvas lampTexture()
{
    Canvas c(64, 64, rgb(255, 250, 225));
    c.strokeRoundedRect(1, 1, 63, 63, 4, 4, rgb(90, 90, 90));
    return c;
}

Canvas grassTexture(unsigned seed, bool flowers)
{
    Canvas c(128, 128, Color{0.8f, 0.9f, 0.6f, 0});
    for (int i = 0; i < 40; ++i)
    {
        // Each blade is a triangle from a 5 px base on the bottom row to a tip up to 20 px to
        // either side (lean) at a row from 20 to 80. A different second argument to hash01 gives
        // each property its own value per blade.
        float x = 6 + hash01(i, 1, seed) * 116, lean = (hash01(i, 2, seed) - 0.5f) * 40;
        float top = 20 + hash01(i, 3, seed) * 60;
        Color blade = mix(rgb(150, 190, 90), rgb(230, 240, 170), hash01(i, 4, seed));
        c.fillPolygon({{x - 2.5f, 128}, {x + 2.5f, 128}, {x + lean, top}}, blade);
    }
    if (flowers)
        for (int i = 0; i < 9; ++i)
        {
            float x = 14 + hash01(i, 5, seed) * 100, y = 24 + hash01(i, 6, seed) * 40;
            // Petal colours cycle yellow, white, violet with i % 3.
            Color petal = i % 3 == 0 ? rgb(250, 240, 90) : (i % 3 == 1 ? rgb(240, 240, 250) : rgb(200, 120, 220));
            for (int p = 0; p < 5; ++p)
                c.fillCircle(x + std::cos(p * 1.256f) * 4, y + std::sin(p * 1.256f) * 4, 3.2f, petal);
            c.fillCircle(x, y, 2.2f, rgb(230, 160, 40));
        }
    return c;
}

Canvas bushTexture()
{
    Canvas c(128, 128, Color{0.5f, 0.7f, 0.4f, 0});
    for (int i = 0; i < 140; ++i)
    {
        // The square root of a uniform value spreads the leaves evenly over the disc's area
        // instead of bunching them in the middle; the disc is centred at (64, 70) and squashed to
        // 0.85 in y.
        float a = hash01(i, 1, 131) * 2 * kPi, r = std::sqrt(hash01(i, 2, 131)) * 52;
        float x = 64 + std::cos(a) * r, y = 70 + std::sin(a) * r * 0.85f;
        Color leaf = mix(rgb(120, 170, 80), rgb(220, 240, 160), hash01(i, 3, 131));
        leafShape(c, x, y, 12, 4, hash01(i, 4, 131) * 2 * kPi, leaf);
    }
    return c;
}

Canvas reedsTexture()
{
    Canvas c(64, 128, Color{0.8f, 0.8f, 0.6f, 0});
    for (int i = 0; i < 14; ++i)
    {
        float x = 4 + hash01(i, 1, 141) * 56, top = 6 + hash01(i, 2, 141) * 40;
        c.line(x, 128, x + (hash01(i, 3, 141) - 0.5f) * 10, top, 2.0f,
               mix(rgb(170, 180, 110), rgb(220, 220, 160), hash01(i, 4, 141)));
        // Every third reed, i 0, 3, 6 and so on, gets a brown seed head 16 px long at its top.
        if (i % 3 == 0)
            c.fillRoundedRect(x - 2.5f, top, x + 2.5f, top + 16, 2.5f, rgb(120, 80, 50));
    }
    return c;
}

Canvas barkTexture()
{
    Canvas c(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            // Stretched noise: long vertical furrows.
            float n = fbm(x / 16.0f, y / 64.0f, 151, 5, 16);
            // |sin(x * pi / 21)| repeats every 21 px, and the noise shifts its phase so the
            // furrows wander. 1 - |sin| cubed is near 1 only close to the sine's zeros, so the
            // furrows are thin, and there brightness drops to 0.5.
            float furrow = std::pow(1.0f - std::fabs(std::sin(x * kPi / 21.0f + n * 3.0f)), 3.0f);
            c.at(x, y) = scaled(mix(rgb(70, 54, 40), rgb(132, 112, 90), n), 1.0f - 0.5f * furrow);
        }
    return c;
}

Canvas leafTexture(int shape, Color base)
{
    Canvas c(256, 256, withAlpha(base, 0));
    unsigned seed = 161 + shape;
    // Shape 2 draws 260 short strokes; the other shapes draw 90 leaves each.
    int count = shape == 2 ? 260 : 90;
    for (int i = 0; i < count; ++i)
    {
        // The leaves spread evenly over a disc of radius 100 around the canvas centre.
        float a = hash01(i, 1, seed) * 2 * kPi, r = std::sqrt(hash01(i, 2, seed)) * 100;
        float x = 128 + std::cos(a) * r, y = 128 + std::sin(a) * r;
        Color leaf = scaled(base, 0.7f + 0.45f * hash01(i, 3, seed));
        float angle = hash01(i, 4, seed) * 2 * kPi;
        if (shape == 2)
            c.line(x, y, x + std::cos(angle) * 14, y + std::sin(angle) * 14, 1.6f, leaf);
        else if (shape == 1)
            leafShape(c, x, y, 16, 7, angle, leaf);
        else if (shape == 3)
            leafShape(c, x, y, 34, 4, kPi * 0.5f + (angle - kPi) * 0.15f, leaf);
        else if (shape == 4)
            for (int lobe = -1; lobe <= 1; ++lobe)
                leafShape(c, x, y, 18 - std::abs(lobe) * 4, 6, angle + lobe * 0.7f, leaf);
        else
            leafShape(c, x, y, 24, 10, angle, leaf);
    }
    return c;
}

Canvas rockTexture(unsigned seed, Color tint)
{
    Canvas c(256, 256);
    noiseFill(c, scaled(tint, 0.45f), tint, 8, seed, 5);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            // A pixel whose noise lies within 0.02 of 0.5 sits on a thin contour line; those lines
            // are darkened to 60 % as cracks.
            float crack = std::fabs(fbm(x / 32.0f, y / 32.0f, seed + 5, 3, 8) - 0.5f);
            if (crack < 0.02f)
                c.at(x, y) = scaled(c.at(x, y), 0.6f);
        }
    return c;
}

} // namespace mediagen
