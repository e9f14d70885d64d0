/*
 * Gathers text and images placed at screen positions into as few draw calls as it can, and then
 * draws them. Glyphs of a bitmap font with a sprite bank go into one sprite batch per font and
 * colour pair. Text in other fonts is kept as whole runs that the font draws itself. Images go
 * into one batch per texture. Every call also records a PlacedPiece in call order, whether or not
 * anything gets batched. clear() empties all four lists, so callers clear, place the shown rows
 * again and then draw.
 */
#include "ui/widgets/GlyphBatches.h"

#include <IGUIFont.h>
#include <IGUIFontBitmap.h>
#include <IGUISpriteBank.h>
#include <ITexture.h>
#include <IVideoDriver.h>

#include <algorithm>

using irr::s32;
using irr::u32;

void GlyphBatches::clear()
{
    fontBatches.clear();
    textRuns.clear();
    imageBatches.clear();
    placedPieces.clear();
}

void GlyphBatches::placeText(irr::gui::IGUIFont* rowFont, const irr::core::stringw& text, irr::video::SColor colour,
                             irr::core::position2di at)
{
    // The piece is recorded before the early returns below, so hit tests also see empty text. A
    // null font is recorded with a size of 0 x 0.
    placedPieces.push_back(
        PlacedPiece{at, text, nullptr, rowFont ? rowFont->getDimension(text.c_str()) : irr::core::dimension2du()});
    if (!rowFont || text.empty())
        return;
    irr::gui::IGUISpriteBank* bank = nullptr;
    if (rowFont->getType() == irr::gui::EGFT_BITMAP)
        bank = static_cast<irr::gui::IGUIFontBitmap*>(rowFont)->getSpriteBank();
    if (!bank)
    {
        // Fonts without glyph sprites draw their text themselves.
        textRuns.push_back(TextRun{rowFont, colour, text, at});
        return;
    }
    // A batch is found by matching both font and colour; the same font in two colours makes two
    // batches.
    auto batch = std::find_if(fontBatches.begin(), fontBatches.end(), [&](const FontBatch& candidate) {
        return candidate.font == rowFont && candidate.colour == colour;
    });
    if (batch == fontBatches.end())
    {
        fontBatches.push_back(FontBatch{rowFont, bank, colour, {}, {}});
        // push_back may reallocate the vector, so the iterator is taken again from the new end
        // rather than kept.
        batch = fontBatches.end() - 1;
    }
    auto* bitmapFont = static_cast<irr::gui::IGUIFontBitmap*>(rowFont);
    // The pen is the running x position of each glyph's top-left corner. For "AB": A goes at at.X,
    // the pen moves by A's width, and B goes at at.X plus that width. After B is placed, the pen
    // moves by B's width plus the kerning of B after A.
    s32 pen = at.X;
    for (u32 i = 0; i < text.size(); ++i)
    {
        // The font measures strings, so each character is wrapped in a one-character, null-ended
        // string.
        const wchar_t character[2] = {text[i], 0};
        batch->indices.push_back(bitmapFont->getSpriteNoFromChar(character));
        batch->positions.push_back(irr::core::position2di(pen, at.Y));
        pen += static_cast<s32>(rowFont->getDimension(character).Width);
        if (i > 0)
        {
            const wchar_t previous = text[i - 1];
            pen += rowFont->getKerningWidth(character, &previous);
        }
    }
}

void GlyphBatches::placeImage(irr::video::ITexture* image, irr::core::position2di at)
{
    placedPieces.push_back(PlacedPiece{at, irr::core::stringw(), image, image->getOriginalSize()});
    auto batch = std::find_if(imageBatches.begin(), imageBatches.end(),
                              [&](const ImageBatch& candidate) { return candidate.texture == image; });
    if (batch == imageBatches.end())
    {
        imageBatches.push_back(ImageBatch{image, {}, {}});
        batch = imageBatches.end() - 1;
    }
    const irr::core::dimension2du size = image->getOriginalSize();
    batch->positions.push_back(at);
    batch->sources.push_back(irr::core::recti(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height)));
}

void GlyphBatches::draw(irr::video::IVideoDriver* driver) const
{
    for (const FontBatch& batch : fontBatches)
        batch.bank->draw2DSpriteBatch(batch.indices, batch.positions, nullptr, batch.colour, 0, 0, true, false);
    for (const TextRun& run : textRuns)
    {
        const irr::core::dimension2du size = run.font->getDimension(run.text.c_str());
        // The clip box is one pixel larger than the text's measured size in each direction.
        run.font->draw(
            run.text,
            irr::core::recti(run.position, run.position + irr::core::position2di(static_cast<s32>(size.Width) + 1,
                                                                                 static_cast<s32>(size.Height) + 1)),
            run.colour);
    }
    for (const ImageBatch& batch : imageBatches)
        driver->draw2DImageBatch(batch.texture, batch.positions, batch.sources, nullptr, irr::video::SColor(0xFFFFFFFF),
                                 true);
}
