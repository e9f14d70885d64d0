#pragma once

#include <rect.h>

namespace irr::video
{
class IVideoDriver;
}

// The whole screen as a GUI rectangle: (0, 0) to the driver's screen size. Full-screen
// elements (the menus, the screen tint) cover it.
irr::core::recti screenRect(const irr::video::IVideoDriver& driver);
