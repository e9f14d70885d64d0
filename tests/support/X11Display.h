#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

typedef struct _XDisplay Display;

// What a test needs of the X display its Xvfb provides: find the game's window, close it
// as a window manager would, focus it, and capture what is on the screen.
class X11Display
{
public:
    X11Display();
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    bool isOpen() const { return display != nullptr; }
    // The window whose name is exactly title; 0 when none appears in time.
    unsigned long waitForWindow(const std::string& title, int timeoutMs);
    // From now on, the top-level windows' creation and end are recorded, for waitForReplacement.
    void watchTopLevelWindows();
    // The window mapped after `window` was destroyed (a recreated one: X may give it the same
    // id once the old client has gone); 0 when that does not happen in time.
    unsigned long waitForReplacement(unsigned long window, int timeoutMs);
    bool windowExists(unsigned long window);
    // Where the window lies on the screen and how large it is; all 0 for a missing window.
    struct Geometry
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    Geometry geometry(unsigned long window);
    // The close request a window manager sends (WM_DELETE_WINDOW).
    void requestClose(unsigned long window);
    void focus(unsigned long window);
    // A small window of the test's own in the screen's top-left corner, mapped: another
    // program's window, to hold the keyboard focus. It goes with the connection.
    unsigned long mapSmallWindow();
    // The window that holds the keyboard focus (0: none, 1: whatever is under the pointer).
    unsigned long focusedWindow();
    // Where the pointer is on the screen; (-1, -1) without a display.
    std::pair<int, int> pointer();
    // Puts the pointer at (x, y) inside the window, as a moved mouse would.
    void movePointer(unsigned long window, int x, int y);
    // The cursor X shows at the pointer now (XFixes): premultiplied ARGB, one word a pixel.
    struct CursorImage
    {
        int width = 0;
        int height = 0;
        int hotX = 0;
        int hotY = 0;
        std::vector<uint32_t> argb;
    };
    CursorImage cursorImage();

    struct Image
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgb; // row-major, 3 bytes per pixel
        const uint8_t* pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
        bool savePpm(const std::string& path) const;
    };
    Image captureScreen();

private:
    unsigned long findWindow(unsigned long parent, const std::string& title);
    Display* display;
};
