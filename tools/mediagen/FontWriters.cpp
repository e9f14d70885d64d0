#include "FontWriters.h"

#include "Canvas.h"
#include "Glyphs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace mediagen
{

namespace
{

constexpr unsigned firstChar = 32;
constexpr unsigned lastChar = 126;

int powerOfTwoAtLeast(int value)
{
    int size = 1;
    while (size < value)
        size *= 2;
    return size;
}

// Copies a glyph's coverage as white ink with the coverage in alpha; ink outside the clip
// rows is dropped (the box keeps its reserved marker row free).
void inkGlyph(Canvas& canvas, const Glyphs::Glyph& glyph, int x, int y, int clipTop, int clipBottom)
{
    for (int gy = 0; gy < glyph.height; ++gy)
    {
        int py = y + gy;
        if (py < clipTop || py >= clipBottom)
            continue;
        for (int gx = 0; gx < glyph.width; ++gx)
        {
            unsigned char coverage = glyph.coverage[static_cast<size_t>(gy) * glyph.width + gx];
            if (coverage > 0 && x + gx >= 0 && x + gx < canvas.width())
                canvas.at(x + gx, py) = Color{1.0f, 1.0f, 1.0f, coverage / 255.0f};
        }
    }
}

struct Placed
{
    unsigned code;
    int x;
    int y;
    int width;
};

// Shelf packing of boxes of one height; returns the used height.
int packRows(std::vector<Placed>& boxes, int atlasWidth, int boxHeight, int gap)
{
    int x = 0, y = 0;
    for (Placed& box : boxes)
    {
        if (x + box.width + gap > atlasWidth)
        {
            x = 0;
            y += boxHeight + gap;
        }
        box.x = x;
        box.y = y;
        x += box.width + gap;
    }
    return y + boxHeight + gap;
}

std::string escapeXml(unsigned code)
{
    switch (code)
    {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '"':
        return "&quot;";
    default:
        return std::string(1, static_cast<char>(code));
    }
}

} // namespace

void writeImageFont(irr::IrrlichtDevice* device, const std::string& pngPath, const std::string& fontFile, int pixelSize)
{
    Glyphs glyphs(fontFile, pixelSize);
    // One free row on top keeps the marker pixel clear of ink; below it the rows are as
    // high as the ink, so that the panels' texts fit their boxes. The row below the box
    // holds the lower-right markers.
    int boxHeight = 1 + glyphs.inkLineHeight();
    std::vector<Placed> boxes;
    for (unsigned code = firstChar; code <= lastChar; ++code)
    {
        const Glyphs::Glyph& glyph = glyphs.glyph(code);
        int width = std::max(glyph.advance, std::max(0, glyph.left) + glyph.width);
        boxes.push_back(Placed{code, 0, 0, std::max(width, code == ' ' ? 3 : 1)});
    }
    const int atlasWidth = 256;
    int usedHeight = packRows(boxes, atlasWidth, boxHeight + 1, 1);
    Canvas canvas(atlasWidth, powerOfTwoAtLeast(usedHeight), rgb(0, 0, 0));
    const Color topLeft = rgb(255, 255, 0), lowerRight = rgb(255, 0, 0);
    for (const Placed& box : boxes)
    {
        const Glyphs::Glyph& glyph = glyphs.glyph(box.code);
        int baseline = box.y + 1 + glyphs.inkAscender();
        inkGlyph(canvas, glyph, box.x + std::max(0, glyph.left), baseline - glyph.top, box.y + 1, box.y + boxHeight);
        canvas.at(box.x, box.y) = topLeft;
        canvas.at(box.x + box.width, box.y + boxHeight) = lowerRight;
    }
    // The first glyph's box starts at (0,0): its top-left marker doubles as the format's
    // marker sample; pixel (1,0) names the lower-right colour and (2,0) the background.
    canvas.at(1, 0) = lowerRight;
    canvas.at(2, 0) = rgb(0, 0, 0);
    canvas.write(device, pngPath);
}

namespace
{
// An XML glyph's box spans its whole advance with the ink at its left bearing (ink that
// reaches past the advance widens the box); an empty glyph (space) is all advance.
int xmlBoxWidth(const Glyphs::Glyph& glyph)
{
    if (glyph.width <= 0)
        return std::max(1, glyph.advance);
    return std::max(glyph.advance, std::max(0, glyph.left) + glyph.width);
}
} // namespace

void writeXmlFont(irr::IrrlichtDevice* device, const std::string& xmlPath, const std::string& fontFile, int pixelSize)
{
    Glyphs glyphs(fontFile, pixelSize);
    // Rows as high as the ink: the panels' texts fit the boxes they are given.
    int lineHeight = glyphs.inkLineHeight();
    std::vector<Placed> boxes;
    for (unsigned code = firstChar; code <= lastChar; ++code)
    {
        const Glyphs::Glyph& glyph = glyphs.glyph(code);
        boxes.push_back(Placed{code, 0, 0, xmlBoxWidth(glyph)});
    }
    int atlasWidth = pixelSize > 24 ? 512 : 256;
    int usedHeight = packRows(boxes, atlasWidth, lineHeight, 2);
    Canvas canvas(atlasWidth, powerOfTwoAtLeast(usedHeight), Color{1, 1, 1, 0});

    std::filesystem::path xml(xmlPath);
    std::string atlasName = xml.stem().string() + ".png";
    std::filesystem::create_directories(xml.parent_path());
    std::ofstream out(xmlPath, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n";
    out << "<Texture index=\"0\" filename=\"" << atlasName << "\" hasAlpha=\"true\" />\n";
    for (const Placed& box : boxes)
    {
        const Glyphs::Glyph& glyph = glyphs.glyph(box.code);
        inkGlyph(canvas, glyph, box.x + std::max(0, glyph.left), box.y + glyphs.inkAscender() - glyph.top, box.y,
                 box.y + lineHeight);
        // No under- or overhang: the text areas advance by a glyph's width plus the font's
        // kerning for the pair, which adds the hangs a second time.
        out << "<c c=\"" << escapeXml(box.code) << "\" r=\"" << box.x << ", " << box.y << ", " << box.x + box.width
            << ", " << box.y + lineHeight << "\" u=\"0\" o=\"0\" i=\"0\" />\n";
    }
    out << "</font>\n";
    if (!out)
        throw std::runtime_error("cannot write " + xmlPath);
    canvas.write(device, (xml.parent_path() / atlasName).string());
}

} // namespace mediagen
