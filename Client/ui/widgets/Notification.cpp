/*
 * A timed message box built on TextArea. It centres itself on the screen when built. Each draw
 * checks the clock against the show time and duration, and the box hides itself once the time has
 * run out.
 */
#include "ui/widgets/Notification.h"

#include "ui/Line.h"
#include "ui/UiClock.h"

#include <IGUIEnvironment.h>
#include <IVideoDriver.h>

Notification::Notification(irr::u32 durationSec, irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent)
    : TextArea(environment, parent), duration(durationSec)
{
    // This centres the box at its size when built (100 x 40 from TextArea's starting box). A box
    // resized later has to be centred again.
    centerOnScreen();
}

bool Notification::isShowing() const
{
    // 64-bit sum: a show time near the end of the 32-bit range must not wrap to "over".
    return duration == 0 || static_cast<irr::u64>(uiClockSeconds()) < static_cast<irr::u64>(showTime) + duration;
}

void Notification::centerOnScreen()
{
    if (!Environment || !Environment->getVideoDriver())
        return;
    const irr::core::dimension2du screen = Environment->getVideoDriver()->getScreenSize();
    const irr::s32 width = RelativeRect.getWidth();
    const irr::s32 height = RelativeRect.getHeight();
    // Example: an 800 x 600 screen and a 100 x 40 box give the position (350, 280).
    setPosition(static_cast<irr::s32>(screen.Width / 2) - width / 2,
                static_cast<irr::s32>(screen.Height / 2) - height / 2);
    markDirty();
}

void Notification::addTextLine(const irr::core::stringw& text, irr::video::SColor colour)
{
    auto line = std::make_unique<Line>(0u);
    line->addText(text, colour);
    addLine(std::move(line));
}

void Notification::draw()
{
    if (!IsVisible)
        return;
    if (!isShowing())
    {
        // Once hidden, draw() returns at the visibility check, so the box stays hidden until
        // something makes it visible again.
        setVisible(false);
        return;
    }
    TextArea::draw();
}
