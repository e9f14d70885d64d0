#pragma once

#include "core/EngineRef.h"
#include "ui/UserInterface.h"
#include "ui/widgets/RenderTargetCache.h"
#include "ui/widgets/TextLayout.h"

#include <IGUIElement.h>
#include <SColor.h>

#include <memory>
#include <vector>

namespace irr
{
namespace gui
{
class IGUIScrollBar;
}
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

// A multi-line text element: a list of Line objects, wrapped at word boundaries into rows,
// of which a window of maxLines rows is shown, aligned left, right or centred. The content
// is drawn into a render-target texture only when it changed, and that one texture is
// shown every frame; without render-target support the area draws directly.
//
// The area owns its lines, kept and laid out by its TextLayout (read through getLayout());
// every change through the area's setters marks it for a new layout at the next draw.
// Servers feed some areas, so it keeps at most maxStoredLines source lines and drops the
// oldest beyond that.
class TextArea : public irr::gui::IGUIElement
{
public:
    static constexpr irr::u32 kAlignLeft = TextLayout::kAlignLeft;
    static constexpr irr::u32 kAlignRight = TextLayout::kAlignRight;
    static constexpr irr::u32 kAlignCentre = TextLayout::kAlignCentre;
    static const char* const defaultFontPath;
    static constexpr irr::u32 defaultMaxStoredLines = TextLayout::defaultMaxStoredLines;

    TextArea(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent);
    ~TextArea() override;

    // Appends the line (none adds nothing); the area owns it from now on.
    void addLine(std::unique_ptr<Line> line);
    // Replaces every line; the area owns the given new lines.
    void setLines(std::vector<std::unique_ptr<Line>> newLines);
    void clear();
    void setVisible(bool visible) override { IGUIElement::setVisible(visible); }
    bool isVisible() const override { return IGUIElement::isVisible(); }
    void setSize(irr::s32 width, irr::s32 height);
    void setPosition(irr::s32 x, irr::s32 y);
    // Positive delta moves the window towards older lines.
    void scroll(irr::s32 delta);
    // Back to the newest lines, following new ones again.
    void scrollToNewest();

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

    // Lines, rows, scroll offset, layout settings and placed pieces.
    const TextLayout& getLayout() const { return layout; }
    irr::u32 getBorderWidth() const { return borderWidth; }
    irr::video::SColor getBackgroundColor() const { return backgroundColor; }
    irr::video::SColor getBorderColor() const { return borderColor; }
    bool isDirty() const { return dirty; }
    irr::video::ITexture* getRenderTarget() const { return renderTarget.getTexture(); }

    // Runs the pending expiry and relayout as a draw would, without drawing.
    void updateLayout();

    void draw() override;
    bool OnEvent(const irr::SEvent& event) override;

protected:
    // The box the text is laid out in: render-target or screen coordinates.
    irr::core::recti layoutBox() const;

private:
    bool showsNothing() const;
    // The layout box less the scroll bar when it shows.
    irr::core::recti textBox() const;
    void relayout();
    void renderToTarget();
    void drawContent(const irr::core::recti& box);

    EngineRef<irr::video::IVideoDriver> driver;
    RenderTargetCache renderTarget{driver.get()}; // goes before the driver it borrows
    TextLayout layout;
    bool showScrollBar = false;
    irr::u32 borderWidth = 1;
    irr::s32 scrollBarWidth = 20;
    irr::video::SColor backgroundColor{0x64000000};
    irr::video::SColor borderColor{0xFF000000};
    EngineRef<irr::video::ITexture> backgroundTexture;
    irr::gui::IGUIScrollBar* scrollBar = nullptr;
    bool dirty = true;
};
