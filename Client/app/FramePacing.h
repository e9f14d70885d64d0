#pragma once

namespace irr
{
class IrrlichtDevice;
}

// Where the frame loop's pace comes from. Vertical sync paces the loop when the settings
// ask for it and the driver sets the swap interval; Mesa's software renderer under Xvfb,
// for one, refuses it (GLXBadContextTag). The loop then limits itself to the display's
// refresh rate.

// The refresh rate assumed where the display does not tell it.
constexpr double kDefaultRefreshRate = 60.0;

// Frames per second the loop may draw at most: 0 (no limit) without vertical sync, or when
// the swap interval took; otherwise the refresh rate, or kDefaultRefreshRate when that is
// unknown (0 or less).
double chooseFrameRateLimit(bool vsyncAsked, bool swapIntervalSet, double refreshRate);

// Frames per second the menus draw at most while no match runs. What they show changes a few
// times a second (a caret, a hovered button, a server's answer); on a CPU renderer a full
// redraw of the unchanged start menu at 60 Hz took most of a core.
constexpr double kMenuFrameRate = 30.0;

// The limit for a frame without a match: the loop's own limit, but never above
// kMenuFrameRate (also where the loop runs free or on vertical sync).
double menuFrameRateLimit(double loopLimit);

// Whether the current OpenGL context swaps on vertical sync: false when no GLX swap
// control extension is offered or the drawable's interval is 0. The OpenGL device makes
// its context current on the main thread, where this is asked right after its creation.
bool swapIntervalSet();

// The refresh rate of the device's display (XRandR), 0 when unknown (Xvfb reports none).
double displayRefreshRate(irr::IrrlichtDevice* device);
