/*
 * Reproduces the terrain the engine builds from the heightmap and derives the map's media from it.
 * The constructor samples rawHeight on the grid, quantizes it to 8-bit grey levels, turns those
 * back into heights and smooths them the way the terrain node does. heightAt interpolates that
 * smoothed grid, and normalAt, slopeAt, groundColour and vegetationAt are built on it. The
 * texture, minimap and vegetation-map painters sample these functions once per pixel. Everything
 * after construction is const and reads only the copied style and the two grids.
 */
#include "TerrainField.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace mediagen
{

namespace
{

float clampf(float v, float lo, float hi)
{
    // Returns lo when v < lo and hi when v > hi; otherwise returns v unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}

float smoothstep(float a, float b, float v)
{
    // Maps v from a..b onto 0..1 with a smooth start and end. v at or below a gives 0, and at or
    // above b gives 1.
    float t = clampf((v - a) / (b - a), 0, 1);
    return t * t * (3 - 2 * t);
}

// The vegetation groups of media/vegetation.xml: key colour, planting density and whether
// instances take the ground colour.
struct GroupKey
{
    int r, g, b;
    int density;
    bool groundColour;
};
// These key colours must also match what densityOf in the cache writer decodes. Grass is density
// 4, bushes 1, reeds 2.
const GroupKey kGrass{0, 255, 0, 4, true};
const GroupKey kBushes{0, 128, 0, 1, false};
const GroupKey kReeds{255, 255, 0, 2, true};

Color keyColour(const GroupKey& key)
{
    return rgb(key.r, key.g, key.b);
}

} // namespace

TerrainField::TerrainField(const TerrainStyle& s) : style(s)
{
    const int n = style.size;
    grey.resize(static_cast<size_t>(n) * n);
    heights.resize(grey.size());
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
        {
            // Column c is sampled at x = (n-1-c)·cell, so column 0 lies at the far x edge, as the
            // engine lays it out.
            float h = rawHeight((n - 1 - c) * style.cell, r * style.cell);
            // Heights are stored as they will be read back from the 8-bit heightmap. For example,
            // h = 10.1 with scaleY 0.25 gives level 40.4, rounded to 40, which becomes 10.0.
            // Anything above 255·scaleY (63.75 by default) is clipped.
            int level = static_cast<int>(std::lround(h / style.scaleY));
            grey[r * n + c] = static_cast<unsigned char>(std::clamp(level, 0, 255));
            heights[r * n + c] = grey[r * n + c] * style.scaleY;
        }
    // The terrain node averages each inner vertex with its four neighbours, in place.
    for (int pass = 0; pass < style.smoothFactor; ++pass)
        for (int r = 1; r < n - 1; ++r)
            for (int c = 1; c < n - 1; ++c)
                heights[r * n + c] = (heights[r * n + c - 1] + heights[r * n + c + 1] + heights[(r - 1) * n + c] +
                                      heights[(r + 1) * n + c]) *
                                     0.25f;
}

float TerrainField::rawHeight(float x, float z) const
{
    float e = extent();
    float hills = fbm(x / style.featureSize, z / style.featureSize, style.seed, 5);
    // Raising the noise to the power 1.6 flattens the low ground and keeps the peaks.
    float h = style.baseHeight + style.relief * std::pow(hills, 1.6f) * 1.6f;
    // Mountains along the edges keep the battlefield visually closed.
    float edge = std::min(std::min(x, e - x), std::min(z, e - z));
    float ridge = 0.7f + 0.6f * fbm(x / 60.0f, z / 60.0f, style.seed + 9, 3);
    // The ridge is added at full strength on the edge and fades to nothing 14 % of the extent
    // inward (71.68 units when the extent is 512).
    h += style.borderHeight * ridge * (1.0f - smoothstep(0.0f, e * 0.14f, edge));
    for (const auto& [bx, bz] : style.bases)
    {
        float d = std::hypot(x - bx, z - bz);
        // Pulls the height fully to baseHeight + 2 within baseRadius, then blends back to the
        // natural height by 1.8 × baseRadius.
        h += (style.baseHeight + 2.0f - h) * (1.0f - smoothstep(style.baseRadius, style.baseRadius * 1.8f, d));
    }
    if (style.lake)
    {
        // Dividing the z distance by a factor of 1.3 less than x makes the lake an ellipse that is
        // shorter along z. d = 1 marks the nominal shore.
        float d = std::hypot(x - style.lakeX, (z - style.lakeZ) * 1.3f) / style.lakeRadius;
        // The bed is a bowl from waterLevel - 6 at the centre, reaching waterLevel + 2.5 at d = 1.
        float bed = style.waterLevel - 6.0f + 8.5f * d * d;
        float blend = 1.0f - smoothstep(0.8f, 1.6f, d);
        // The min means the lake can only lower the terrain, never raise it.
        h = std::min(h, h + (bed - h) * blend);
    }
    // Negative heights would clamp to grey 0 anyway, so they are cut off here.
    return std::max(h, 0.0f);
}

float TerrainField::heightAt(float x, float z) const
{
    const int n = style.size;
    // Undoes the column mirroring. The upper clamp of n - 1.001 keeps c0 + 1 and r0 + 1 inside the
    // grid: x = 0 gives c = 128, clamped to 127.999, so c0 = 127.
    float c = clampf((n - 1) - x / style.cell, 0, n - 1.001f), r = clampf(z / style.cell, 0, n - 1.001f);
    int c0 = static_cast<int>(c), r0 = static_cast<int>(r);
    float fc = c - c0, fr = r - r0;
    auto at = [&](int rr, int cc) { return heights[rr * n + cc]; };
    // Bilinear interpolation: blend along the columns in both rows, then blend between the rows.
    float top = at(r0, c0) + (at(r0, c0 + 1) - at(r0, c0)) * fc;
    float bottom = at(r0 + 1, c0) + (at(r0 + 1, c0 + 1) - at(r0 + 1, c0)) * fc;
    return top + (bottom - top) * fr;
}

void TerrainField::normalAt(float x, float z, float out[3]) const
{
    float d = style.cell;
    // Central differences over one cell in each direction. The surface y = h(x, z) has the
    // unnormalized normal (-dx, 1, -dz).
    float dx = (heightAt(x + d, z) - heightAt(x - d, z)) / (2 * d);
    float dz = (heightAt(x, z + d) - heightAt(x, z - d)) / (2 * d);
    float length = std::sqrt(dx * dx + 1 + dz * dz);
    out[0] = -dx / length;
    out[1] = 1 / length;
    out[2] = -dz / length;
}

float TerrainField::slopeAt(float x, float z) const
{
    float n[3];
    normalAt(x, z, n);
    // n[1] is 1/length and therefore positive, so this ratio equals sqrt(dx² + dz²). A pure x
    // gradient of 0.45 gives 0.45.
    return std::sqrt(n[0] * n[0] + n[2] * n[2]) / std::max(n[1], 0.05f);
}

bool TerrainField::inBase(float x, float z, float margin) const
{
    for (const auto& [bx, bz] : style.bases)
        if (std::hypot(x - bx, z - bz) < style.baseRadius + margin)
            return true;
    return false;
}

Canvas TerrainField::heightmap() const
{
    const int n = style.size;
    Canvas out(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
        {
            // Writes the quantized grey levels rather than the smoothed heights, because the
            // engine applies its own smoothing to this image.
            float v = grey[r * n + c] / 255.0f;
            out.at(c, r) = Color{v, v, v, 1};
        }
    return out;
}

Color TerrainField::groundColour(float x, float z) const
{
    float h = heightAt(x, z), slope = slopeAt(x, z);
    float broad = fbm(x / 70.0f, z / 70.0f, style.seed + 3, 4);
    float patches = fbm(x / 110.0f, z / 110.0f, style.seed + 5, 3);
    // The rock colour varies with the same broad noise and is blended in on slopes below.
    Color ground, rock = mix(rgb(96, 92, 86), rgb(140, 134, 124), broad);
    if (style.climate == Climate::Snow)
    {
        ground = mix(rgb(204, 212, 226), rgb(240, 242, 248), broad);
        ground = mix(ground, rgb(118, 112, 92), smoothstep(0.6f, 0.72f, patches) * 0.8f);
    }
    else
    {
        Color dark = style.climate == Climate::Wet ? rgb(62, 96, 42) : rgb(92, 112, 52);
        Color light = style.climate == Climate::Wet ? rgb(98, 130, 58) : rgb(138, 146, 72);
        ground = mix(dark, light, broad);
        ground = mix(ground, rgb(126, 104, 72), smoothstep(0.6f, 0.7f, patches));
    }
    if (style.road)
    {
        float centre = extent() * 0.5f + std::sin(z / 70.0f) * 28.0f;
        // Dirt track about 3 units wide at full strength, fading out by 6 units. It winds in x
        // with the sine of z.
        ground = mix(ground, rgb(128, 108, 80), 1.0f - smoothstep(3.0f, 6.0f, std::fabs(x - centre)));
    }
    if (inBase(x, z))
        ground = mix(ground, rgb(120, 112, 96), 0.5f);
    // Rock starts showing at a slope of 0.45 and covers the ground fully at 0.9.
    ground = mix(ground, rock, smoothstep(0.45f, 0.9f, slope));
    if (style.lake)
    {
        ground =
            mix(ground, rgb(150, 136, 100), 1.0f - smoothstep(style.waterLevel + 0.5f, style.waterLevel + 2.0f, h));
        ground = mix(ground, rgb(80, 72, 56), 1.0f - smoothstep(style.waterLevel - 2.0f, style.waterLevel, h));
    }
    float grain = 0.86f + 0.28f * valueNoise(x * 1.3f, z * 1.3f, style.seed + 11);
    return scaled(ground, grain);
}

Canvas TerrainField::groundTexture(int size) const
{
    Canvas out(size, size);
    float e = extent();
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px)
        {
            float u = (px + 0.5f) / size, v = (py + 0.5f) / size;
            // Pixel centres, with u mirrored: px = 0 samples near x = extent, as the terrain maps
            // its first texture.
            out.at(px, py) = groundColour((1.0f - u) * e, v * e);
        }
    return out;
}

Canvas TerrainField::detailTexture(int size) const
{
    // Mid-grey around which the detail layer brightens and darkens the ground.
    Canvas out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Noise samples 16 units across the texture, with its own seed offset, independent of
            // world position.
            float n = fbm(x * 16.0f / size, y * 16.0f / size, style.seed + 31, 4, 16);
            float v = 0.38f + 0.24f * n;
            out.at(x, y) = Color{v, v, v * 0.96f, 1};
        }
    return out;
}

Canvas TerrainField::minimap(int size) const
{
    Canvas out(size, size);
    float e = extent();
    for (int my = 0; my < size; ++my)
        for (int mx = 0; mx < size; ++mx)
        {
            // Rows are flipped in z so that row 0 shows the largest z.
            float x = (mx + 0.5f) / size * e, z = (1.0f - (my + 0.5f) / size) * e;
            Color c = groundColour(x, z);
            float n[3];
            normalAt(x, z, n);
            // Flat ground gives n = (0,1,0) and a shade of exactly 1.0. Slopes facing -x or +z
            // brighten, and the others darken, within 0.5 to 1.25.
            float shade = clampf(0.75f + (n[0] * -0.5f + n[2] * 0.5f) * 1.5f + n[1] * 0.25f, 0.5f, 1.25f);
            c = scaled(c, shade);
            if (style.lake && heightAt(x, z) < style.waterLevel)
                c = mix(c, rgb(40, 90, 130), 0.75f);
            out.at(mx, my) = c;
        }
    return out;
}

Color TerrainField::vegetationAt(float x, float z) const
{
    const Color none{0, 0, 0, 0};
    float e = extent(), h = heightAt(x, z);
    // The order of the tests sets priority. The 12-unit rim and base areas (with a 10-unit margin)
    // are checked first, then water, reeds, steep slopes, bushes and grass.
    if (x < 12 || z < 12 || x > e - 12 || z > e - 12 || inBase(x, z, 10))
        return none;
    if (style.lake && h < style.waterLevel + 0.3f)
        return none;
    // Reeds grow in the band from 0.3 to 1.4 units above the water level.
    if (style.lake && h < style.waterLevel + 1.4f)
        return keyColour(kReeds);
    if (slopeAt(x, z) > 0.45f)
        return none;
    if (fbm(x / 40.0f, z / 40.0f, style.seed + 20, 3) > 0.68f)
        return keyColour(kBushes);
    // A grassAmount of 0.5 plants grass wherever the noise exceeds 0.5. Raising it lowers the
    // threshold.
    if (fbm(x / 60.0f, z / 60.0f, style.seed + 21, 4) > 1.0f - style.grassAmount)
        return keyColour(kGrass);
    return none;
}

Canvas TerrainField::vegetationMap(int size) const
{
    // The background stays black where nothing grows, which vegetationCache treats as empty.
    Canvas out(size, size, rgb(0, 0, 0));
    float cell = extent() / size;
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
        {
            // The game plants pixel (c, r) one cell in from its nominal square.
            Color key = vegetationAt(extent() - (c + 1.5f) * cell, (r + 1.5f) * cell);
            if (key.a > 0)
                out.at(c, r) = key;
        }
    return out;
}

} // namespace mediagen
