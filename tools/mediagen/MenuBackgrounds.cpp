// Full-screen menu pictures (a dusk landscape with a tank on the ridge), the title text,
// the workshop heading, the credits badges and the mouse cursor.
#include "EntryHelpers.h"
#include "Glyphs.h"
#include "GuiStyle.h"
#include "GuiTextures.h"

#include <cmath>

namespace mediagen
{

namespace
{

// Size of the full-screen pictures; landscape returns a canvas of exactly this size.
constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;

// Returns the screen y of a skyline at column x. Higher noise lifts the ridge because canvas y
// grows downwards. The fixed 0.5 turns 2D noise into a 1D profile, and x / 220 sets the width of
// the hills.
float ridge(float x, float base, float amplitude, unsigned seed)
{
    return base - amplitude * fbm(x / 220.0f, 0.5f, seed, 4);
}

void drawTankSilhouette(Canvas& canvas, float x, float groundY, float scale, Color colour)
{
    // Maps tank-local coordinates, with y pointing up from the ground, onto the canvas around (x,
    // groundY) at the given scale.
    auto p = [&](float px, float py) { return Point{x + px * scale, groundY - py * scale}; };
    canvas.fillPolygon({p(-60, 6), p(60, 6), p(70, 22), p(64, 34), p(-66, 34), p(-72, 20)}, colour); // tracks + hull
    canvas.fillPolygon({p(-34, 34), p(26, 34), p(20, 54), p(-28, 54)}, colour); // turret
    // The two lines are the gun, running right from the turret, and a thin antenna rising from the
    // turret's rear.
    canvas.line(x + 18 * scale, groundY - 45 * scale, x + 110 * scale, groundY - 52 * scale, 6 * scale, colour);
    canvas.line(x - 20 * scale, groundY - 54 * scale, x - 26 * scale, groundY - 78 * scale, 1.5f * scale, colour);
}

// Paints in this order: sky with clouds, three ridges from far to near, the tank, grain, then a
// vignette times brightness. Each step overwrites the one before, so the order decides what covers
// what.
Canvas landscape(float brightness)
{
    Canvas canvas(screenWidth, screenHeight);
    for (int y = 0; y < screenHeight; ++y)
    {
        Color sky = mix(rgb(22, 30, 48), rgb(196, 116, 58), std::pow(y / float(screenHeight), 1.6f));
        for (int x = 0; x < screenWidth; ++x)
        {
            float cloud = fbm(x / 260.0f, y / 90.0f, 11u, 4);
            // Clouds appear only where noise exceeds 0.52. The amount fades linearly towards the
            // bottom edge and reaches zero at y = 720.
            float amount = std::max(0.0f, cloud - 0.52f) * 1.8f * (1.0f - y / float(screenHeight));
            canvas.at(x, y) = mix(sky, rgb(120, 96, 100), amount);
        }
    }
    const Color layers[] = {rgb(74, 62, 70), rgb(46, 42, 46), rgb(24, 24, 26)};
    for (int layer = 0; layer < 3; ++layer)
    {
        // Layer 0 lies at 470 with amplitude 150 and layer 2 at 610 with amplitude 90. Each ridge
        // fills its column down to the bottom. The x offset and the seed 20 + layer keep the
        // profiles apart.
        float base = 470.0f + layer * 70.0f;
        for (int x = 0; x < screenWidth; ++x)
            canvas.fillRect(x, ridge(x + layer * 400.0f, base, 150.0f - layer * 30.0f, 20u + layer), x + 1,
                            screenHeight, layers[layer]);
    }
    float tankX = 930.0f;
    // These arguments repeat the nearest ridge (layer 2: x + 800, base 610, amplitude 90, seed
    // 22), so the tank stands on the front ridge, sunk 4 pixels into it.
    drawTankSilhouette(canvas, tankX, ridge(tankX + 800.0f, 610.0f, 90.0f, 22u) + 4.0f, 1.3f, rgb(14, 14, 16));
    canvas.grain(0.04f, 13u, 2.0f);
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
        {
            // dx and dy run from -0.5 to 0.5, so the factor is 1 at the centre and 1 - 0.9 * 0.5 =
            // 0.55 at the corners, all times brightness.
            float dx = (x - screenWidth * 0.5f) / screenWidth, dy = (y - screenHeight * 0.5f) / screenHeight;
            canvas.at(x, y) = scaled(canvas.at(x, y), brightness * (1.0f - 0.9f * (dx * dx + dy * dy)));
        }
    return canvas;
}

// Text filled with a vertical gradient over a soft dark outline, on transparency.
Canvas titleText(const std::string& fontDir, int width, int height, int pixelSize, const std::string& text, Color top,
                 Color bottom)
{
    // The mask holds only the text shape. Its alpha cuts out the gradient fill and, once blurred,
    // becomes the dark outline.
    Canvas mask(width, height);
    Glyphs(boldFont(fontDir), pixelSize).drawCentred(mask, width * 0.5f, height * 0.5f, text, Color{1, 1, 1, 1});
    Canvas title(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            title.at(x, y) = withAlpha(mix(top, bottom, y / float(height)), mask.at(x, y).a);
    Canvas outline = mask;
    outline.blur(2);
    // Outline alpha is boosted 2.5 times and capped at 1, so the blurred edge stays dark near the
    // letters. The title is then drawn over it.
    Canvas result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result.at(x, y) = Color{0.05f, 0.05f, 0.04f, std::min(1.0f, outline.at(x, y).a * 2.5f)};
    result.draw(title, 0, 0);
    return result;
}

Canvas loadScreen(const std::string& fontDir)
{
    Canvas canvas = landscape(0.7f);
    // The 800-wide title is centred, since (1280 - 800) / 2 = 240.
    canvas.draw(titleText(fontDir, 800, 200, 140, "Brakmor", rgb(255, 220, 140), rgb(210, 110, 30)), 240, 180);
    drawLabel(canvas, fontDir, 28, screenWidth * 0.5f, 430, "Loading...", palette::text);
    return canvas;
}

// The coloured disc and white ring sit on the left, and the label is centred at x 70 in the
// remaining space.
Canvas badge(const std::string& fontDir, const std::string& label, Color accent)
{
    Canvas canvas(110, 40);
    canvas.gradientRoundedRect(1.5f, 1.5f, 108.5f, 38.5f, 7, rgb(60, 66, 58), rgb(30, 34, 30));
    canvas.strokeRoundedRect(1.5f, 1.5f, 108.5f, 38.5f, 7, 1.5f, palette::steelEdge);
    canvas.fillCircle(20, 20, 12, accent);
    canvas.fillRing(20, 20, 6, 8.5f, rgb(255, 255, 255, 220));
    Glyphs glyphs(boldFont(fontDir), 13);
    glyphs.drawCentred(canvas, 70, 20, label, palette::text);
    return canvas;
}

Canvas cursor()
{
    Canvas canvas(32, 32);
    std::vector<Point> arrow = {{1, 1}, {1, 23}, {6.5f, 18}, {10.5f, 27}, {14, 25.5f}, {10, 16.5f}, {17, 16.5f}};
    canvas.fillPolygon(arrow, rgb(250, 250, 244));
    canvas.strokePolygon(arrow, 1.4f, rgb(10, 10, 10));
    canvas.addShadow(2, 2, 1, 0.4f);
    return canvas;
}

using Painter = std::function<Canvas(const std::string& fontDir)>;

// The painter is copied into the recipe, which paints with the run's font folder and writes to the
// entry's output path.
void addPicture(MediaRegistry& registry, const std::string& path, int width, int height, Painter paint)
{
    registry.add(imageEntry(path, width, height), [paint](const GenContext& context, const MediaEntry& entry) {
        paint(context.fontDir).write(context.device, outputPath(context, entry), 85);
    });
}

} // namespace

// Every declared size equals the size of the canvas its painter returns. Painters that need no
// font take the folder argument and ignore it so that they fit Painter.
void registerMenuBackgrounds(MediaRegistry& registry)
{
    addPicture(registry, "media/textures/menu/load_screen.jpg", screenWidth, screenHeight, loadScreen);
    addPicture(registry, "media/textures/menu/logo.jpg", screenWidth, screenHeight,
               [](const std::string&) { return landscape(1.0f); });
    addPicture(registry, "media/textures/menu/in_game.jpg", screenWidth, screenHeight,
               [](const std::string&) { return landscape(0.35f); });
    addPicture(registry, "media/textures/menu/cursor.png", 32, 32, [](const std::string&) { return cursor(); });
    addPicture(registry, "media/textures/quillfen_logo.png", 400, 100, [](const std::string& fontDir) {
        return titleText(fontDir, 400, 100, 70, "Brakmor", rgb(255, 224, 150), rgb(214, 112, 28));
    });
    addPicture(registry, "media/textures/menu/customise_your_tank.png", 512, 64, [](const std::string& fontDir) {
        return titleText(fontDir, 512, 64, 36, "Customise your tank", rgb(255, 255, 250), rgb(200, 200, 186));
    });
    addPicture(registry, "media/textures/irrlicht_logo.png", 110, 40,
               [](const std::string& fontDir) { return badge(fontDir, "Graphics", rgb(60, 120, 190)); });
    addPicture(registry, "media/textures/bullet_logo.png", 110, 40,
               [](const std::string& fontDir) { return badge(fontDir, "Physics", rgb(190, 70, 50)); });
    addPicture(registry, "media/textures/caudio_logo.png", 110, 40,
               [](const std::string& fontDir) { return badge(fontDir, "Audio", rgb(70, 160, 80)); });
}

} // namespace mediagen
