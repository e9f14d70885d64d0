/*
 * Draws the shared pieces of menu pictures: triangle arrows, shadowed labels and whole buttons.
 * makeButton paints the plate, picks the largest bold label size that fits beside any arrow,
 * centres label and arrow as one group and draws them through drawLabel and drawArrow. Each label
 * draw opens its own Glyphs object on the bold face in fontDir.
 */
#include "GuiStyle.h"

#include "Glyphs.h"

#include <algorithm>

namespace mediagen
{

void drawArrow(Canvas& canvas, float cx, float cy, float size, Arrow arrow, Color color)
{
    float r = size * 0.5f;
    switch (arrow)
    {
    case Arrow::Left:
        canvas.fillPolygon({{cx + r * 0.7f, cy - r}, {cx + r * 0.7f, cy + r}, {cx - r * 0.8f, cy}}, color);
        break;
    case Arrow::Right:
        canvas.fillPolygon({{cx - r * 0.7f, cy - r}, {cx + r * 0.8f, cy}, {cx - r * 0.7f, cy + r}}, color);
        break;
    case Arrow::Up:
        canvas.fillPolygon({{cx - r, cy + r * 0.7f}, {cx, cy - r * 0.8f}, {cx + r, cy + r * 0.7f}}, color);
        break;
    case Arrow::Down:
        canvas.fillPolygon({{cx - r, cy - r * 0.7f}, {cx + r, cy - r * 0.7f}, {cx, cy + r * 0.8f}}, color);
        break;
    case Arrow::None:
        break;
    }
}

void drawLabel(Canvas& canvas, const std::string& fontDir, int pixelSize, float cx, float cy, const std::string& text,
               Color color)
{
    Glyphs glyphs(boldFont(fontDir), pixelSize);
    // The shadow goes first, one pixel down and right, so the label is drawn over it.
    glyphs.drawCentred(canvas, cx + 1, cy + 1, text, palette::shadow);
    glyphs.drawCentred(canvas, cx, cy, text, color);
}

namespace
{

// Picks the largest label size (up to 16 px) that fits the free width.
int fittingTextSize(const std::string& fontDir, const std::string& label, int freeWidth)
{
    // Sizes 16 down to 10 are tried in turn; if none fits, 9 is returned even when it still
    // overflows.
    for (int size = 16; size > 9; --size)
    {
        Glyphs glyphs(boldFont(fontDir), size);
        if (glyphs.textWidth(label) <= freeWidth)
            return size;
    }
    return 9;
}

} // namespace

Canvas makeButton(const std::string& fontDir, int width, int height, const std::string& label, bool active, Arrow arrow)
{
    Canvas canvas(width, height);
    // The plate is centred vertically and at most about 34 pixels high: for a 200x50 button x runs
    // from 2.5 to 196.5 and y from 8 to 41, and the radius is min(8, 0.3 × 33 = 9.9) = 8.
    float x0 = 2.5f, y0 = std::max(2.5f, height * 0.5f - 17.0f), x1 = width - 3.5f, y1 = height - y0 - 1.0f;
    float radius = std::min(8.0f, (y1 - y0) * 0.3f);
    Color top = active ? palette::amberTop : palette::steelTop;
    Color bottom = active ? palette::amberBottom : palette::steelBottom;
    canvas.gradientRoundedRect(x0, y0, x1, y1, radius, top, bottom);
    canvas.bevel(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), 3, 0.25f);
    canvas.strokeRoundedRect(x0, y0, x1, y1, radius, 1.6f, active ? palette::amberEdge : palette::steelEdge);
    canvas.line(x0 + radius, y0 + 2.5f, x1 - radius, y0 + 2.5f, 1.0f, rgb(255, 255, 255, 60));
    canvas.addShadow(1, 2, 1, 0.6f);

    Color ink = active ? rgb(255, 255, 255) : palette::text;
    float cy = (y0 + y1) * 0.5f;
    float arrowSize = std::min(14.0f, (y1 - y0) * 0.45f);
    if (label.empty())
    {
        drawArrow(canvas, width * 0.5f, cy, arrowSize * 1.3f, arrow, ink);
        return canvas;
    }
    int arrowSpace = arrow == Arrow::None ? 0 : static_cast<int>(arrowSize) + 6;
    // For that 200x50 button with an arrow, arrowSize is 14 and arrowSpace 20, leaving 194 - 12 -
    // 20 = 162 pixels for the label.
    int textSize = fittingTextSize(fontDir, label, static_cast<int>(x1 - x0) - 12 - arrowSpace);
    int textWidth = Glyphs(boldFont(fontDir), textSize).textWidth(label);
    float groupLeft = width * 0.5f - (textWidth + arrowSpace) * 0.5f;
    // Left, Up and Down arrows sit before the label and a Right arrow after it, with the 6-pixel
    // gap that arrowSpace counts between them.
    bool arrowFirst = arrow == Arrow::Left || arrow == Arrow::Up || arrow == Arrow::Down;
    float textCentre = groupLeft + (arrowFirst ? arrowSpace : 0) + textWidth * 0.5f;
    drawLabel(canvas, fontDir, textSize, textCentre, cy, label, ink);
    if (arrow != Arrow::None)
    {
        float arrowCentre = arrowFirst ? groupLeft + arrowSize * 0.5f : groupLeft + textWidth + 6 + arrowSize * 0.5f;
        drawArrow(canvas, arrowCentre, cy, arrowSize, arrow, ink);
    }
    return canvas;
}

} // namespace mediagen
