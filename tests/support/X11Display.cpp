/*
 * Wraps one Xlib connection to the test's display. It finds windows by name by walking the window
 * tree from the root and reads their geometry and existence. It sends them the window manager's
 * close request, moves focus and the pointer, and reads back the cursor and the whole screen. Each
 * method that checks the display returns an empty or zero result when the connection could not be
 * opened. waitForReplacement only sees events once watchTopLevelWindows has selected them on the
 * root.
 */
#include "support/X11Display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
// Xlib's default handler ends the process on any error; asking about a window the game has
// just destroyed (a restart, a quit) is a normal question here, answered by the call's result.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

X11Display::X11Display() : display(XOpenDisplay(nullptr))
{
    // The handler is process-wide and is set before connecting, so failures on every later request
    // go to ignoreXError.
    XSetErrorHandler(&ignoreXError);
    // A freshly started Xvfb on a loaded machine may refuse the first connections.
    for (int attempt = 0; !display && attempt < 50; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        display = XOpenDisplay(nullptr);
    }
}

X11Display::~X11Display()
{
    if (display)
        XCloseDisplay(display);
}

// Depth-first and pre-order: the window itself is checked before its children, and the first match
// found ends the search. A window whose tree cannot be queried (already gone) yields 0.
unsigned long X11Display::findWindow(unsigned long parent, const std::string& title)
{
    char* name = nullptr;
    // XFetchName returns zero when the window has no name; the name is freed before any return.
    if (XFetchName(display, parent, &name) && name)
    {
        bool match = title == name;
        XFree(name);
        if (match)
            return parent;
    }
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findWindow(children[i], title);
    if (children)
        XFree(children);
    return found;
}

unsigned long X11Display::waitForWindow(const std::string& title, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls the whole tree every 50 ms; with no display it returns 0 at once.
    while (display && std::chrono::steady_clock::now() < deadline)
    {
        if (unsigned long window = findWindow(DefaultRootWindow(display), title))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

void X11Display::watchTopLevelWindows()
{
    if (!display)
        return;
    // SubstructureNotifyMask on the root delivers DestroyNotify and MapNotify for its children;
    // events from before this call are not queued.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XFlush(display);
}

unsigned long X11Display::waitForReplacement(unsigned long window, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool destroyed = false;
    while (display && std::chrono::steady_clock::now() < deadline)
    {
        // Drains every queued event before sleeping. A MapNotify seen before the destroy is
        // ignored; after it, the first window mapped counts, whatever its id.
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                destroyed = true;
            else if (event.type == MapNotify && destroyed)
                return event.xmap.window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

X11Display::Geometry X11Display::geometry(unsigned long window)
{
    Geometry result;
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, window, &attributes))
        return result;
    Window child = 0;
    // Maps the window's own origin (0, 0) to root coordinates, giving its place on the screen.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &result.x, &result.y, &child);
    result.width = attributes.width;
    result.height = attributes.height;
    return result;
}

bool X11Display::windowExists(unsigned long window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0;
}

void X11Display::requestClose(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask X delivers the event to the client that created the window, which
    // is how the game receives it.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

void X11Display::focus(unsigned long window)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
}

unsigned long X11Display::mapSmallWindow()
{
    if (!display)
        return 0;
    // 40 x 40 at (0, 0), no border, black.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, 0, 0);
    XMapWindow(display, window);
    XFlush(display);
    return window;
}

unsigned long X11Display::focusedWindow()
{
    if (!display)
        return 0;
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focused, &revertTo);
    return focused;
}

std::pair<int, int> X11Display::pointer()
{
    if (!display)
        return {-1, -1};
    Window root = 0;
    Window child = 0;
    int x = -1;
    int y = -1;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    // Only the root-relative x and y are kept.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &buttons);
    return {x, y};
}

void X11Display::movePointer(unsigned long window, int x, int y)
{
    if (!display)
        return;
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    // XSync waits for the server to handle the warp, so a following pointer() sees the new place.
    XSync(display, False);
}

X11Display::CursorImage X11Display::cursorImage()
{
    CursorImage result;
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !XFixesQueryExtension(display, &eventBase, &errorBase))
        return result;
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor)
        return result;
    result.width = cursor->width;
    result.height = cursor->height;
    result.hotX = cursor->xhot;
    result.hotY = cursor->yhot;
    // Xlib hands each 32-bit pixel in an unsigned long.
    for (size_t i = 0; i < static_cast<size_t>(cursor->width) * cursor->height; ++i)
        result.argb.push_back(static_cast<uint32_t>(cursor->pixels[i]));
    XFree(cursor);
    return result;
}

X11Display::Image X11Display::captureScreen()
{
    Image image;
    if (!display)
        return image;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    // The whole root window, in its current size.
    XImage* shot = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!shot)
        return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            unsigned long value = XGetPixel(shot, x, y);
            uint8_t* out = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            // The fixed shifts of 16 and 8 fit masks of 0xff0000 and 0xff00, giving one byte per
            // channel.
            out[0] = static_cast<uint8_t>((value & shot->red_mask) >> 16);
            out[1] = static_cast<uint8_t>((value & shot->green_mask) >> 8);
            out[2] = static_cast<uint8_t>(value & shot->blue_mask);
        }
    XDestroyImage(shot);
    return image;
}

bool X11Display::Image::savePpm(const std::string& path) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Binary PPM header with a maximum channel value of 255; the rows follow as they are stored.
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
    return true;
}
