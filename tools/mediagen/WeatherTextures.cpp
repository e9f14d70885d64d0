// Rain and snow sprites (additive, so black is nothing), the sun's sphere and glow, and
// the lens-flare strip of eight square cells.
#include "Canvas.h"
#include "EffectTextures.h"
#include "EntryHelpers.h"

#include <algorithm>
#include <cmath>

namespace mediagen
{

namespace
{

constexpr float pi = 3.14159265f;

Canvas raindrop()
{
    // The black background adds nothing when drawn additively. A wider, dimmer streak is drawn
    // first, then a brighter, shorter core on top of it.
    Canvas canvas(32, 32, rgb(0, 0, 0));
    canvas.line(16, 3, 16, 29, 2.2f, rgb(150, 170, 190));
    canvas.line(16, 8, 16, 26, 1.0f, rgb(220, 230, 240));
    return canvas;
}

Canvas snowflake(int variant)
{
    Canvas canvas(32, 32, rgb(0, 0, 0));
    Color white = rgb(235, 240, 245);
    // Variant 0 is a soft round glow. Variants 1 to 3 are six-armed stars, each rotated by a
    // further 0.2 rad per variant.
    if (variant == 0)
    {
        canvas.radialGlow(16, 16, 10, white, 1.2f);
        return canvas;
    }
    int arms = 6;
    for (int arm = 0; arm < arms; ++arm)
    {
        float angle = arm * 2 * pi / arms + variant * 0.2f;
        float dx = std::cos(angle), dy = std::sin(angle);
        // Variant 3 has shorter arms (8 px against 12), so it reads as a smaller flake.
        float length = variant == 3 ? 8.0f : 12.0f;
        canvas.line(16, 16, 16 + dx * length, 16 + dy * length, 1.6f, white);
        if (variant >= 2)
        {
            // Variants 2 and 3 get a pair of 4-px side branches at 60 % of each arm, angled ±0.7
            // rad from it.
            float bx = 16 + dx * length * 0.6f, by = 16 + dy * length * 0.6f;
            for (float side : {-1.0f, 1.0f})
            {
                float sideAngle = angle + side * 0.7f;
                canvas.line(bx, by, bx + std::cos(sideAngle) * 4, by + std::sin(sideAngle) * 4, 1.2f, white);
            }
        }
    }
    canvas.fillCircle(16, 16, 2.2f, white);
    return canvas;
}

Canvas sunSphere()
{
    Canvas canvas(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            // d is 1 at 60 px from the centre. The colour shifts towards orange with d², and the
            // limb factor dims the edge to 75 %.
            float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64) / 60.0f;
            float limb = 1.0f - 0.25f * d * d;
            Color colour = mix(rgb(255, 255, 235), rgb(255, 200, 90), d * d);
            // Alpha is (1 - d)·30, so the disc fades out over the last 2 px before radius 60. For
            // example, d = 0.5 gives limb 0.9375 and alpha 1.
            canvas.at(x, y) = withAlpha(scaled(colour, limb), std::clamp((1.0f - d) * 30.0f, 0.0f, 1.0f));
        }
    return canvas;
}

Canvas sunGlow()
{
    Canvas canvas(256, 256, rgb(0, 0, 0));
    // A wide warm halo nearly filling the texture, followed by a tighter, brighter core.
    canvas.radialGlow(128, 128, 127, rgb(255, 220, 150), 2.5f);
    canvas.radialGlow(128, 128, 50, rgb(255, 250, 230), 1.5f);
    return canvas;
}

// Eight different flare elements, one per 64x64 cell, dim so that they add up gently.
Canvas flareStrip()
{
    const int cell = 64;
    // Cell i covers x = 64·i to 64·i + 63, so the strip is 512 by 64.
    Canvas canvas(cell * 8, cell, rgb(0, 0, 0));
    const Color tints[] = {rgb(255, 240, 200), rgb(140, 200, 255), rgb(180, 255, 180), rgb(255, 180, 120),
                           rgb(255, 255, 255), rgb(200, 160, 255), rgb(120, 220, 255), rgb(255, 220, 160)};
    for (int index = 0; index < 8; ++index)
    {
        float cx = index * cell + cell * 0.5f, cy = cell * 0.5f;
        // Every element starts from 60 % of its tint, and most cases dim it further.
        Color tint = scaled(tints[index], 0.6f);
        switch (index)
        {
        case 0:
            canvas.radialGlow(cx, cy, 30, tint, 1.2f);
            break;
        case 1:
        case 5:
            // Cell 1 is a thick ring from radius 22 to 28; cell 5 is a thin ring from 27 to 29.
            canvas.fillRing(cx, cy, index == 1 ? 22.0f : 27.0f, index == 1 ? 28.0f : 29.0f, scaled(tint, 0.6f));
            break;
        case 2:
        {
            std::vector<Point> hexagon;
            for (int corner = 0; corner < 6; ++corner)
                hexagon.push_back({cx + std::cos(corner * pi / 3) * 26, cy + std::sin(corner * pi / 3) * 26});
            canvas.fillPolygon(hexagon, scaled(tint, 0.5f));
            break;
        }
        case 4:
            // Six lines through the centre, 30 degrees apart, form a twelve-pointed star around a
            // small glow.
            for (int ray = 0; ray < 6; ++ray)
            {
                float angle = ray * pi / 6;
                canvas.line(cx - std::cos(angle) * 30, cy - std::sin(angle) * 30, cx + std::cos(angle) * 30,
                            cy + std::sin(angle) * 30, 1.5f, scaled(tint, 0.7f));
            }
            canvas.radialGlow(cx, cy, 14, tint, 1.5f);
            break;
        case 6:
            canvas.fillCircle(cx, cy, 24, scaled(tint, 0.35f));
            canvas.fillRing(cx, cy, 22, 25, scaled(tint, 0.8f));
            break;
        case 7:
            canvas.line(cx - 31, cy, cx + 31, cy, 3, scaled(tint, 0.7f));
            canvas.radialGlow(cx, cy, 12, tint, 1.5f);
            break;
        // Cell 3 has no case of its own and gets this small glow.
        default:
            canvas.radialGlow(cx, cy, 12, tint, 1.0f);
            break;
        }
    }
    return canvas;
}

void addWeather(MediaRegistry& registry, const std::string& path, int width, int height, std::function<Canvas()> paint)
{
    // paint is copied into the generator and called only when the registry runs it. Nothing is
    // drawn at registration time. width and height go into the entry separately from the canvas.
    registry.add(imageEntry(path, width, height), [paint](const GenContext& context, const MediaEntry& entry) {
        paint().write(context.device, outputPath(context, entry));
    });
}

} // namespace

void registerWeatherTextures(MediaRegistry& registry)
{
    addWeather(registry, "media/textures/weather/raindrop.bmp", 32, 32, raindrop);
    for (int variant = 0; variant < 4; ++variant)
        addWeather(registry, "media/textures/weather/snowflake" + std::to_string(variant) + ".bmp", 32, 32,
                   [variant] { return snowflake(variant); });
    addWeather(registry, "media/textures/weather/sun/mesh.png", 128, 128, sunSphere);
    addWeather(registry, "media/textures/weather/sun/sun.png", 256, 256, sunGlow);
    // 512 by 64 matches the eight 64-pixel cells of flareStrip.
    addWeather(registry, "media/textures/weather/sun/flare.png", 512, 64, flareStrip);
}

} // namespace mediagen
