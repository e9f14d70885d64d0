#pragma once

namespace irr
{
class IrrlichtDevice;
namespace video
{
class IImage;
}
} // namespace irr

// The game's own mouse cursor on the X window of an OpenGL device: a full-colour X cursor
// made from a picture (through the RENDER extension), shown over the window on request.
// The engine's X11 cursor control cannot take a picture safely (it frees its converted
// image with the wrong deallocator) and can only make two-colour cursors, so the X cursor
// is made here. Holds the device's display connection borrowed: it must go before the
// device does (the menus that hold it are GUI elements, removed before the device ends).
class WindowCursor
{
public:
    // An empty cursor when the device has no X window, the display lacks RENDER or the
    // picture is missing.
    WindowCursor(irr::IrrlichtDevice* device, irr::video::IImage* picture);
    ~WindowCursor();
    WindowCursor(const WindowCursor&) = delete;
    WindowCursor& operator=(const WindowCursor&) = delete;

    bool isMade() const { return cursor != 0; }
    // Shows this cursor over the window. The engine's cursor control, made visible again,
    // gives the window back the system arrow, so the menus call this after it.
    void show() const;

private:
    void* display = nullptr;
    unsigned long window = 0;
    unsigned long cursor = 0;
};
