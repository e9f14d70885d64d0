// The menus' image buttons (normal and "_a" pressed/hover pictures, exactly the sizes of
// their button rectangles) and the workshop's camouflage swatches.
#include "EntryHelpers.h"
#include "GuiStyle.h"
#include "GuiTextures.h"
#include "TankTextures.h"

namespace mediagen
{

namespace
{

// How one menu button is drawn: its file name, size, label and arrow, and whether it also
// has a pressed ("_a") picture.
struct MenuButtonStyle
{
    const char* name;
    int width;
    int height;
    const char* label;
    Arrow arrow;
    bool twoStates;
};

// The first nine buttons get both pictures, and the four arrow buttons get only the normal one.
// btn_down passes an empty label.
const MenuButtonStyle buttons[] = {
    {"btn_play", 96, 48, "Play", Arrow::None, true},
    {"btn_options", 128, 48, "Options", Arrow::None, true},
    {"btn_quit", 96, 48, "Quit", Arrow::None, true},
    {"btn_disconnect", 196, 48, "Disconnect", Arrow::None, true},
    {"btn_switch_team", 196, 48, "Switch Team", Arrow::None, true},
    {"btn_back", 96, 48, "Back", Arrow::None, true},
    {"btn_default", 128, 48, "Default", Arrow::None, true},
    {"btn_save", 96, 48, "Save", Arrow::None, true},
    {"btn_random", 120, 48, "Random", Arrow::None, true},
    {"btn_next", 90, 45, "Next", Arrow::Right, false},
    {"btn_previous", 100, 45, "Previous", Arrow::Left, false},
    {"btn_up", 100, 45, "Up", Arrow::Up, false},
    {"btn_down", 45, 45, "", Arrow::Down, false},
};

void addButton(MediaRegistry& registry, const MenuButtonStyle& style, bool active)
{
    // For example, btn_play with active set gives media/textures/menu/btn_play_a.png.
    std::string path = std::string("media/textures/menu/") + style.name + (active ? "_a" : "") + ".png";
    // The style is copied into the recipe. Its name and label point to string literals, which live
    // for the whole run.
    registry.add(imageEntry(path, style.width, style.height),
                 [style, active](const GenContext& context, const MediaEntry& entry) {
                     makeButton(context.fontDir, style.width, style.height, style.label, active, style.arrow)
                         .write(context.device, outputPath(context, entry));
                 });
}

// Takes every second pixel of a 128-pixel pattern, so the 45-pixel swatch shows the pattern's
// top-left 90 by 90 (largest index 88). The mask's alpha clears the rounded corners before the
// bevel and edge are drawn on the same rectangle.
Canvas camouflageSwatch(int index)
{
    const int size = 45;
    Canvas pattern = camouflagePattern(index, 128);
    Canvas mask(size, size);
    mask.fillRoundedRect(2, 2, size - 2, size - 2, 6, Color{1, 1, 1, 1});
    Canvas swatch(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            swatch.at(x, y) = withAlpha(pattern.at(x * 2, y * 2), mask.at(x, y).a);
    swatch.bevel(2, 2, size - 2, size - 2, 3, 0.2f);
    swatch.strokeRoundedRect(2, 2, size - 2, size - 2, 6, 1.5f, palette::steelEdge);
    return swatch;
}

} // namespace

// Each normal picture is registered before its pressed one. Then comes one 45 by 45 swatch per
// camouflage index, named from btn_camouflage0 upwards.
void registerMenuButtons(MediaRegistry& registry)
{
    for (const MenuButtonStyle& style : buttons)
    {
        addButton(registry, style, false);
        if (style.twoStates)
            addButton(registry, style, true);
    }
    for (int index = 0; index < camouflageCount; ++index)
    {
        std::string path = "media/textures/menu/btn_camouflage" + std::to_string(index) + ".png";
        registry.add(imageEntry(path, 45, 45), [index](const GenContext& context, const MediaEntry& entry) {
            camouflageSwatch(index).write(context.device, outputPath(context, entry));
        });
    }
}

} // namespace mediagen
