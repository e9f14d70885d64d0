/*
 * A zero-sized, non-tabbing element on the GUI root. When a tint is pending and the element is
 * visible, it fills the screen with that colour once for each setTint call.
 */
#include "view/ScreenTint.h"

#include "ui/ScreenRect.h"

#include <IGUIEnvironment.h>
#include <IVideoDriver.h>

ScreenTint::ScreenTint(irr::gui::IGUIEnvironment* environment)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, environment->getRootGUIElement(), -1,
                  irr::core::recti(0, 0, 0, 0))
{
    setTabStop(false);
}

void ScreenTint::setTint(irr::video::SColor value)
{
    colour = value;
    pending = true;
}

void ScreenTint::draw()
{
    if (!pending || !IsVisible)
        return;
    pending = false;
    irr::video::IVideoDriver* driver = Environment->getVideoDriver();
    driver->draw2DRectangle(colour, screenRect(*driver));
}
