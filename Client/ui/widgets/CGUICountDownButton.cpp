#include "ui/widgets/CGUICountDownButton.h"

#include "ui/UiClock.h"

#include <IGUIEnvironment.h>

namespace irr
{
namespace gui
{

CGUICountDownButton::CGUICountDownButton(IGUIEnvironment* environment, IGUIElement* parent,
                                         const core::recti& rectangle)
    : IGUIButton(environment, parent, elementId, rectangle)
{
    inner = environment->addButton(core::recti(0, 0, rectangle.getWidth(), rectangle.getHeight()), this, -1);
    // A sub-element follows this element's enabled state.
    inner->setSubElement(true);
    inner->setTabStop(false);
    inner->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    inner->setIsPushButton(true);
    setTabStop(true);
    setText(L"");
}

void CGUICountDownButton::setText(const wchar_t* text)
{
    caption = text;
    Text = text;
    inner->setText(text);
}

void CGUICountDownButton::setToolTipText(const wchar_t* text)
{
    IGUIButton::setToolTipText(text);
    inner->setToolTipText(text); // the inner button is the element under the mouse
}

void CGUICountDownButton::startCountdown()
{
    clickTime = uiClockSeconds();
    setEnabled(false);
}

bool CGUICountDownButton::OnEvent(const SEvent& event)
{
    const bool fromInner = event.EventType == EET_GUI_EVENT && event.GUIEvent.Caller == inner;
    // The engine takes an absorbed focus notice as a refusal: the inner button would never
    // get the focus, and the mouse would keep going to the element that has it.
    if (fromInner &&
        (event.GUIEvent.EventType == EGET_ELEMENT_FOCUSED || event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST))
        return false;
    if (!fromInner || event.GUIEvent.EventType != EGET_BUTTON_CLICKED)
        return fromInner; // the inner button's other notices stay here
    if (!isEnabled() || !inner->isPressed())
        return true;
    startCountdown();
    // Report the click as this element's, so that the refresh id reaches the routing.
    SEvent click = event;
    click.GUIEvent.Caller = this;
    click.GUIEvent.Element = nullptr;
    if (Parent)
        Parent->OnEvent(click);
    return true;
}

void CGUICountDownButton::draw()
{
    if (!IsVisible)
        return;
    const u32 elapsed = uiClockSeconds() - clickTime;
    if (elapsed < countdown && inner->isPressed() && !IsEnabled)
    {
        core::stringw shown = caption;
        shown += L" (";
        shown += core::stringw(countdown - elapsed);
        shown += L")";
        inner->setText(shown.c_str());
    }
    else
    {
        inner->setText(caption.c_str());
        inner->setPressed(false);
        setEnabled(true);
    }
    IGUIElement::draw();
}

} // namespace gui
} // namespace irr
