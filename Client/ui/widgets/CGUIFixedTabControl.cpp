/*
 * Keeps CGUIFixedTab pages in an array beside the element's child list, and renumber keeps each
 * page's number equal to its index after every insertion or removal. The page at activeTab is the
 * visible one, and activeTab is -1 while there are no pages. Tab buttons sit every extraWidth
 * pixels from currentScrollIndex along a strip at the top or bottom. When they overflow, two
 * buttons at the strip's right end scroll one tab at a time. recalculateScrollBar reruns after any
 * change of size, tab count, height, alignment, width or scroll index, because getTabAt and
 * drawStrip read the scrollControl flag it sets.
 */
#include "ui/widgets/CGUIFixedTabControl.h"

#include "ui/widgets/CGUIFixedTab.h"

#include <IAttributes.h>
#include <IGUIButton.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IGUISpriteBank.h>
#include <IVideoDriver.h>

#include <initializer_list>

namespace irr
{
namespace gui
{

CGUIFixedTabControl::CGUIFixedTabControl(IGUIEnvironment* environment, IGUIElement* parent,
                                         const core::recti& rectangle, bool fill, bool withBorder, s32 id)
    : IGUITabControl(environment, parent, id, rectangle), border(withBorder), fillBackground(fill)
{
    IGUISkin* skin = Environment->getSkin();
    // Strip height is the skin's button height plus 2, or 32 with no skin.
    tabHeight = skin ? skin->getSize(EGDS_BUTTON_HEIGHT) + 2 : 32;
    upButton = shareRef(Environment->addButton(core::recti(0, 0, 10, 10), this));
    downButton = shareRef(Environment->addButton(core::recti(0, 0, 10, 10), this));
    for (IGUIButton* button : {upButton.get(), downButton.get()})
    {
        button->setSubElement(true);
        button->setTabStop(false);
        button->setVisible(false);
        button->setOverrideFont(Environment->getBuiltInFont());
    }
    refreshScrollIcons();
    placeScrollButtons();
    setTabStop(true);
    setNotClipped(false);
}

CGUIFixedTabControl::~CGUIFixedTabControl() = default;

// Page area in the control's own coordinates, past the strip and a 1-pixel frame: a 200x100
// control with tabHeight 32 gives (1,32,199,99) for top tabs and (1,1,199,68) for bottom tabs.
core::recti CGUIFixedTabControl::bodyRect() const
{
    const s32 w = RelativeRect.getWidth();
    const s32 h = RelativeRect.getHeight();
    if (verticalAlignment == EGUIA_UPPERLEFT)
        return core::recti(1, tabHeight, w - 1, h - 1);
    return core::recti(1, 1, w - 1, h - tabHeight);
}

IGUITab* CGUIFixedTabControl::addTab(const wchar_t* caption, s32 id)
{
    return insertTab(static_cast<s32>(tabs.size()), caption, id);
}

void CGUIFixedTabControl::addTab(CGUIFixedTab* tab)
{
    if (!tab)
        return;
    for (u32 i = 0; i < tabs.size(); ++i)
        if (tabs[i].get() == tab)
            return;
    // A page numbered beyond the end keeps its number; the gap stays empty of pages.
    const s32 number = tab->getNumber();
    // A number from 0 to size-1 puts the page at that index and pushes later pages back; a
    // negative number or one at or past the end appends it.
    if (number >= 0 && number < static_cast<s32>(tabs.size()))
        tabs.insert(shareRef(tab), static_cast<u32>(number));
    else
        tabs.push_back(shareRef(tab));
    // renumber sets every number to its index: with two pages present, a page read with number 7
    // is appended and becomes number 2.
    renumber();
    // The first page to join becomes active through setActiveTab, which also reports
    // EGET_TAB_CHANGED.
    if (activeTab == -1)
        setActiveTab(0);
    recalculateScrollBar();
}

IGUITab* CGUIFixedTabControl::insertTab(s32 idx, const wchar_t* caption, s32 id)
{
    // idx may equal size, which appends; anything outside 0..size adds nothing.
    if (idx < 0 || idx > static_cast<s32>(tabs.size()))
        return nullptr;
    auto* tab = new CGUIFixedTab(idx, Environment, this, bodyRect(), id);
    tab->setText(caption);
    tab->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    tab->setVisible(false);
    tabs.insert(adoptRef(tab), static_cast<u32>(idx)); // the array's reference; the child list holds the other
    renumber();
    // The first page is made active directly, so unlike setActiveTab no EGET_TAB_CHANGED event is
    // sent.
    if (activeTab == -1)
    {
        activeTab = idx;
        tab->setVisible(true);
    }
    else if (idx <= activeTab)
    {
        ++activeTab;
    }
    recalculateScrollBar();
    return tab;
}

void CGUIFixedTabControl::renumber()
{
    for (u32 i = 0; i < tabs.size(); ++i)
        tabs[i]->setNumber(static_cast<s32>(i));
}

void CGUIFixedTabControl::removeTab(s32 idx)
{
    if (idx < 0 || idx >= static_cast<s32>(tabs.size()))
        return;
    // Held here until both the child list and the array have let it go.
    const EngineRef<CGUIFixedTab> tab = tabs[static_cast<u32>(idx)];
    // The base removeChild is called because this class's override would find the page in tabs and
    // call removeTab again.
    IGUIElement::removeChild(tab.get());
    tabs.erase(static_cast<u32>(idx));
    renumber();
    // Removing the active page keeps the index, so the next page becomes active (active 1 of 3,
    // remove 1, stays 1). Removing the last page while it is active clamps the index (2 of 3
    // becomes 1), and an empty array gives -1.
    if (activeTab >= static_cast<s32>(tabs.size()))
        activeTab = static_cast<s32>(tabs.size()) - 1;
    if (activeTab > idx)
        --activeTab;
    // No EGET_TAB_CHANGED is sent from here.
    for (u32 i = 0; i < tabs.size(); ++i)
        tabs[i]->setVisible(static_cast<s32>(i) == activeTab);
    recalculateScrollBar();
}

void CGUIFixedTabControl::removeChild(IGUIElement* child)
{
    // Pages go through removeTab so the array and active index stay in step; other children go to
    // the base class.
    for (u32 i = 0; i < tabs.size(); ++i)
        if (tabs[i].get() == child)
        {
            removeTab(static_cast<s32>(i));
            return;
        }
    IGUIElement::removeChild(child);
}

void CGUIFixedTabControl::clear()
{
    while (!tabs.empty())
        removeTab(static_cast<s32>(tabs.size()) - 1);
    activeTab = -1;
    currentScrollIndex = 0;
}

IGUITab* CGUIFixedTabControl::getTab(s32 idx) const
{
    if (idx < 0 || idx >= static_cast<s32>(tabs.size()))
        return nullptr;
    return tabs[static_cast<u32>(idx)].get();
}

bool CGUIFixedTabControl::setActiveTab(s32 idx)
{
    // An out-of-range index changes nothing and returns false; re-selecting the active tab returns
    // true.
    if (idx < 0 || idx >= static_cast<s32>(tabs.size()))
        return false;
    const bool changed = activeTab != idx;
    activeTab = idx;
    for (u32 i = 0; i < tabs.size(); ++i)
        tabs[i]->setVisible(static_cast<s32>(i) == activeTab);
    // Only a real change with a parent sends EGET_TAB_CHANGED, with this control as caller and no
    // element.
    if (changed && Parent)
    {
        SEvent event;
        event.EventType = EET_GUI_EVENT;
        event.GUIEvent.Caller = this;
        event.GUIEvent.Element = nullptr;
        event.GUIEvent.EventType = EGET_TAB_CHANGED;
        Parent->OnEvent(event);
    }
    return true;
}

bool CGUIFixedTabControl::setActiveTab(IGUITab* tab)
{
    for (u32 i = 0; i < tabs.size(); ++i)
        if (tabs[i].get() == tab)
            return setActiveTab(static_cast<s32>(i));
    return false;
}

core::recti CGUIFixedTabControl::stripRect(bool forDrawing) const
{
    // For an absolute y range of 0..100 with tabHeight 32, top tabs span 2..34; bottom tabs span
    // 67..98 for drawing and 68..100 for hit tests.
    core::recti strip = AbsoluteRect;
    if (verticalAlignment == EGUIA_UPPERLEFT)
    {
        strip.UpperLeftCorner.Y += 2;
        strip.LowerRightCorner.Y = strip.UpperLeftCorner.Y + tabHeight;
    }
    else if (forDrawing)
    {
        strip.UpperLeftCorner.Y = strip.LowerRightCorner.Y - tabHeight - 1;
        strip.LowerRightCorner.Y -= 2;
    }
    else
    {
        strip.UpperLeftCorner.Y = strip.LowerRightCorner.Y - tabHeight;
    }
    return strip;
}

s32 CGUIFixedTabControl::scrollLimit() const
{
    return upButton->getAbsolutePosition().UpperLeftCorner.X - 2;
}

s32 CGUIFixedTabControl::getTabAt(s32 xpos, s32 ypos) const
{
    const core::recti strip = stripRect(false);
    if (!strip.isPointInside(core::position2di(xpos, ypos)))
        return -1;
    // Tabs start 2 pixels in: with the strip at x 0 and width 20, tabs cover 2..22, then 22..42,
    // and the earlier tab wins on a shared edge.
    s32 pos = strip.UpperLeftCorner.X + 2;
    for (s32 i = currentScrollIndex; i < static_cast<s32>(tabs.size()); ++i)
    {
        if (scrollControl && pos + extraWidth > scrollLimit())
            return -1;
        if (xpos >= pos && xpos <= pos + extraWidth)
            return i;
        pos += extraWidth;
    }
    return -1;
}

bool CGUIFixedTabControl::needScroll(s32 startIndex, bool withScrollButtons) const
{
    IGUISkin* skin = Environment->getSkin();
    if (tabs.empty() || !skin || !skin->getFont())
        return false;
    s32 index = startIndex >= static_cast<s32>(tabs.size()) ? startIndex - 1 : startIndex;
    index = core::max_(index, 0);
    // The limit is the scroll buttons' left edge when they count, else the right edge. With left
    // 0, limit 100 and width 20, tab ends fall at 22, 42, 62, 82 and 102, so five tabs overflow
    // and four fit.
    const s32 limit = withScrollButtons ? scrollLimit() : AbsoluteRect.LowerRightCorner.X;
    s32 pos = AbsoluteRect.UpperLeftCorner.X + 2;
    for (s32 i = index; i < static_cast<s32>(tabs.size()); ++i)
    {
        pos += extraWidth;
        if (pos > limit)
            return true;
    }
    return false;
}

void CGUIFixedTabControl::recalculateScrollBar()
{
    // The buttons stay shown while scrolled, even if every tab would now fit, so the user can
    // scroll back.
    scrollControl = needScroll(0, false) || currentScrollIndex > 0;
    upButton->setVisible(scrollControl);
    downButton->setVisible(scrollControl);
    // Raising both keeps them drawn above pages added later.
    bringToFront(upButton.get());
    bringToFront(downButton.get());
}

void CGUIFixedTabControl::placeScrollButtons()
{
    // Buttons are squares of tabHeight-4 at the strip's right end: a 200-wide control with
    // tabHeight 32 and top tabs gets (140,2,168,30) and (170,2,198,30). For bottom tabs the row
    // starts tabHeight+1 above the bottom.
    const s32 size = core::max_(tabHeight - 4, 0);
    const s32 w = RelativeRect.getWidth();
    const s32 top = verticalAlignment == EGUIA_UPPERLEFT ? 2 : RelativeRect.getHeight() - tabHeight - 1;
    upButton->setRelativePosition(core::recti(w - 2 * size - 4, top, w - size - 4, top + size));
    downButton->setRelativePosition(core::recti(w - size - 2, top, w - 2, top + size));
}

void CGUIFixedTabControl::refreshScrollIcons()
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;
    IGUISpriteBank* sprites = skin->getSpriteBank();
    upButton->setSpriteBank(sprites);
    downButton->setSpriteBank(sprites);
    const video::SColor colour = skin->getColor(EGDC_WINDOW_SYMBOL);
    upButton->setSprite(EGBS_BUTTON_UP, skin->getIcon(EGDI_CURSOR_LEFT), colour);
    upButton->setSprite(EGBS_BUTTON_DOWN, skin->getIcon(EGDI_CURSOR_LEFT), colour);
    downButton->setSprite(EGBS_BUTTON_UP, skin->getIcon(EGDI_CURSOR_RIGHT), colour);
    downButton->setSprite(EGBS_BUTTON_DOWN, skin->getIcon(EGDI_CURSOR_RIGHT), colour);
}

void CGUIFixedTabControl::setTabHeight(s32 height)
{
    tabHeight = core::max_(height, 0);
    placeScrollButtons();
    recalculateScrollBar();
}

void CGUIFixedTabControl::setTabVerticalAlignment(EGUI_ALIGNMENT alignment)
{
    verticalAlignment = alignment;
    placeScrollButtons();
    recalculateScrollBar();
}

void CGUIFixedTabControl::setTabExtraWidth(s32 value)
{
    extraWidth = core::max_(value, 0);
    recalculateScrollBar();
}

void CGUIFixedTabControl::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    recalculateScrollBar();
}

void CGUIFixedTabControl::scrollLeft()
{
    if (currentScrollIndex > 0)
        --currentScrollIndex;
    recalculateScrollBar();
}

void CGUIFixedTabControl::scrollRight()
{
    // Moves right only while the tabs from the current index still overflow the space before the
    // buttons, and never past the last tab.
    if (currentScrollIndex < static_cast<s32>(tabs.size()) - 1 && needScroll(currentScrollIndex, true))
        ++currentScrollIndex;
    recalculateScrollBar();
}

bool CGUIFixedTabControl::OnEvent(const SEvent& event)
{
    if (isEnabled() && event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == EGET_BUTTON_CLICKED)
    {
        if (event.GUIEvent.Caller == upButton.get())
        {
            scrollLeft();
            return true;
        }
        if (event.GUIEvent.Caller == downButton.get())
        {
            scrollRight();
            return true;
        }
    }
    if (isEnabled() && event.EventType == EET_MOUSE_INPUT_EVENT)
    {
        // A left press is consumed; the active tab changes only on release over a shown tab.
        if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN)
            return true;
        if (event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP)
        {
            const s32 hit = getTabAt(event.MouseInput.X, event.MouseInput.Y);
            if (hit >= 0)
            {
                setActiveTab(hit);
                return true;
            }
        }
    }
    return IGUIElement::OnEvent(event);
}

void CGUIFixedTabControl::drawStrip(const core::recti& strip)
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin->getFont();
    const bool top = verticalAlignment == EGUIA_UPPERLEFT;
    core::recti activeRect;
    CGUIFixedTab* active = nullptr;
    s32 pos = strip.UpperLeftCorner.X + 2;
    bool rightScrollNeeded = false;
    for (s32 i = currentScrollIndex; i < static_cast<s32>(tabs.size()); ++i)
    {
        // Stops at the first tab that would run under the scroll buttons, and only then is the
        // right button enabled.
        if (scrollControl && pos + extraWidth > scrollLimit())
        {
            rightScrollNeeded = true;
            break;
        }
        core::recti span(pos, strip.UpperLeftCorner.Y, pos + extraWidth, strip.LowerRightCorner.Y);
        pos += extraWidth;
        CGUIFixedTab* tab = tabs[static_cast<u32>(i)].get();
        tab->refreshSkinColours();
        // The active tab is drawn after the loop, grown 2 pixels on each side and toward the outer
        // edge, so it lies over its neighbours.
        if (i == activeTab)
        {
            active = tab;
            activeRect = span;
            continue;
        }
        skin->draw3DTabButton(this, false, span, &AbsoluteClippingRect, verticalAlignment);
        if (font)
            font->draw(tab->getText(), span, tab->getTextColor(), true, true, &span);
    }
    downButton->setEnabled(rightScrollNeeded);
    video::IVideoDriver* driver = Environment->getVideoDriver();
    const video::SColor lineColour = skin->getColor(top ? EGDC_3D_HIGH_LIGHT : EGDC_3D_DARK_SHADOW);
    const s32 lineY = top ? strip.LowerRightCorner.Y : strip.UpperLeftCorner.Y;
    if (!active)
    {
        driver->draw2DRectangle(lineColour,
                                core::recti(strip.UpperLeftCorner.X, lineY, strip.LowerRightCorner.X, lineY + 1),
                                &AbsoluteClippingRect);
        return;
    }
    activeRect.UpperLeftCorner.X -= 2;
    activeRect.LowerRightCorner.X += 2;
    if (top)
        activeRect.UpperLeftCorner.Y -= 2;
    else
        activeRect.LowerRightCorner.Y += 2;
    skin->draw3DTabButton(this, true, activeRect, &AbsoluteClippingRect, verticalAlignment);
    if (font)
        font->draw(active->getText(), activeRect, active->getTextColor(), true, true, &activeRect);
    // The edge line is split around the active tab, so that tab appears joined to the body.
    driver->draw2DRectangle(lineColour,
                            core::recti(strip.UpperLeftCorner.X, lineY, activeRect.UpperLeftCorner.X, lineY + 1),
                            &AbsoluteClippingRect);
    driver->draw2DRectangle(lineColour,
                            core::recti(activeRect.LowerRightCorner.X, lineY, strip.LowerRightCorner.X, lineY + 1),
                            &AbsoluteClippingRect);
}

void CGUIFixedTabControl::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;
    if (tabs.empty())
        Environment->getVideoDriver()->draw2DRectangle(skin->getColor(EGDC_3D_HIGH_LIGHT), AbsoluteRect,
                                                       &AbsoluteClippingRect);
    // Strip first, then the body frame, then the children, so pages and scroll buttons end up on
    // top.
    drawStrip(stripRect(true));
    skin->draw3DTabBody(this, border, fillBackground, AbsoluteRect, &AbsoluteClippingRect, tabHeight,
                        verticalAlignment);
    upButton->setEnabled(currentScrollIndex > 0);
    refreshScrollIcons();
    IGUIElement::draw();
}

void CGUIFixedTabControl::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUITabControl::serializeAttributes(out, options);
    out->addInt("ActiveTab", activeTab);
    out->addBool("Border", border);
    out->addBool("FillBackground", fillBackground);
    out->addInt("TabHeight", tabHeight);
    out->addInt("TabMaxWidth", maxTabWidth);
    out->addEnum("TabVerticalAlignment", verticalAlignment, GUIAlignmentNames);
}

void CGUIFixedTabControl::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    // With activeTab reset, a page joining afterwards through addTab becomes active, and
    // setActiveTab ignores an index outside the pages present at that point.
    border = in->getAttributeAsBool("Border");
    fillBackground = in->getAttributeAsBool("FillBackground");
    activeTab = -1;
    setTabHeight(in->getAttributeAsInt("TabHeight"));
    maxTabWidth = in->getAttributeAsInt("TabMaxWidth");
    IGUITabControl::deserializeAttributes(in, options);
    setActiveTab(in->getAttributeAsInt("ActiveTab"));
    setTabVerticalAlignment(
        static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("TabVerticalAlignment", GUIAlignmentNames)));
}

} // namespace gui
} // namespace irr
