/*
 * Finds the desktop's size and depth, trying in turn a test override, the engine's mode list, X11
 * and fixed fallbacks.
 */
#include "core/DesktopMode.h"

#include "core/DisplayConnection.h"

#include <irrlicht.h>

#include <X11/Xlib.h>
#include <optional>

namespace
{
// While set, queryDesktopMode returns it unchanged, zero fields included.
std::optional<DesktopMode> overrideMode;

DesktopMode fromEngine(irr::video::IVideoModeList* modes)
{
    DesktopMode mode;
    // No mode list gives an all-zero mode, which sends the query on to X11.
    if (!modes)
        return mode;
    mode.width = modes->getDesktopResolution().Width;
    mode.height = modes->getDesktopResolution().Height;
    mode.depth = static_cast<irr::u32>(modes->getDesktopDepth());
    return mode;
}

DesktopMode fromX11(Display* display)
{
    DesktopMode mode;
    int screen = DefaultScreen(display);
    mode.width = static_cast<irr::u32>(DisplayWidth(display, screen));
    mode.height = static_cast<irr::u32>(DisplayHeight(display, screen));
    mode.depth = static_cast<irr::u32>(DefaultDepth(display, screen));
    return mode;
}

// Through the connection the start-up holds open, or through one of its own.
DesktopMode fromX11()
{
    if (Display* held = DisplayConnection::current())
        return fromX11(held);
    DisplayConnection own;
    // own closes its connection when this function returns.
    return own.get() ? fromX11(own.get()) : DesktopMode{};
}
} // namespace

DesktopMode queryDesktopMode(irr::video::IVideoModeList* engineModes)
{
    if (overrideMode)
        return *overrideMode;
    DesktopMode mode = fromEngine(engineModes);
    if (mode.width == 0 || mode.height == 0)
        mode = fromX11();
    // A failed X11 query also zeroes the depth, so when both sources report nothing the result is
    // 1024x768 with depth 24.
    if (mode.width == 0 || mode.height == 0)
        mode = DesktopMode{1024, 768, mode.depth};
    if (mode.depth == 0)
        mode.depth = 24;
    return mode;
}

void setDesktopModeOverride(const DesktopMode* mode)
{
    if (mode)
        overrideMode = *mode;
    else
        overrideMode.reset();
}
