#pragma once

#include <SColor.h>
#include <irrArray.h>
#include <irrString.h>
#include <position2d.h>
#include <rect.h>

#include <vector>

namespace irr
{
namespace gui
{
class IGUIFont;
class IGUISpriteBank;
} // namespace gui
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

// The placed text and images of a text area, gathered into one sprite batch per font and
// colour and one image batch per texture, so a redraw costs a few driver calls. Also keeps
// where each piece went, in drawing order, for hit tests. Borrows the fonts and textures.
class GlyphBatches
{
public:
    // One entry per text piece or image of the shown rows.
    struct PlacedPiece
    {
        irr::core::position2di position;
        irr::core::stringw text; // empty for an image
        irr::video::ITexture* image;
        irr::core::dimension2du size; // the font's box of the text, or the image's own size
    };

    void clear();
    void placeText(irr::gui::IGUIFont* font, const irr::core::stringw& text, irr::video::SColor colour,
                   irr::core::position2di at);
    void placeImage(irr::video::ITexture* image, irr::core::position2di at);
    void draw(irr::video::IVideoDriver* driver) const;
    const std::vector<PlacedPiece>& getPlacedPieces() const { return placedPieces; }

private:
    struct FontBatch
    {
        irr::gui::IGUIFont* font;
        irr::gui::IGUISpriteBank* bank;
        irr::video::SColor colour;
        irr::core::array<irr::u32> indices;
        irr::core::array<irr::core::position2di> positions;
    };
    // Text of a font without a sprite bank, drawn through the font itself.
    struct TextRun
    {
        irr::gui::IGUIFont* font;
        irr::video::SColor colour;
        irr::core::stringw text;
        irr::core::position2di position;
    };
    struct ImageBatch
    {
        irr::video::ITexture* texture;
        irr::core::array<irr::core::position2di> positions;
        irr::core::array<irr::core::recti> sources;
    };

    std::vector<FontBatch> fontBatches;
    std::vector<TextRun> textRuns;
    std::vector<ImageBatch> imageBatches;
    std::vector<PlacedPiece> placedPieces;
};
