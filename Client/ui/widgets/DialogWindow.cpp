/*
 * A skin-drawn window with a title bar; its close button hides it through the overridable
 * onCloseClicked, and its restore and minimise buttons are created hidden. clientRect, the area
 * inside the frame in window coordinates, is recomputed when the size or the background or title
 * bar flag changes. A left press starts a drag if draggable is set, and moves with the button held
 * shift the window while the pointer stays inside the parent.
 */
#include "ui/widgets/DialogWindow.h"

#include <IGUIButton.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IGUISpriteBank.h>

using irr::s32;

DialogWindow::DialogWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent, s32 id,
                           const irr::core::recti& rectangle)
    : IGUIWindow(environment, parent, id, rectangle)
{
    irr::gui::IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    const s32 buttonWidth = skin ? skin->getSize(irr::gui::EGDS_WINDOW_BUTTON_WIDTH) : 15;
    s32 right = RelativeRect.getWidth() - 4;
    // Buttons go right to left, each one button width plus 2 further left: width 300 and button
    // width 15 give close 281..296, restore 264..279 and minimise 247..262.
    closeButton = addTitleButton(right, irr::gui::EGDI_WINDOW_CLOSE, L"Close");
    right -= buttonWidth + 2;
    restoreButton = addTitleButton(right, irr::gui::EGDI_WINDOW_RESTORE, L"Restore");
    right -= buttonWidth + 2;
    minimizeButton = addTitleButton(right, irr::gui::EGDI_WINDOW_MINIMIZE, L"Minimize");
    if (restoreButton)
        restoreButton->setVisible(false);
    if (minimizeButton)
        minimizeButton->setVisible(false);
    setTabGroup(true);
    setTabStop(true);
    setTabOrder(-1);
    updateClientRect();
}

irr::gui::IGUIButton* DialogWindow::addTitleButton(s32 right, irr::gui::EGUI_DEFAULT_ICON icon, const wchar_t* tooltip)
{
    if (!Environment)
        return nullptr;
    irr::gui::IGUISkin* skin = Environment->getSkin();
    const s32 width = skin ? skin->getSize(irr::gui::EGDS_WINDOW_BUTTON_WIDTH) : 15;
    irr::gui::IGUIButton* button =
        Environment->addButton(irr::core::recti(right - width, 3, right, 3 + width), this, -1, L"", tooltip);
    if (!button)
        return nullptr;
    // Without a sprite bank the button shows no icon.
    if (skin && skin->getSpriteBank())
    {
        button->setSpriteBank(skin->getSpriteBank());
        button->setSprite(irr::gui::EGBS_BUTTON_UP, skin->getIcon(icon), skin->getColor(irr::gui::EGDC_WINDOW_SYMBOL));
        button->setSprite(irr::gui::EGBS_BUTTON_DOWN, skin->getIcon(icon),
                          skin->getColor(irr::gui::EGDC_WINDOW_SYMBOL));
    }
    button->setSubElement(true);
    button->setTabStop(false);
    // Both horizontal edges follow the parent's right side and both vertical edges its top, so the
    // button stays in the top-right corner on resizing.
    button->setAlignment(irr::gui::EGUIA_LOWERRIGHT, irr::gui::EGUIA_LOWERRIGHT, irr::gui::EGUIA_UPPERLEFT,
                         irr::gui::EGUIA_UPPERLEFT);
    return button;
}

void DialogWindow::setDraggable(bool on)
{
    draggable = on;
    if (!on)
        dragging = false;
}

void DialogWindow::setDrawBackground(bool on)
{
    drawBackground = on;
    updateClientRect();
}

void DialogWindow::setDrawTitlebar(bool on)
{
    drawTitlebar = on;
    updateClientRect();
}

void DialogWindow::updateAbsolutePosition()
{
    IGUIWindow::updateAbsolutePosition();
    updateClientRect();
}

void DialogWindow::updateClientRect()
{
    irr::gui::IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (!drawBackground || !skin)
    {
        // Without a background or skin, the client area is the whole window.
        clientRect = irr::core::recti(0, 0, AbsoluteRect.getWidth(), AbsoluteRect.getHeight());
        return;
    }
    // The skin computes the client area without drawing when asked for it.
    skin->draw3DWindowBackground(this, drawTitlebar, skin->getColor(irr::gui::EGDC_ACTIVE_BORDER), AbsoluteRect,
                                 &AbsoluteClippingRect, &clientRect);
    // The skin gives an absolute rectangle: a window at (100,50) with a client corner at (104,70)
    // yields (4,20).
    clientRect -= AbsoluteRect.UpperLeftCorner;
}

void DialogWindow::onCloseClicked()
{
    setVisible(false);
}

void DialogWindow::dragTo(const irr::core::position2di& mouse)
{
    // The window stays where the parent can show it: a mouse outside the parent moves nothing.
    if (Parent && !Parent->getAbsolutePosition().isPointInside(mouse))
        return;
    // Moves by the pointer's travel since the last move: dragStart (10,10) and mouse (15,12) shift
    // the window by (5,2). Outside the parent dragStart is kept, so on re-entry the whole offset
    // applies.
    move(mouse - dragStart);
    dragStart = mouse;
}

bool DialogWindow::OnEvent(const irr::SEvent& event)
{
    if (!isEnabled())
        return IGUIWindow::OnEvent(event);
    if (event.EventType == irr::EET_GUI_EVENT)
    {
        const irr::gui::EGUI_EVENT_TYPE type = event.GUIEvent.EventType;
        // When the window or a child loses focus any drag ends; when either gains focus the window
        // is raised.
        if (type == irr::gui::EGET_ELEMENT_FOCUS_LOST &&
            (event.GUIEvent.Caller == this || isMyChild(event.GUIEvent.Caller)))
            dragging = false;
        else if (type == irr::gui::EGET_ELEMENT_FOCUSED && Parent &&
                 (event.GUIEvent.Caller == this || isMyChild(event.GUIEvent.Caller)))
            Parent->bringToFront(this);
        else if (type == irr::gui::EGET_BUTTON_CLICKED && event.GUIEvent.Caller == closeButton && closeButton)
        {
            onCloseClicked();
            return true;
        }
    }
    else if (event.EventType == irr::EET_MOUSE_INPUT_EVENT)
    {
        const irr::core::position2di mouse(event.MouseInput.X, event.MouseInput.Y);
        switch (event.MouseInput.Event)
        {
        case irr::EMIE_LMOUSE_PRESSED_DOWN:
            dragStart = mouse;
            // The press is always consumed and raises the window, but it starts a drag only when
            // draggable is set.
            dragging = draggable;
            if (Parent)
                Parent->bringToFront(this);
            return true;
        case irr::EMIE_LMOUSE_LEFT_UP:
            dragging = false;
            return true;
        case irr::EMIE_MOUSE_MOVED:
            if (event.MouseInput.isLeftPressed() && dragging)
                dragTo(mouse);
            else if (!event.MouseInput.isLeftPressed())
                dragging = false;
            return true;
        default:
            break;
        }
    }
    return IGUIWindow::OnEvent(event);
}

void DialogWindow::draw()
{
    if (!IsVisible)
        return;
    irr::gui::IGUISkin* skin = Environment->getSkin();
    if (skin && drawBackground)
    {
        // Focus on the window or any child selects the active border and caption colours.
        const bool focused = Environment->hasFocus(this) || isMyChild(Environment->getFocus());
        irr::core::recti title = skin->draw3DWindowBackground(
            this, drawTitlebar, skin->getColor(focused ? irr::gui::EGDC_ACTIVE_BORDER : irr::gui::EGDC_INACTIVE_BORDER),
            AbsoluteRect, &AbsoluteClippingRect);
        irr::gui::IGUIFont* font = skin->getFont(irr::gui::EGDF_WINDOW);
        if (drawTitlebar && font && !Text.empty())
        {
            // The title is inset by the skin's text distances and kept clear of the button width
            // plus 5, then drawn left-aligned and vertically centred.
            title.UpperLeftCorner.X += skin->getSize(irr::gui::EGDS_TITLEBARTEXT_DISTANCE_X);
            title.UpperLeftCorner.Y += skin->getSize(irr::gui::EGDS_TITLEBARTEXT_DISTANCE_Y);
            title.LowerRightCorner.X -= skin->getSize(irr::gui::EGDS_WINDOW_BUTTON_WIDTH) + 5;
            font->draw(Text.c_str(), title,
                       skin->getColor(focused ? irr::gui::EGDC_ACTIVE_CAPTION : irr::gui::EGDC_INACTIVE_CAPTION), false,
                       true, &AbsoluteClippingRect);
        }
    }
    IGUIElement::draw();
}
