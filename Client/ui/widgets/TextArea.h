#pragma once

#include "core/EngineRef.h"
#include "ui/UserInterface.h"

#include <IGUIElement.h>
#include <SColor.h>
#include <irrArray.h>
#include <position2d.h>

#include <memory>
#include <vector>

namespace irr
{
namespace gui
{
class IGUIFont;
class IGUIScrollBar;
class IGUISpriteBank;
} // namespace gui
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

class Line;

// A multi-line text element: a list of Line objects, wrapped at word boundaries into rows,
// of which a window of maxLines rows is shown, aligned left, right or centred. The content
// is drawn into a render-target texture only when it changed, and that one texture is
// shown every frame; without render-target support the area draws directly.
//
// The area owns its lines. Servers feed some areas, so it keeps at most maxStoredLines
// source lines and drops the oldest beyond that.
class TextArea : public irr::gui::IGUIElement, public ITextArea
{
public:
    enum Alignment : irr::u32
    {
        kAlignLeft = 0,
        kAlignRight = 1,
        kAlignCentre = 2
    };
    static const char* const defaultFontPath;
    static constexpr irr::u32 defaultMaxStoredLines = 256;

    TextArea(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent);
    ~TextArea() override;

    // Appends the line (none adds nothing); the area owns it from now on.
    void addLine(std::unique_ptr<Line> line) override;
    // Replaces every line; the area owns the given new lines.
    void setLines(std::vector<std::unique_ptr<Line>> newLines);
    void clear() override;
    void setVisible(bool visible) override { IGUIElement::setVisible(visible); }
    bool isVisible() const override { return IGUIElement::isVisible(); }
    void setSize(irr::s32 width, irr::s32 height);
    void setPosition(irr::s32 x, irr::s32 y);
    // Positive delta moves the window towards older lines.
    void scroll(irr::s32 delta);

    void setMaxLines(irr::u32 count);
    void setWordWrap(bool on);
    void setAutoScroll(bool on);
    void setShowScrollBar(bool on);
    void setTextAlignment(irr::u32 alignment);
    void setBorderWidth(irr::u32 pixels);
    void setPadding(irr::s32 pixels);
    void setScrollBarWidth(irr::s32 pixels);
    void setBackgroundColor(irr::video::SColor colour);
    void setBorderColor(irr::video::SColor colour);
    // Grabs the texture (none removes it).
    void setBackgroundTexture(irr::video::ITexture* texture);
    // None keeps the current font.
    void setFont(irr::gui::IGUIFont* newFont);
    void setLineSpacing(irr::s32 pixels);
    void setMaxStoredLines(irr::u32 count);
    void markDirty() { dirty = true; }

    irr::u32 getMaxLines() const { return maxLines; }
    irr::u32 getBorderWidth() const { return borderWidth; }
    irr::s32 getPadding() const { return padding; }
    irr::video::SColor getBackgroundColor() const { return backgroundColor; }
    irr::video::SColor getBorderColor() const { return borderColor; }
    irr::u32 getTextAlignment() const { return textAlignment; }
    bool getWordWrap() const { return wordWrap; }
    irr::s32 getLineSpacing() const { return lineSpacing; }
    irr::gui::IGUIFont* getFont() const { return font; }
    irr::s32 getScrollOffset() const { return scrollOffset; }
    bool isDirty() const { return dirty; }
    const std::vector<std::unique_ptr<Line>>& getLines() const { return lines; }
    // The rows of the last layout (all of them, not only the window).
    const std::vector<std::unique_ptr<Line>>& getDisplayLines() const { return displayLines; }
    irr::video::ITexture* getRenderTarget() const { return renderTarget; }

    // Where the last layout put the text: one entry per text piece or image of the shown
    // rows, in drawing order. Tests and callers that need to hit-test read it.
    struct PlacedPiece
    {
        irr::core::position2di position;
        irr::core::stringw text; // empty for an image
        irr::video::ITexture* image;
    };
    const std::vector<PlacedPiece>& getPlacedPieces() const { return placedPieces; }

    // Runs the pending expiry and relayout as a draw would, without drawing.
    void updateLayout();

    void draw() override;
    bool OnEvent(const irr::SEvent& event) override;

protected:
    // The box the text is laid out in: render-target or screen coordinates.
    irr::core::recti layoutBox() const;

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

    bool usesRenderTarget() const;
    void relayout();
    void layoutLines(bool follow);
    void wrapLine(const Line& source, irr::s32 left, irr::s32 right);
    void placeGlyphs(const irr::core::recti& box);
    void placeRow(const Line& row, irr::s32 left, irr::s32 right, irr::s32 y);
    void placeText(irr::gui::IGUIFont* rowFont, const irr::core::stringw& text, irr::video::SColor colour,
                   irr::core::position2di at);
    void placeImage(irr::video::ITexture* image, irr::core::position2di at);
    void renderToTarget();
    void drawContent(const irr::core::recti& box);
    void removeExpiredLines();
    void dropOldestBeyondBound();
    void clearBatches();
    irr::gui::IGUIFont* fontOf(const Line& line) const;

    EngineRef<irr::video::IVideoDriver> driver; // the render target is removed from it when the area dies
    irr::video::ITexture* renderTarget = nullptr;
    std::vector<FontBatch> fontBatches;
    std::vector<TextRun> textRuns;
    std::vector<ImageBatch> imageBatches;
    std::vector<PlacedPiece> placedPieces;
    std::vector<std::unique_ptr<Line>> lines;
    std::vector<std::unique_ptr<Line>> displayLines;
    bool wordWrap = true;
    bool autoScroll = true;
    bool showScrollBar = false;
    irr::u32 textAlignment = kAlignLeft;
    irr::u32 borderWidth = 1;
    irr::s32 padding = 5;
    irr::s32 scrollBarWidth = 20;
    irr::u32 maxLines = 10;
    irr::u32 maxStoredLines = defaultMaxStoredLines;
    irr::video::SColor backgroundColor{0x64000000};
    irr::video::SColor borderColor{0xFF000000};
    EngineRef<irr::video::ITexture> backgroundTexture;
    irr::gui::IGUIFont* font = nullptr;
    irr::s32 scrollOffset = -1;
    irr::s32 lineSpacing = 0;
    irr::gui::IGUIScrollBar* scrollBar = nullptr;
    bool dirty = true;
    bool hasPendingExpiry = false;
    // The driver refused a render target once: draw directly from then on.
    bool renderTargetFailed = false;
};
