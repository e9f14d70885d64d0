// Kill-feed and damage icons: one text row high (40x16), drawn inline between names.
#include "Canvas.h"
#include "EntryHelpers.h"
#include "GuiTextures.h"

#include <cmath>

namespace mediagen
{

namespace
{

// The registered entry and the painted canvas both use these two constants, so the declared image
// size always matches the drawing.
constexpr int iconWidth = 40;
constexpr int iconHeight = 16;

// A tank shell lying along x, tip to the right; the variants differ in length and colour.
Canvas shell(int variant)
{
    Canvas canvas(iconWidth, iconHeight);
    // Variant 1 has a silver casing and a longer body ending at x 30. Variants 0 and 2 share the
    // brass casing and end at 24, and only variant 2 gets a red tip.
    Color casing = variant == 1 ? rgb(190, 196, 200) : rgb(214, 170, 70);
    Color tip = variant == 2 ? rgb(200, 60, 40) : rgb(120, 124, 120);
    float bodyEnd = variant == 1 ? 30.0f : 24.0f;
    canvas.verticalGradient(3, 4, bodyEnd, 12, scaled(casing, 1.2f), scaled(casing, 0.7f));
    canvas.fillRect(2, 3, 5, 13, scaled(casing, 0.8f));
    // The tip always ends at x 38, so it is 14 pixels long for bodyEnd 24 and 8 pixels for 30.
    canvas.fillPolygon({{bodyEnd, 4}, {bodyEnd + 6, 5.5f}, {38, 8}, {bodyEnd + 6, 10.5f}, {bodyEnd, 12}}, tip);
    // The yellow band sits 2 to 4 pixels behind the start of the tip, at x 20..22 when bodyEnd is
    // 24.
    if (variant == 2)
        canvas.fillRect(bodyEnd - 4, 4, bodyEnd - 2, 12, rgb(240, 220, 60));
    canvas.addShadow(1, 1, 0, 0.6f);
    return canvas;
}

// Machine-gun rounds: one, two or three cartridges.
Canvas bullets(int variant)
{
    Canvas canvas(iconWidth, iconHeight);
    int count = variant + 1;
    for (int round = 0; round < count; ++round)
    {
        // Rounds are 11 pixels apart and each is 12 wide (an 8-pixel body plus a 4-pixel tip).
        // Three rounds start at x 4, 15 and 26, and the last ends at 38, inside the width of 40.
        float x = 4 + round * 11.0f;
        canvas.fillRect(x, 5, x + 8, 11, rgb(210, 160, 60));
        canvas.fillPolygon({{x + 8, 5}, {x + 12, 8}, {x + 8, 11}}, rgb(170, 110, 70));
    }
    canvas.addShadow(1, 1, 0, 0.6f);
    return canvas;
}

Canvas splash()
{
    Canvas canvas(iconWidth, iconHeight);
    std::vector<Point> star;
    for (int point = 0; point < 20; ++point)
    {
        // The 20 points alternate between outer radius 7.5 and inner radius 3.5 at 18-degree
        // steps, making a ten-pointed star. Stretching x by 1.6 sends the outer points to x 8..32,
        // while y spans 0.5..15.5.
        float angle = point * 3.14159265f / 10, radius = point % 2 ? 3.5f : 7.5f;
        star.push_back({20 + std::cos(angle) * radius * 1.6f, 8 + std::sin(angle) * radius});
    }
    canvas.fillPolygon(star, rgb(255, 150, 40));
    canvas.fillCircle(20, 8, 3, rgb(255, 240, 150));
    return canvas;
}

Canvas skull()
{
    Canvas canvas(iconWidth, iconHeight);
    Color bone = rgb(236, 232, 220);
    canvas.fillCircle(20, 7, 6.5f, bone);
    canvas.fillRect(16, 10, 24, 15, bone);
    canvas.fillCircle(17.5f, 7, 2, rgb(20, 20, 20));
    canvas.fillCircle(22.5f, 7, 2, rgb(20, 20, 20));
    canvas.line(18, 13, 18, 15, 1, rgb(20, 20, 20));
    canvas.line(22, 13, 22, 15, 1, rgb(20, 20, 20));
    return canvas;
}

Canvas mine()
{
    Canvas canvas(iconWidth, iconHeight);
    canvas.fillRoundedRect(10, 8, 30, 14, 2, rgb(90, 100, 70));
    canvas.fillRect(17, 5, 23, 8, rgb(120, 130, 90));
    canvas.line(20, 5, 20, 2, 1.2f, rgb(200, 60, 40));
    canvas.addShadow(1, 1, 0, 0.6f);
    return canvas;
}

// The paint function is captured into the recipe and only runs when the recipe is invoked, not
// during registration.
void addIcon(MediaRegistry& registry, const std::string& name, std::function<Canvas()> paint)
{
    registry.add(imageEntry("media/textures/icons/" + name, iconWidth, iconHeight),
                 [paint](const GenContext& context, const MediaEntry& entry) {
                     paint().write(context.device, outputPath(context, entry));
                 });
}

} // namespace

void registerIconTextures(MediaRegistry& registry)
{
    for (int set = 0; set < 3; ++set)
    {
        // Each lambda captures set by value, so the three passes register primary_weapon_0..2 and
        // secondary_weapon_0..2, each with its own variant.
        addIcon(registry, "primary_weapon_" + std::to_string(set) + ".png", [set] { return shell(set); });
        addIcon(registry, "secondary_weapon_" + std::to_string(set) + ".png", [set] { return bullets(set); });
    }
    addIcon(registry, "splash_damage.png", splash);
    addIcon(registry, "suicide.png", skull);
    addIcon(registry, "landmine.png", mine);
}

} // namespace mediagen
