// HUD pictures: crosshairs, the panel behind minimap and gauges, health bar, top views of
// the tank for the direction gauge, chat/damage tabs, kit icons and the minimap pieces.
#include "EntryHelpers.h"
#include "Glyphs.h"
#include "GuiStyle.h"
#include "GuiTextures.h"

#include <cmath>

namespace mediagen
{

namespace
{

constexpr float pi = 3.14159265f;

// A 64x64 sight centred on (32,32): a ring of radius 17 to 19.5, four spokes along the axes from 6
// to 26 pixels out, and a centre dot; hitMarks adds four diagonal strokes from 22 to 30 pixels
// out, outside the ring.
Canvas crosshair(Color colour, bool hitMarks)
{
    Canvas canvas(64, 64);
    canvas.fillRing(32, 32, 17, 19.5f, colour);
    for (int side = 0; side < 4; ++side)
    {
        float dx = std::cos(side * pi / 2), dy = std::sin(side * pi / 2);
        canvas.line(32 + dx * 6, 32 + dy * 6, 32 + dx * 26, 32 + dy * 26, 2.2f, colour);
    }
    canvas.fillCircle(32, 32, 1.8f, colour);
    if (hitMarks)
        for (int corner = 0; corner < 4; ++corner)
        {
            float angle = pi / 4 + corner * pi / 2;
            float dx = std::cos(angle), dy = std::sin(angle);
            canvas.line(32 + dx * 22, 32 + dy * 22, 32 + dx * 30, 32 + dy * 30, 3.0f, colour);
        }
    canvas.addShadow(1, 1, 1, 0.7f);
    return canvas;
}

// A red arc at the top of the picture; the HUD rotates it towards the hit.
Canvas hitSide()
{
    // The band spans 1.1 radians centred on straight up: angle -pi/2 gives y = 45 - 44 = 1 at the
    // top edge.
    Canvas canvas(90, 90);
    std::vector<Point> band;
    for (int step = 0; step <= 16; ++step)
    {
        float angle = -pi / 2 - 0.55f + step * 1.1f / 16;
        band.push_back({45 + std::cos(angle) * 44, 45 + std::sin(angle) * 44});
    }
    // The inner edge is walked in reverse, so the 34 points trace the band's outline without
    // crossing.
    for (int step = 16; step >= 0; --step)
    {
        float angle = -pi / 2 - 0.55f + step * 1.1f / 16;
        band.push_back({45 + std::cos(angle) * 35, 45 + std::sin(angle) * 35});
    }
    canvas.fillPolygon(band, rgb(230, 40, 30, 220));
    // A small triangle just below the middle of the band points towards the centre.
    canvas.fillPolygon({{39, 12}, {51, 12}, {45, 20}}, rgb(255, 80, 60, 240));
    return canvas;
}

Canvas panelBackground()
{
    Canvas canvas(345, 215);
    // The rectangle reaches past the 345x215 canvas to the right and below, so only its top-left
    // rounded corner lies inside the picture.
    canvas.gradientRoundedRect(1, 1, 360, 230, 14, rgb(30, 36, 32, 205), rgb(12, 14, 13, 225));
    canvas.strokeRoundedRect(1, 1, 360, 230, 14, 2.0f, withAlpha(palette::steelEdge, 0.8f));
    for (int line = 1; line < 8; ++line)
        canvas.line(10, line * 26.0f, 345, line * 26.0f, 1.0f, rgb(255, 255, 255, 10));
    return canvas;
}

Canvas bar(bool fill)
{
    Canvas canvas(116, 22);
    if (fill)
    {
        canvas.verticalGradient(0, 0, 116, 22, rgb(120, 230, 110), rgb(30, 120, 40));
        canvas.fillRect(0, 2, 116, 7, rgb(255, 255, 255, 50));
        // Nine dark marks every 11.6 pixels split the 116-pixel bar into ten equal segments.
        for (int mark = 1; mark < 10; ++mark)
            canvas.fillRect(mark * 11.6f, 0, mark * 11.6f + 1, 22, rgb(0, 0, 0, 45));
    }
    else
    {
        canvas.verticalGradient(0, 0, 116, 22, rgb(20, 22, 20, 230), rgb(50, 54, 50, 230));
        canvas.strokeRoundedRect(0, 0, 116, 22, 2, 1.5f, withAlpha(palette::steelEdge, 0.9f));
    }
    return canvas;
}

Canvas topPlatform()
{
    // Top view of the hull: two 13-pixel treads at x 4 and 47, the hull between x 17 and 47, and a
    // lighter plate tapering to y 4 at the top.
    Canvas canvas(64, 128);
    for (float x : {4.0f, 47.0f})
    {
        canvas.fillRoundedRect(x, 6, x + 13, 122, 3, rgb(50, 52, 50));
        // The 23 links start at y 9 and repeat every 5 pixels, so the last spans 119 to 121,
        // inside the tread that ends at 122.
        for (int link = 0; link < 23; ++link)
            canvas.fillRect(x + 1, 9 + link * 5.0f, x + 12, 11 + link * 5.0f, rgb(96, 98, 92));
    }
    canvas.fillPolygon({{17, 12}, {47, 12}, {47, 120}, {17, 120}}, rgb(150, 160, 120));
    canvas.fillPolygon({{22, 4}, {42, 4}, {47, 12}, {17, 12}}, rgb(180, 190, 150));
    canvas.strokeRoundedRect(4, 4, 60, 122, 3, 1.5f, rgb(20, 20, 20));
    return canvas;
}

Canvas topBarrel()
{
    Canvas canvas(64, 128);
    canvas.fillRoundedRect(29.5f, 6, 34.5f, 64, 2, rgb(210, 214, 196));
    canvas.fillRect(28, 4, 36, 10, rgb(210, 214, 196));
    // The turret disc is centred on the picture's centre (32,64) with the barrel rising from it;
    // both tank pictures are 64x128.
    canvas.fillCircle(32, 64, 15, rgb(200, 206, 176));
    canvas.fillRing(32, 64, 13.5f, 15.5f, rgb(30, 30, 30));
    canvas.fillCircle(37, 70, 3, rgb(90, 96, 80));
    return canvas;
}

// Both tabs in one picture: the active one amber, the flashing one green.
Canvas tabs(const std::string& fontDir, int activeTab, bool chatFlashing)
{
    // Each tab is 78 pixels wide in an 80-pixel column; the plates run from y 1 to 30, past the
    // 24-pixel canvas, so their lower corners fall outside it.
    Canvas canvas(160, 24);
    const char* labels[] = {"Chat", "Damage"};
    Glyphs glyphs(boldFont(fontDir), 12);
    for (int tab = 0; tab < 2; ++tab)
    {
        float x0 = tab * 80.0f + 0.5f, x1 = x0 + 78.0f;
        bool active = tab == activeTab;
        // The active tab is amber; otherwise the chat tab is green when chatFlashing is set, and
        // any other tab is translucent steel.
        Color top = active ? palette::amberTop : (tab == 0 && chatFlashing ? rgb(110, 200, 90) : rgb(60, 68, 58, 220));
        Color bottom =
            active ? palette::amberBottom : (tab == 0 && chatFlashing ? rgb(40, 110, 40) : rgb(26, 30, 26, 220));
        canvas.gradientRoundedRect(x0, 1, x1, 30, 6, top, bottom);
        canvas.strokeRoundedRect(x0, 1, x1, 30, 6, 1.2f, active ? palette::amberEdge : palette::steelEdge);
        // The shadow copy is drawn first, one pixel right and down, then the label over it.
        glyphs.drawCentred(canvas, (x0 + x1) * 0.5f + 1, 13.5f, labels[tab], palette::shadow);
        glyphs.drawCentred(canvas, (x0 + x1) * 0.5f, 12.5f, labels[tab], palette::text);
    }
    return canvas;
}

Canvas kitIcon(int kind, bool inactive)
{
    Canvas canvas(32, 32);
    Color plate = inactive ? rgb(70, 70, 70, 230) : rgb(40, 48, 40, 230);
    // Kind 0 draws goggles, 1 a jammer and any other value a mine; inactive icons are grey
    // whatever the kind.
    Color ink = inactive ? rgb(140, 140, 140)
                         : (kind == 0   ? rgb(120, 255, 120)
                            : kind == 1 ? rgb(120, 190, 255)
                                        : rgb(255, 190, 90));
    canvas.fillRoundedRect(1, 1, 31, 31, 6, plate);
    canvas.strokeRoundedRect(1, 1, 31, 31, 6, 1.5f, inactive ? rgb(110, 110, 110) : palette::steelEdge);
    if (kind == 0) // night-vision goggles
    {
        canvas.fillRect(6, 12, 26, 16, ink);
        canvas.fillCircle(11, 18, 5.5f, ink);
        canvas.fillCircle(21, 18, 5.5f, ink);
        // Plate-coloured discs punch the lenses out of the goggle shapes.
        canvas.fillCircle(11, 18, 2.5f, plate);
        canvas.fillCircle(21, 18, 2.5f, plate);
    }
    else if (kind == 1) // radar jammer: dish with a broken wave
    {
        canvas.fillPolygon({{7, 25}, {13, 12}, {20, 20}}, ink);
        canvas.line(13, 19, 17, 15, 2, ink);
        canvas.strokePolygon({{19, 8}, {22, 12}, {19, 16}, {22, 20}}, 1.6f, ink);
        canvas.line(6, 26, 24, 26, 2, ink);
    }
    else // land mine
    {
        canvas.fillRoundedRect(6, 16, 26, 24, 3, ink);
        canvas.fillRect(13, 11, 19, 16, ink);
        canvas.line(16, 11, 16, 7, 1.6f, ink);
    }
    return canvas;
}

Canvas minimapOverlay()
{
    Canvas canvas(256, 256);
    // The band from 117 to 127 is filled first, then a dark inner lip and a steel outer rim are
    // painted over its edges.
    canvas.fillRing(128, 128, 117, 127, rgb(64, 72, 62));
    canvas.fillRing(128, 128, 117, 119, rgb(20, 22, 20));
    canvas.fillRing(128, 128, 125.5f, 127.5f, palette::steelEdge);
    for (int tick = 0; tick < 36; ++tick)
    {
        // 36 ticks 10 degrees apart point inwards from radius 119; every ninth one, at 0, 90, 180
        // and 270 degrees, is longer and thicker.
        float angle = tick * pi / 18, length = tick % 9 == 0 ? 10.0f : 4.0f;
        canvas.line(128 + std::cos(angle) * 119, 128 + std::sin(angle) * 119, 128 + std::cos(angle) * (119 - length),
                    128 + std::sin(angle) * (119 - length), tick % 9 == 0 ? 2.5f : 1.2f, rgb(220, 220, 200, 200));
    }
    return canvas;
}

Canvas letter(const std::string& fontDir, const std::string& text)
{
    Canvas canvas(16, 16);
    Glyphs glyphs(boldFont(fontDir), 13);
    // Nine dark copies at every offset of up to one pixel form an outline, and the white letter is
    // drawn over them.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            glyphs.drawCentred(canvas, 8 + dx, 8 + dy, text, rgb(0, 0, 0, 150));
    glyphs.drawCentred(canvas, 8, 8, text, rgb(255, 255, 255));
    return canvas;
}

using Painter = std::function<Canvas(const std::string& fontDir)>;

// Registers a HUD image under media/textures/hud with its declared size; the painter runs only
// when the recipe does, receives the run's font folder, and its canvas is written to the entry's
// output path. The declared size is not compared with the canvas here.
void addHud(MediaRegistry& registry, const std::string& name, int width, int height, Painter paint)
{
    registry.add(imageEntry("media/textures/hud/" + name, width, height),
                 [paint](const GenContext& context, const MediaEntry& entry) {
                     paint(context.fontDir).write(context.device, outputPath(context, entry));
                 });
}

} // namespace

// Pictures without text ignore the font folder their painter receives.
void registerHudTextures(MediaRegistry& registry)
{
    addHud(registry, "crosshair.png", 64, 64,
           [](const std::string&) { return crosshair(rgb(170, 255, 160, 230), false); });
    addHud(registry, "crosshair_Damage.png", 64, 64,
           [](const std::string&) { return crosshair(rgb(255, 70, 50, 240), true); });
    addHud(registry, "crosshair_hitside.png", 90, 90, [](const std::string&) { return hitSide(); });
    addHud(registry, "bg.png", 345, 215, [](const std::string&) { return panelBackground(); });
    addHud(registry, "health.png", 116, 22, [](const std::string&) { return bar(true); });
    addHud(registry, "health_bg.png", 116, 22, [](const std::string&) { return bar(false); });
    addHud(registry, "tank_top_platform.png", 64, 128, [](const std::string&) { return topPlatform(); });
    addHud(registry, "tank_top_barrel.png", 64, 128, [](const std::string&) { return topBarrel(); });
    addHud(registry, "tab_chat_active.png", 160, 24, [](const std::string& fonts) { return tabs(fonts, 0, false); });
    addHud(registry, "tab_damage_active.png", 160, 24, [](const std::string& fonts) { return tabs(fonts, 1, false); });
    // This picture has the damage tab active and the chat tab flashing green.
    addHud(registry, "tab_chat_highlight.png", 160, 24, [](const std::string& fonts) { return tabs(fonts, 1, true); });
    addHud(registry, "kit_nightvision.png", 32, 32, [](const std::string&) { return kitIcon(0, false); });
    addHud(registry, "kit_radarjammer.png", 32, 32, [](const std::string&) { return kitIcon(1, false); });
    addHud(registry, "kit_landmines.png", 32, 32, [](const std::string&) { return kitIcon(2, false); });
    addHud(registry, "kit_landmines_inactive.png", 32, 32, [](const std::string&) { return kitIcon(2, true); });
    addHud(registry, "minimap/overlay.png", 256, 256, [](const std::string&) { return minimapOverlay(); });
    addHud(registry, "minimap/tank.png", 12, 16, [](const std::string&) {
        Canvas blip(12, 16);
        blip.fillPolygon({{6, 0.5f}, {11.5f, 7}, {10, 15.5f}, {2, 15.5f}, {0.5f, 7}}, rgb(255, 255, 255));
        return blip;
    });
    addHud(registry, "minimap/barrel.png", 3, 10, [](const std::string&) { return Canvas(3, 10, rgb(255, 255, 255)); });
    addHud(registry, "minimap/dead.png", 16, 16, [](const std::string&) {
        Canvas cross(16, 16);
        cross.line(3, 3, 13, 13, 3, rgb(255, 255, 255));
        cross.line(13, 3, 3, 13, 3, rgb(255, 255, 255));
        return cross;
    });
    const char* directions[][2] = {{"north", "N"}, {"east", "E"}, {"south", "S"}, {"west", "W"}};
    for (const auto& direction : directions)
    {
        // The letter is copied into the lambda because the recipe runs after this loop has ended.
        std::string text = direction[1];
        addHud(registry, std::string("minimap/indicator_") + direction[0] + ".png", 16, 16,
               [text](const std::string& fonts) { return letter(fonts, text); });
    }
}

} // namespace mediagen
