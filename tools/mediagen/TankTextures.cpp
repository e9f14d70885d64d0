/*
 * Generates each tank part set's textures as images. It produces camouflage patterns from a table
 * of styles and grey height maps for hull plates, tracks and wheels. Each height map is either
 * converted to a normal map or colourised between a dark and a light colour with grain.
 * registerTankTextures registers one file per texture for sets 0 to 2 under tank_parts_N. Each
 * entry holds a lambda that paints its canvas only when the registry produces that file.
 */
#include "TankTextures.h"

#include "EntryHelpers.h"

#include <cmath>
#include <string>
#include <vector>

namespace mediagen
{

namespace
{

constexpr float pi = 3.14159265f;

struct CamouflageStyle
{
    std::vector<Color> colours; // base first, then one colour per blob layer
    // The noise coordinates span 0 to scale across the tile, and the same value, as an integer, is
    // passed to fbm as the last argument.
    float scale; // lattice cells across the tile
    bool digital; // square pixels of 8 texels
    // Striped styles use only the first two colours. The blob layers are skipped entirely.
    bool stripes;
};

CamouflageStyle camouflageStyle(int index)
{
    // Any index past 7 falls back to a plain two-colour style.
    switch (index)
    {
    case 0:
        return {{rgb(86, 98, 58), rgb(58, 72, 40), rgb(96, 76, 50), rgb(30, 32, 26)}, 4, false, false};
    case 1:
        return {{rgb(196, 170, 118), rgb(168, 136, 88), rgb(132, 102, 66)}, 4, false, false};
    case 2:
        return {{rgb(226, 230, 232), rgb(176, 182, 186), rgb(120, 126, 132)}, 4, false, false};
    case 3:
        return {{rgb(138, 142, 146), rgb(96, 102, 110), rgb(60, 64, 70), rgb(180, 182, 184)}, 5, false, false};
    case 4:
        return {{rgb(96, 110, 70), rgb(66, 82, 50), rgb(132, 128, 86), rgb(40, 46, 34)}, 6, true, false};
    case 5:
        return {{rgb(150, 128, 70), rgb(38, 36, 30)}, 4, false, true};
    case 6:
        return {{rgb(70, 86, 110), rgb(46, 58, 80), rgb(110, 124, 146), rgb(28, 34, 48)}, 6, true, false};
    case 7:
        return {{rgb(128, 40, 34), rgb(92, 28, 26), rgb(52, 20, 18)}, 4, false, false};
    default:
        return {{rgb(88, 94, 60), rgb(80, 86, 54)}, 3, false, false};
    }
}

} // namespace

Canvas camouflagePattern(int index, int size)
{
    CamouflageStyle style = camouflageStyle(index);
    Canvas canvas(size, size, style.colours[0]);
    int period = static_cast<int>(style.scale);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            float qx = x, qy = y;
            if (style.digital)
            {
                // Quantises to a 32 × 32 grid of blocks. For size 256, x = 13 maps to floor(1.625)
                // * 8 = 8.
                qx = std::floor(x * 32.0f / size) * size / 32.0f;
                qy = std::floor(y * 32.0f / size) * size / 32.0f;
            }
            float u = qx / size * style.scale, v = qy / size * style.scale;
            Color colour = style.colours[0];
            if (style.stripes)
            {
                float warp = fbm(u, v, 77u + index, 3, period) * 6.0f;
                // Three sine cycles down the tile and one across keep the band continuous at the
                // edges. The warp adds the noise offset.
                float band = std::sin(2.0f * pi * (3.0f * qy / size) + warp * 1.8f + 2.0f * pi * qx / size);
                if (band > 0.55f)
                    colour = style.colours[1];
            }
            for (size_t layer = 1; layer < style.colours.size() && !style.stripes; ++layer)
                if (fbm(u, v, 1000u * index + 31u * layer, 3, period) > 0.56f)
                    colour = style.colours[layer];
            canvas.at(x, y) = colour;
        }
    }
    return canvas;
}

namespace
{

// Hull plates: seams every quarter, rivet rows beside them, gentle weathering.
Canvas hullHeight(int set)
{
    const int size = 256;
    Canvas height(size, size, Color{0.6f, 0.6f, 0.6f, 1});
    // Each set adds one seam per direction. Set 0 has seams at 32, 96, 160 and 224.
    int seams = 4 + set;
    for (int s = 0; s < seams; ++s)
    {
        float position = (s + 0.5f) * size / seams;
        // Lines run 2 pixels past both borders, so each seam reaches the tile edge.
        height.line(position, -2, position, size + 2, 2.0f, Color{0.2f, 0.2f, 0.2f, 1});
        height.line(-2, position, size + 2, position, 2.0f, Color{0.2f, 0.2f, 0.2f, 1});
        for (int r = 0; r < seams * 2; ++r)
        {
            // Rivets sit 5 pixels to the right of each vertical seam, at size / (2 * seams)
            // spacing. For set 0 that is every 32 pixels, starting at 8.
            float along = (r + 0.25f) * size / (seams * 2);
            height.fillCircle(position + 5, along, 1.6f, Color{0.9f, 0.9f, 0.9f, 1});
        }
    }
    return height;
}

Canvas trackHeight()
{
    const int width = 128, height = 256, links = 8;
    Canvas canvas(width, height, Color{0.15f, 0.15f, 0.15f, 1});
    for (int link = 0; link < links; ++link)
    {
        // Eight 32-pixel links fill the 256-pixel height, matching the track texture's tiling
        // along v.
        float top = link * height / float(links);
        canvas.fillRoundedRect(4, top + 3, width - 4, top + height / float(links) - 3, 3, Color{0.6f, 0.6f, 0.6f, 1});
        canvas.fillRect(8, top + 10, width - 8, top + 18, Color{0.95f, 0.95f, 0.95f, 1}); // grouser bar
        canvas.fillRoundedRect(width / 2 - 8, top + 6, width / 2 + 8, top + 26, 2, Color{0.8f, 0.8f, 0.8f, 1});
        canvas.fillCircle(14, top + 16, 3, Color{0.4f, 0.4f, 0.4f, 1});
        canvas.fillCircle(width - 14, top + 16, 3, Color{0.4f, 0.4f, 0.4f, 1});
    }
    return canvas;
}

// Road wheel face centred on the texture: rubber rim, dished disc, hub and bolts; the
// corners serve the lower hull.
Canvas wheelHeight()
{
    const int size = 256;
    Canvas canvas(size, size, Color{0.5f, 0.5f, 0.5f, 1});
    float c = size * 0.5f;
    // Rim from 104 to 124 at 0.75, disc inside 104 at 0.45, raised ring from 70 to 78, and hub at
    // 0.85. Everything outside radius 124 stays at the 0.5 base.
    canvas.fillCircle(c, c, 124, Color{0.75f, 0.75f, 0.75f, 1});
    canvas.fillCircle(c, c, 104, Color{0.45f, 0.45f, 0.45f, 1});
    canvas.fillRing(c, c, 70, 78, Color{0.65f, 0.65f, 0.65f, 1});
    canvas.fillCircle(c, c, 36, Color{0.85f, 0.85f, 0.85f, 1});
    for (int bolt = 0; bolt < 8; ++bolt)
    {
        // Eight bolts at 45° steps, 26 pixels from the centre.
        float angle = bolt * pi / 4.0f;
        canvas.fillCircle(c + std::cos(angle) * 26, c + std::sin(angle) * 26, 4, Color{1, 1, 1, 1});
    }
    return canvas;
}

Canvas colourise(const Canvas& height, Color dark, Color light, unsigned seed)
{
    Canvas out(height.width(), height.height());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.at(x, y) = mix(dark, light, height.at(x, y).r);
    out.grain(0.06f, seed, 8.0f, true);
    return out;
}

void addTexture(MediaRegistry& registry, const std::string& path, std::function<Canvas()> make)
{
    // No size is passed here, unlike the surface decals.
    registry.add(imageEntry(path), [make](const GenContext& context, const MediaEntry& entry) {
        make().write(context.device, outputPath(context, entry));
    });
}

void registerSet(MediaRegistry& registry, int set)
{
    std::string folder = "media/models/tank_parts_" + std::to_string(set) + "/";
    for (int index = 0; index < camouflageCount; ++index)
        addTexture(registry, folder + "camouflage_" + std::to_string(index) + ".png",
                   [index] { return camouflagePattern(index, 256); });
    // The hull normal map follows the set's seam count. Track and wheel normal maps are the same
    // for every set.
    addTexture(registry, folder + "normal.png", [set] { return hullHeight(set).heightToNormalMap(1.2f); });
    addTexture(registry, folder + "tracks.png",
               [set] { return colourise(trackHeight(), rgb(22, 22, 20), rgb(112, 106, 96), 500u + set); });
    addTexture(registry, folder + "tracks_normal.png", [] { return trackHeight().heightToNormalMap(1.5f); });
    // Only set 1 gets the sandier wheel colour.
    Color wheelLight = set == 1 ? rgb(150, 136, 100) : rgb(104, 112, 80);
    addTexture(registry, folder + "wheels.png",
               [set, wheelLight] { return colourise(wheelHeight(), rgb(24, 24, 22), wheelLight, 600u + set); });
    addTexture(registry, folder + "wheels_normal.png", [] { return wheelHeight().heightToNormalMap(1.5f); });
    addTexture(registry, folder + "secondary_weapon.png", [set] {
        Canvas metal(128, 128, rgb(62, 66, 70));
        metal.grain(0.12f, 700u + set, 4.0f, true);
        return metal;
    });
    addTexture(registry, folder + "secondary_weapon_normal.png", [] {
        Canvas height(128, 128, Color{0.5f, 0.5f, 0.5f, 1});
        // Eight grooves at a 16-pixel pitch, at y = 8, 24, … up to 120.
        for (int groove = 0; groove < 8; ++groove)
            height.line(0, groove * 16 + 8, 128, groove * 16 + 8, 3, Color{0.2f, 0.2f, 0.2f, 1});
        return height.heightToNormalMap(1.0f);
    });
}

} // namespace

void registerTankTextures(MediaRegistry& registry)
{
    // The camouflage textures do not depend on the set, so each set folder gets identical copies
    // of them.
    for (int set = 0; set < 3; ++set)
        registerSet(registry, set);
}

} // namespace mediagen
