#pragma once

#include "ui/widgets/GlyphBatches.h"

#include <memory>
#include <vector>

class Line;

// What a text area shows and where: its source lines (at most maxStoredLines, the oldest
// dropped beyond), the rows they wrap into, the window of maxLines rows the scroll offset
// selects, and the glyphs of that window placed in a box. The box comes from the area,
// which also decides when to lay out again. Owns its lines; borrows the font.
class TextLayout
{
public:
    enum Alignment : irr::u32
    {
        kAlignLeft = 0,
        kAlignRight = 1,
        kAlignCentre = 2
    };
    static constexpr irr::u32 defaultMaxStoredLines = 256;

    // Appends the line (none adds nothing).
    void addLine(std::unique_ptr<Line> line);
    // Replaces every line by the given ones (none among them skipped).
    void setLines(std::vector<std::unique_ptr<Line>> newLines);
    void clear();
    // Positive delta moves the window towards older lines; the rows are laid out again in box.
    // Auto-scroll leaves a window moved off the newest lines where it is until a scroll
    // brings it back down to them (or every line fits, or the area is cleared or sent to
    // its newest lines).
    void scroll(irr::s32 delta, const irr::core::recti& box);
    // The window on the newest lines, following those that come; laid out again in box.
    void scrollToNewest(const irr::core::recti& box);

    void setMaxLines(irr::u32 count) { maxLines = count; }
    void setWordWrap(bool on) { wordWrap = on; }
    void setAutoScroll(bool on) { autoScroll = on; }
    void setTextAlignment(irr::u32 alignment) { textAlignment = alignment; }
    void setPadding(irr::s32 pixels) { padding = pixels; }
    void setLineSpacing(irr::s32 pixels) { lineSpacing = pixels; }
    // None keeps the current font.
    void setFont(irr::gui::IGUIFont* newFont);
    void setMaxStoredLines(irr::u32 count);

    irr::u32 getMaxLines() const { return maxLines; }
    irr::s32 getPadding() const { return padding; }
    irr::u32 getTextAlignment() const { return textAlignment; }
    bool getWordWrap() const { return wordWrap; }
    irr::s32 getLineSpacing() const { return lineSpacing; }
    irr::gui::IGUIFont* getFont() const { return font; }
    irr::s32 getScrollOffset() const { return scrollOffset; }
    const std::vector<std::unique_ptr<Line>>& getLines() const { return lines; }
    // The rows of the last layout (all of them, not only the window).
    const std::vector<std::unique_ptr<Line>>& getDisplayLines() const { return displayLines; }
    // Where the last layout put the text, in drawing order.
    const std::vector<GlyphBatches::PlacedPiece>& getPlacedPieces() const { return batches.getPlacedPieces(); }
    const GlyphBatches& getBatches() const { return batches; }

    // A line of the last layout expires or starts later: the area must look again.
    bool hasPendingExpiry() const { return pendingExpiry; }
    // Whether any line had expired and went.
    bool removeExpiredLines();
    // The window's rows wrapped into box; with follow, auto-scroll keeps the newest in view
    // unless the reader scrolled away from them.
    void layOut(bool follow, const irr::core::recti& box);
    // The window's rows placed into box as glyph and image batches.
    void place(const irr::core::recti& box);

private:
    void wrapLine(const Line& source, irr::s32 left, irr::s32 right);
    void placeRow(const Line& row, irr::s32 left, irr::s32 right, irr::s32 y);
    void dropOldestBeyondBound();
    irr::gui::IGUIFont* fontOf(const Line& line) const;

    std::vector<std::unique_ptr<Line>> lines;
    std::vector<std::unique_ptr<Line>> displayLines;
    GlyphBatches batches;
    irr::gui::IGUIFont* font = nullptr;
    bool wordWrap = true;
    bool autoScroll = true;
    irr::u32 textAlignment = kAlignLeft;
    irr::s32 padding = 5;
    irr::u32 maxLines = 10;
    irr::u32 maxStoredLines = defaultMaxStoredLines;
    irr::s32 scrollOffset = -1;
    bool followNewest = true; // auto-scroll applies: no scroll left the newest lines
    irr::s32 lineSpacing = 0;
    bool pendingExpiry = false;
};
