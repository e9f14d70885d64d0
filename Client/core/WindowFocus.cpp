#include "core/WindowFocus.h"

#include "core/Logger.h"

#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <X11/Xlib.h>

namespace
{
// Said once a process: a player who wonders why the window grabs the keyboard, or why it
// would not have without this, reads it in the log.
bool toldNoWindowManager = false;

// Xlib's default handler ends the process at any error. Setting the focus on a window that
// stopped being viewable in the meantime is refused with BadMatch: that is no reason to end
// the game, the next click tries again.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

WindowFocus::WindowFocus(irr::IrrlichtDevice* device)
{
    if (!device || device->getType() != irr::EIDT_X11 || !device->getVideoDriver())
        return;
    const irr::video::SExposedVideoData& data = device->getVideoDriver()->getExposedVideoData();
    display = static_cast<Display*>(data.OpenGLLinux.X11Display);
    window = display ? data.OpenGLLinux.X11Window : 0;
}

void WindowFocus::frame(bool active, bool clicked)
{
    if (!window)
        return;
    if (!shown)
    {
        // A new window: once the server shows it, it can take the focus (before, X refuses).
        if (!isViewable())
            return;
        shown = true;
        if (!active)
            take();
        return;
    }
    if (!active && clicked)
        take();
}

bool WindowFocus::isViewable() const
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A window manager is the one client that redirects the root window's structure requests.
bool WindowFocus::hasWindowManager() const
{
    XWindowAttributes root{};
    return XGetWindowAttributes(display, DefaultRootWindow(display), &root) &&
           (root.all_event_masks & SubstructureRedirectMask) != 0;
}

void WindowFocus::take()
{
    // Errors of earlier requests still go to the handler they were made under.
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(ignoreError);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!toldNoWindowManager && !hasWindowManager())
    {
        toldNoWindowManager = true;
        Logger::getInstance().log(1, "No window manager gives the game window the keyboard: the window takes it "
                                     "itself when it is made and at a click into it");
    }
}
