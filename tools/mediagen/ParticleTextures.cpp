// The explosion atlas (sprites placed in the exact UV cells the particle presets use) and
// the additive head-light glow.
#include "Canvas.h"
#include "EffectTextures.h"
#include "EntryHelpers.h"

#include <cmath>

namespace mediagen
{

namespace
{

// The atlas side in pixels; Cell turns its UV fractions into pixels with it.
constexpr int atlasSize = 512;
constexpr float pi = 3.14159265f;

// An atlas rectangle in UV fractions, e.g. {0.5, 0, 0.75, 0.25} spans pixels 128..256 in y? No:
// 256..384 in x and 0..128 in y, with centre (320, 64) and radius 64 (half the shorter side).
struct Cell
{
    float u0, v0, u1, v1;
    float x0() const { return u0 * atlasSize; }
    float y0() const { return v0 * atlasSize; }
    float x1() const { return u1 * atlasSize; }
    float y1() const { return v1 * atlasSize; }
    float cx() const { return (x0() + x1()) * 0.5f; }
    float cy() const { return (y0() + y1()) * 0.5f; }
    float radius() const { return std::min(x1() - x0(), y1() - y0()) * 0.5f; }
};

// Soft puff: radial falloff broken up by noise, light grey so vertex colours tint it.
void smokePuff(Canvas& atlas, const Cell& cell, unsigned seed)
{
    float r = cell.radius() - 2;
    for (int y = static_cast<int>(cell.y0()); y < static_cast<int>(cell.y1()); ++y)
        for (int x = static_cast<int>(cell.x0()); x < static_cast<int>(cell.x1()); ++x)
        {
            // d is the distance from the cell centre in units of r. The noise lowers the falloff
            // slope from 1.1 (noise 0) to 0.6 (noise 1), so noisy spots reach farther out. Alpha
            // is then squared, boosted by 1.6 and capped at 1.
            float d = std::hypot(x + 0.5f - cell.cx(), y + 0.5f - cell.cy()) / r;
            float noise = fbm(x / 24.0f, y / 24.0f, seed, 4);
            float alpha = std::max(0.0f, 1.0f - d * (1.1f - 0.5f * noise));
            float shade = 0.75f + 0.25f * noise;
            atlas.at(x, y) = Color{shade, shade, shade, std::min(1.0f, alpha * alpha * 1.6f)};
        }
}

void flash(Canvas& atlas, const Cell& cell, int rays)
{
    atlas.radialGlow(cell.cx(), cell.cy(), cell.radius() - 2, rgb(255, 240, 200), 1.5f);
    for (int ray = 0; ray < rays; ++ray)
    {
        float angle = ray * 2 * pi / rays + 0.3f;
        // Rays alternate long (95 %) and short (60 %) of the radius less 4; the 0.3 rad offset
        // turns the star off the axes.
        float length = (cell.radius() - 4) * (ray % 2 ? 0.6f : 0.95f);
        atlas.line(cell.cx(), cell.cy(), cell.cx() + std::cos(angle) * length, cell.cy() + std::sin(angle) * length, 3,
                   rgb(255, 230, 170, 150));
    }
    // A small white core is drawn last, over the glow and the rays.
    atlas.radialGlow(cell.cx(), cell.cy(), cell.radius() * 0.35f, rgb(255, 255, 255), 0.8f);
}

void streak(Canvas& atlas, const Cell& cell)
{
    float h = cell.y1() - cell.y0();
    for (int y = static_cast<int>(cell.y0()) + 2; y < static_cast<int>(cell.y1()) - 2; ++y)
        for (int x = static_cast<int>(cell.x0()) + 2; x < static_cast<int>(cell.x1()) - 2; ++x)
        {
            // across falls from 1 on the cell's centre row to 0 two pixels inside its top and
            // bottom; along is a sine arch that is 0 at the left and right edges. Alpha is across
            // squared times along, e.g. 1 at the exact centre.
            float across = 1.0f - std::fabs((y + 0.5f - cell.cy()) / (h * 0.5f - 2));
            float along = std::sin(pi * (x - cell.x0()) / (cell.x1() - cell.x0()));
            atlas.at(x, y) = Color{1, 0.95f, 0.85f, std::max(0.0f, across * across * along)};
        }
}

void debris(Canvas& atlas, const Cell& cell, unsigned seed)
{
    std::vector<Point> rock;
    // The rock has 6, 7 or 8 corners depending on seed % 3, at equal angles, each at 60 % to 100 %
    // of the cell radius less 3.
    int corners = 6 + seed % 3;
    for (int corner = 0; corner < corners; ++corner)
    {
        float angle = corner * 2 * pi / corners;
        float radius = (cell.radius() - 3) * (0.6f + 0.4f * hash01(corner, 0, seed));
        rock.push_back({cell.cx() + std::cos(angle) * radius, cell.cy() + std::sin(angle) * radius});
    }
    atlas.fillPolygon(rock, rgb(120, 110, 100));
    // A lighter triangle between the first two corners and the centre gives the rock one lit
    // facet.
    atlas.fillPolygon({rock[0], rock[1], {cell.cx(), cell.cy()}}, rgb(160, 150, 140));
}

Canvas explosionAtlas()
{
    Canvas atlas(atlasSize, atlasSize);
    // The four smoke puffs fill the 128 px squares of the atlas's top-left quarter, with seeds 40
    // to 43 in this order.
    const Cell smoke[] = {
        {0, 0, 0.25f, 0.25f}, {0.25f, 0.25f, 0.5f, 0.5f}, {0.25f, 0, 0.5f, 0.25f}, {0, 0.25f, 0.25f, 0.5f}};
    for (int i = 0; i < 4; ++i)
        smokePuff(atlas, smoke[i], 40u + i);
    flash(atlas, {0.5f, 0, 0.75f, 0.25f}, 8);
    flash(atlas, {0.75f, 0, 1, 0.25f}, 12);
    // Three streaks, each half the atlas wide and 64 px high, stacked from v 0.5 to 0.875.
    for (float v : {0.5f, 0.625f, 0.75f})
        streak(atlas, {0, v, 0.5f, v + 0.125f});
    // Cells of 1/12 UV, about 42.7 px, fit three to a side in the 0.5..0.75 square. The five rocks
    // fill its top row and the rest of its left column.
    const float third = 1.0f / 12.0f;
    const Cell rocks[] = {{0.5f, 0.5f, 0.5f + third, 0.5f + third},
                          {0.5f + third, 0.5f, 0.5f + 2 * third, 0.5f + third},
                          {0.5f + 2 * third, 0.5f, 0.75f, 0.5f + third},
                          {0.5f, 0.5f + third, 0.5f + third, 0.5f + 2 * third},
                          {0.5f, 0.5f + 2 * third, 0.5f + third, 0.75f}};
    for (int i = 0; i < 5; ++i)
        debris(atlas, rocks[i], 60u + i);
    Cell ring{0.75f, 0.5f, 1, 0.75f};
    // The shockwave ring runs from radius - 18 to radius - 4, i.e. 46 to 60 px for this 64 px
    // cell.
    atlas.fillRing(ring.cx(), ring.cy(), ring.radius() - 18, ring.radius() - 4, rgb(255, 250, 235, 200));
    // blur acts on everything drawn so far; the glow and spark come after it and keep their sharp
    // edges.
    atlas.blur(2);
    Cell glow{0.5f, 0.75f, 0.75f, 1};
    atlas.radialGlow(glow.cx(), glow.cy(), glow.radius() - 2, rgb(255, 250, 230), 2.0f);
    Cell spark{0.75f, 0.75f, 1, 1};
    atlas.radialGlow(spark.cx(), spark.cy(), spark.radius() * 0.5f, rgb(255, 255, 240), 1.5f);
    // The spark cross is two 100 px lines through the centre of its 128 px cell.
    atlas.line(spark.cx() - 50, spark.cy(), spark.cx() + 50, spark.cy(), 3, rgb(255, 255, 230, 200));
    atlas.line(spark.cx(), spark.cy() - 50, spark.cx(), spark.cy() + 50, 3, rgb(255, 255, 230, 200));
    return atlas;
}

} // namespace

void registerParticleTextures(MediaRegistry& registry)
{
    registry.add(imageEntry("media/textures/particles/explosion_particles_alpha.png", atlasSize, atlasSize),
                 [](const GenContext& context, const MediaEntry& entry) {
                     explosionAtlas().write(context.device, outputPath(context, entry));
                 });
    registry.add(imageEntry("media/textures/particles/particlewhite.bmp", 64, 64),
                 [](const GenContext& context, const MediaEntry& entry) {
                     // The background is black rather than transparent; with an additive glow,
                     // black adds nothing.
                     Canvas glow(64, 64, rgb(0, 0, 0));
                     glow.radialGlow(32, 32, 31, rgb(255, 255, 255), 1.8f);
                     glow.write(context.device, outputPath(context, entry));
                 });
}

} // namespace mediagen
