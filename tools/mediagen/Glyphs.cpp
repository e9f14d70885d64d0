/*
 * Wraps one FreeType face at one pixel size: glyph renders each character once into a cached
 * coverage bitmap, and the ink metrics, text width and drawing methods all read that cache. The
 * library and face stay open for the object's lifetime and are released by the destructor, which
 * is why copying is forbidden.
 */
#include "Glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mediagen
{

Glyphs::Glyphs(const std::string& fontFile, int pixelSize)
{
    FT_Library ftLibrary = nullptr;
    if (FT_Init_FreeType(&ftLibrary) != 0)
        throw std::runtime_error("FreeType could not start");
    library = ftLibrary;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(ftLibrary, fontFile.c_str(), 0, &ftFace) != 0)
    {
        FT_Done_FreeType(ftLibrary);
        throw std::runtime_error("FreeType could not open " + fontFile);
    }
    face = ftFace;
    // A width of zero makes FreeType follow the height; the size metrics are 26.6 fixed point, so
    // dividing by 64 and rounding up gives whole pixels, and the negative descender is turned
    // positive.
    FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixelSize));
    ascent = static_cast<int>(std::ceil(ftFace->size->metrics.ascender / 64.0));
    descent = static_cast<int>(std::ceil(-ftFace->size->metrics.descender / 64.0));
}

Glyphs::~Glyphs()
{
    FT_Done_Face(static_cast<FT_Face>(face));
    FT_Done_FreeType(static_cast<FT_Library>(library));
}

const Glyphs::Glyph& Glyphs::glyph(unsigned code)
{
    // Each code is rendered once; the returned reference into the map stays valid as further codes
    // are added.
    auto found = cache.find(code);
    if (found != cache.end())
        return found->second;
    Glyph result;
    FT_Face ftFace = static_cast<FT_Face>(face);
    // If FreeType cannot load the character, an empty glyph with zero advance is cached, so it
    // draws nothing and adds no width.
    if (FT_Load_Char(ftFace, code, FT_LOAD_RENDER) == 0)
    {
        const FT_Bitmap& bitmap = ftFace->glyph->bitmap;
        result.width = static_cast<int>(bitmap.width);
        result.height = static_cast<int>(bitmap.rows);
        result.left = ftFace->glyph->bitmap_left;
        result.top = ftFace->glyph->bitmap_top;
        result.advance = static_cast<int>(std::lround(ftFace->glyph->advance.x / 64.0));
        result.coverage.resize(static_cast<size_t>(result.width) * result.height);
        for (int y = 0; y < result.height; ++y)
            for (int x = 0; x < result.width; ++x)
                result.coverage[static_cast<size_t>(y) * result.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    }
    return cache.emplace(code, std::move(result)).first->second;
}

int Glyphs::inkAscender()
{
    int top = 0;
    for (unsigned code = 32; code <= 126; ++code)
        if (glyph(code).height > 0)
            top = std::max(top, glyph(code).top);
    return top;
}

int Glyphs::inkDescender()
{
    int below = 0;
    // Ink below the baseline is height minus top: a glyph 15 rows high with top 11 reaches 4 rows
    // down, and an empty glyph gives 0.
    for (unsigned code = 32; code <= 126; ++code)
        below = std::max(below, glyph(code).height - glyph(code).top);
    return below;
}

int Glyphs::textWidth(const std::string& text)
{
    int width = 0;
    for (unsigned char c : text)
        width += glyph(c).advance;
    return width;
}

void Glyphs::drawText(Canvas& canvas, float x, float baseline, const std::string& text, Color color)
{
    int penX = static_cast<int>(std::lround(x));
    int baseY = static_cast<int>(std::lround(baseline));
    for (unsigned char c : text)
    {
        const Glyph& g = glyph(c);
        for (int y = 0; y < g.height; ++y)
            for (int gx = 0; gx < g.width; ++gx)
                canvas.blend(penX + g.left + gx, baseY - g.top + y, color,
                             g.coverage[static_cast<size_t>(y) * g.width + gx] / 255.0f);
        penX += g.advance;
    }
}

void Glyphs::drawCentred(Canvas& canvas, float cx, float cy, const std::string& text, Color color)
{
    float x = cx - textWidth(text) * 0.5f;
    // A baseline half a capital height below cy centres the capitals: with a capital height of 10
    // and cy 12.5 the baseline is 17.5, which drawText rounds to 18.
    drawText(canvas, x, cy + capHeight() * 0.5f, text, color);
}

std::string regularFont(const std::string& fontDir)
{
    return fontDir + "/DejaVuSans.ttf";
}

std::string boldFont(const std::string& fontDir)
{
    return fontDir + "/DejaVuSans-Bold.ttf";
}

} // namespace mediagen
