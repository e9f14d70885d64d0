#pragma once

typedef struct _XDisplay Display;

namespace irr
{
class IrrlichtDevice;
}

// Gives the game's X window the keyboard focus where nothing else does. On the desktops the
// game was made for, a new window and a click into a window make it the active one; under X
// that is the window manager's choice, and where there is none (a kiosk session, a bare X
// server) the window never gets the focus: it receives no key, and the frame loop keeps it
// in its inactive loop. So the window takes the focus itself: a new one once it can be seen,
// an inactive one at a click into it. With a window manager this asks for what the manager
// gives anyway.
//
// Made for each device (a device restart makes a new window); it borrows the device's
// display connection and must go before the device does. Main thread only.
class WindowFocus
{
public:
    // Does nothing for a device without an X window (the null device, a software driver,
    // whose window the engine does not expose).
    explicit WindowFocus(irr::IrrlichtDevice* device);
    WindowFocus(const WindowFocus&) = delete;
    WindowFocus& operator=(const WindowFocus&) = delete;

    // Once a frame, with whether the window is active and whether a mouse button went down
    // in it since the last frame.
    void frame(bool active, bool clicked);

    bool hasWindow() const { return window != 0; }
    // The window has been seen viewable (mapped, and every ancestor mapped).
    bool wasShown() const { return shown; }

private:
    bool isViewable() const;
    bool hasWindowManager() const;
    void take();

    Display* display = nullptr;
    unsigned long window = 0;
    bool shown = false;
};
