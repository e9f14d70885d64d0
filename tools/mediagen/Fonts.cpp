// The GUI's fonts: three image fonts of DejaVu Sans for the engine's elements and text
// areas, three bold XML bitmap fonts for the workshop, HUD centre text and name tags.
#include "EntryHelpers.h"
#include "FontWriters.h"
#include "Glyphs.h"
#include "MediaRegistry.h"

namespace mediagen
{

namespace
{

void addImageFont(MediaRegistry& registry, const std::string& path, int pixelSize)
{
    MediaEntry entry = fileEntry(path, MediaKind::ImageFont);
    registry.add(entry, [pixelSize](const GenContext& context, const MediaEntry& self) {
        writeImageFont(context.device, outputPath(context, self), regularFont(context.fontDir), pixelSize);
    });
}

void addXmlFont(MediaRegistry& registry, const std::string& stem, int pixelSize)
{
    MediaEntry entry = fileEntry(stem + ".xml", MediaKind::XmlFont);
    registry.add(entry, [pixelSize](const GenContext& context, const MediaEntry& self) {
        writeXmlFont(context.device, outputPath(context, self), boldFont(context.fontDir), pixelSize);
    });
    registry.addWithoutRecipe(imageEntry(stem + ".png"));
}

} // namespace

void registerFonts(MediaRegistry& registry)
{
    // The GUI's own font: the options' widest labels (" Master        Volume", "Post Process
    // Effects") fit the 127 pixels a 150-pixel check box leaves right of its square.
    addImageFont(registry, "media/fonts/fontlucida.png", 12);
    addImageFont(registry, "media/fonts/fontlucida_rtt.png", 13);
    addImageFont(registry, "media/fonts/fontlucida_rtt2.png", 14);
    addXmlFont(registry, "media/fonts/stencil", 19);
    // The HUD's centre line "PRESS - ENTER - TO JOIN" fits its 380-pixel inner width.
    addXmlFont(registry, "media/fonts/stencil_big", 26);
    addXmlFont(registry, "media/fonts/player_name", 32);
}

} // namespace mediagen
