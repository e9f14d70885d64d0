#pragma once

#include <irrTypes.h>

namespace irr::video
{
class IVideoModeList;
}

// The desktop's resolution and colour depth.
struct DesktopMode
{
    irr::u32 width = 0;
    irr::u32 height = 0;
    irr::u32 depth = 0;
};

// Read from the given device's video mode list (none: X11 alone is asked). Debian's engine asks XF86VidMode
// only, which Xvfb and many desktops lack (it then reports 0x0): X11 is asked instead.
// When neither knows, a modest 1024x768x24 keeps every window size non-zero.
DesktopMode queryDesktopMode(irr::video::IVideoModeList* engineModes = nullptr);

// Tests give the desktop a size; nullptr returns to the real query.
void setDesktopModeOverride(const DesktopMode* mode);
