#pragma once

#include "Canvas.h"

#include <map>
#include <string>
#include <vector>

namespace mediagen
{

// One DejaVu face at one pixel size, rasterised by FreeType into coverage bitmaps.
class Glyphs
{
public:
    struct Glyph
    {
        int width = 0;
        int height = 0;
        int left = 0; // pen position to the first ink column
        int top = 0; // baseline to the first ink row (up is positive)
        int advance = 0; // pen movement in pixels
        std::vector<unsigned char> coverage;
    };

    // Throws std::runtime_error when FreeType cannot open the font.
    Glyphs(const std::string& fontFile, int pixelSize);
    ~Glyphs();
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;

    const Glyph& glyph(unsigned code);
    int ascender() const { return ascent; }
    int descender() const { return descent; } // pixels below the baseline, positive
    int lineHeight() const { return ascent + descent; }
    // How far the ink of the printable ASCII glyphs reaches above and below the baseline:
    // the face's own ascender and descender leave room for accents these fonts never
    // carry, which would space the rows of a text a fifth wider than their ink needs.
    int inkAscender();
    int inkDescender();
    int inkLineHeight() { return inkAscender() + inkDescender(); }
    int capHeight() { return glyph('H').top; }

    int textWidth(const std::string& text);
    void drawText(Canvas& canvas, float x, float baseline, const std::string& text, Color color);
    // Centres the text's box on (cx, cy), vertically by the capital height so that labels
    // look centred whatever their descenders.
    void drawCentred(Canvas& canvas, float cx, float cy, const std::string& text, Color color);

private:
    void* library = nullptr; // FT_Library, kept opaque so FreeType stays out of this header
    void* face = nullptr; // FT_Face
    int ascent = 0;
    int descent = 0;
    std::map<unsigned, Glyph> cache;
};

// Paths of the two DejaVu faces the generator uses (fonts-dejavu-core has both).
std::string regularFont(const std::string& fontDir);
std::string boldFont(const std::string& fontDir);

} // namespace mediagen
