// Decals (scorch marks, bullet holes, track prints) with transparent surrounds, the
// tileable water colour and its normal map, and the power-up crate's two textures.
#include "Canvas.h"
#include "EffectTextures.h"
#include "EntryHelpers.h"

#include <algorithm>
#include <cmath>

namespace mediagen
{

namespace
{

// Radians; pi is used to convert the crack angles in bulletHole.
constexpr float pi = 3.14159265f;

// Paints a 128-pixel scorch mark. Alpha falls to zero at a ragged rim and is broken up by noise.
// The variant shifts both the noise seed and the rim's shape.
Canvas scorch(int variant)
{
    const int size = 128;
    Canvas canvas(size, size);
    unsigned seed = 200u + variant;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Centres the coordinates on the middle of the texture and scales them so that a
            // distance of 1 is 60 pixels. This leaves a 4-pixel transparent border.
            float dx = (x + 0.5f - 64) / 60, dy = (y + 0.5f - 64) / 60;
            float angle = std::atan2(dy, dx);
            float ragged = 0.7f + 0.3f * valueNoise(angle * 2.5f + 10, variant * 3.0f, seed);
            // Dividing the radius by the angle-dependent ragged factor pulls the rim inward in
            // some directions, so the outline is not a circle.
            float d = std::sqrt(dx * dx + dy * dy) / ragged;
            float noise = fbm(x / 16.0f, y / 16.0f, seed, 4);
            // Alpha is fully opaque for d up to 0.6 and fades linearly to zero at d = 1. For
            // example, d = 0.8 gives (1 - 0.8) * 2.5 = 0.5 before the noise factor is applied.
            float alpha = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f) * (0.55f + 0.45f * noise);
            // Shade grows with d, so the centre is darkest. The per-channel factors below give it
            // a warm brown tint.
            float shade = 0.05f + 0.12f * noise * d;
            canvas.at(x, y) = Color{shade * 1.1f, shade * 0.9f, shade * 0.7f, alpha};
        }
    return canvas;
}

// Cracks are drawn first. The grey ring and the dark core painted afterwards cover their inner
// ends at the centre.
Canvas bulletHole(int variant)
{
    const int size = 64;
    Canvas canvas(size, size);
    unsigned seed = 300u + variant;
    int cracks = 4 + variant;
    for (int crack = 0; crack < cracks; ++crack)
    {
        // Spreads the cracks evenly around the circle, then jitters each one by a hashed offset.
        // The variant adds cracks: variant 0 draws 4, variant 3 draws 7.
        float angle = crack * 2 * pi / cracks + hash01(crack, 1, seed);
        float length = 14 + 12 * hash01(crack, 2, seed);
        canvas.line(32, 32, 32 + std::cos(angle) * length, 32 + std::sin(angle) * length, 1.3f, rgb(30, 28, 26, 200));
    }
    canvas.fillCircle(32, 32, 9 + variant, rgb(120, 116, 110, 160));
    canvas.fillCircle(32, 32, 5 + variant * 0.5f, rgb(12, 10, 10, 250));
    return canvas;
}

// One tread print, tileable along v (the decal strip repeats it along the track).
Canvas trackPrint()
{
    // Eight bars at a 16-pixel pitch, each 8 pixels tall, starting at y = 4. The last bar ends at
    // 124. The 4 pixels below it plus the 4 above the first bar make the same 8-pixel gap across
    // the wrap.
    Canvas canvas(64, 128);
    for (int bar = 0; bar < 8; ++bar)
    {
        float y = bar * 16.0f + 4;
        canvas.fillRoundedRect(4, y, 60, y + 8, 2, rgb(40, 32, 24, 150));
    }
    return canvas;
}

Canvas waterColour()
{
    Canvas canvas(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            // x / 32 spans 8 units across 256 pixels, matching the final argument 8 that the
            // tileable water needs.
            float n = fbm(x / 32.0f, y / 32.0f, 400u, 4, 8);
            canvas.at(x, y) = mix(rgb(20, 60, 80), rgb(60, 120, 130), n);
        }
    return canvas;
}

Canvas waterHeight()
{
    Canvas canvas(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            // Same scheme as the colour map at a finer scale: 256 / 16 = 16 units, passed as the
            // last argument.
            float n = fbm(x / 16.0f, y / 16.0f, 401u, 3, 16);
            canvas.at(x, y) = Color{n, n, n, 1};
        }
    return canvas;
}

// Height map shared by the crate's colour and normal textures. The base is 0.5; plank seams (0.2)
// are recessed; the frame (0.85), diagonal brace (0.8) and corner bolts (1.0) are raised.
Canvas crateHeight()
{
    const int size = 256;
    Canvas canvas(size, size, Color{0.5f, 0.5f, 0.5f, 1});
    // Five horizontal seams, 256 / 5 = 51.2 pixels apart, at 0, 51.2, 102.4, 153.6 and 204.8.
    for (int plank = 0; plank < 5; ++plank)
        canvas.line(0, plank * 51.2f, size, plank * 51.2f, 3, Color{0.2f, 0.2f, 0.2f, 1});
    canvas.strokeRoundedRect(8, 8, size - 8, size - 8, 4, 24, Color{0.85f, 0.85f, 0.85f, 1});
    canvas.line(20, 20, size - 20, size - 20, 20, Color{0.8f, 0.8f, 0.8f, 1});
    for (float x : {20.0f, size - 20.0f})
        for (float y : {20.0f, size - 20.0f})
            canvas.fillCircle(x, y, 5, Color{1, 1, 1, 1});
    return canvas;
}

Canvas crateColour()
{
    // Built from the same height map as CRATE_NORMAL, so the shading lines up with the normal
    // map's relief.
    Canvas height = crateHeight();
    Canvas canvas(height.width(), height.height());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
        {
            // y is scaled far more than x, so the grain streaks run horizontally along the planks.
            float grain = fbm(x / 40.0f, y / 3.0f, 500u, 3);
            Color wood = mix(rgb(120, 80, 40), rgb(176, 126, 70), grain);
            // Brightness is 0.6 + 0.6 * height. A seam gives 0.72, the plain plank 0.9 and a bolt
            // 1.2.
            canvas.at(x, y) = scaled(wood, 0.6f + 0.6f * height.at(x, y).r);
        }
    // Dark disc with a yellow cross on top. Each bar is 20 pixels wide and 72 long, centred on
    // (128, 128).
    canvas.fillCircle(128, 128, 46, rgb(30, 30, 30, 220));
    canvas.fillRect(118, 92, 138, 164, rgb(250, 200, 40));
    canvas.fillRect(92, 118, 164, 138, rgb(250, 200, 40));
    return canvas;
}

void addSurface(MediaRegistry& registry, const std::string& path, int width, int height, std::function<Canvas()> paint)
{
    // The paint function is captured by value and runs only when the registry produces the entry.
    // Nothing is painted at registration.
    registry.add(imageEntry(path, width, height), [paint](const GenContext& context, const MediaEntry& entry) {
        paint().write(context.device, outputPath(context, entry));
    });
}

} // namespace

void registerSurfaceTextures(MediaRegistry& registry)
{
    for (int variant = 0; variant < 4; ++variant)
    {
        // Files are numbered 1 to 4 for variants 0 to 3. The variant also picks seeds 200 to 203
        // and 300 to 303 inside the painters.
        std::string number = std::to_string(variant + 1);
        addSurface(registry, "media/textures/decals/scorched" + number + ".png", 128, 128,
                   [variant] { return scorch(variant); });
        addSurface(registry, "media/textures/decals/bullet_holes" + number + ".png", 64, 64,
                   [variant] { return bulletHole(variant); });
    }
    addSurface(registry, "media/textures/decals/track_print.png", 64, 128, trackPrint);
    addSurface(registry, "media/textures/water.png", 256, 256, waterColour);
    // The normal map is derived from waterHeight, not from the colour texture, so the two use
    // different noise seeds and scales.
    addSurface(registry, "media/textures/waterbump.png", 256, 256,
               [] { return waterHeight().heightToNormalMap(2.0f); });
    addSurface(registry, "media/models/POWERUP.JPG", 256, 256, crateColour);
    addSurface(registry, "media/models/CRATE_NORMAL.PNG", 256, 256,
               [] { return crateHeight().heightToNormalMap(1.0f); });
}

} // namespace mediagen
