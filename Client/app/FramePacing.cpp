/*
 * Decides how the frame loop is paced. Two helpers pick the frame-rate limits for the loop and for
 * the menus. Two queries ask GLX whether the current context's swap interval took and ask XRandR
 * for the display's refresh rate. The queries' answers fit chooseFrameRateLimit's inputs, and its
 * result fits menuFrameRateLimit's.
 */
#include "app/FramePacing.h"

#include <irrlicht.h>

#include <GL/glx.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace
{
// Extension names are whole words in the space-separated list.
bool hasExtension(const char* list, const char* name)
{
    const size_t length = std::strlen(name);
    // A match counts only with the list's start or a space before it and a space or the end after
    // it. "GLX_EXT_swap_control_tear" is rejected for "GLX_EXT_swap_control" since '_' follows.
    // The search resumes one character on, so a later whole word is still found; a null list finds
    // nothing.
    for (const char* at = list ? std::strstr(list, name) : nullptr; at; at = std::strstr(at + 1, name))
    {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}
} // namespace

double chooseFrameRateLimit(bool vsyncAsked, bool swapIntervalSet, double refreshRate)
{
    if (!vsyncAsked || swapIntervalSet)
        return 0.0;
    return refreshRate > 0.0 ? refreshRate : kDefaultRefreshRate;
}

double menuFrameRateLimit(double loopLimit)
{
    // A loop limit of 60 gives 30, a limit of 24 stays 24, and 0 (running free) gives 30.
    return loopLimit > 0.0 && loopLimit < kMenuFrameRate ? loopLimit : kMenuFrameRate;
}

bool swapIntervalSet()
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // Without a current display and drawable there is nothing to ask, so no vertical sync is
    // assumed.
    if (!display || !drawable)
        return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (hasExtension(extensions, "GLX_EXT_swap_control"))
    {
        // Starts at 0, so an interval the query does not fill in counts as no vertical sync.
        unsigned int interval = 0;
        glXQueryDrawable(display, drawable, GLX_SWAP_INTERVAL_EXT, &interval);
        return interval > 0;
    }
    if (hasExtension(extensions, "GLX_MESA_swap_control"))
    {
        using GetInterval = int (*)();
        // The getter is looked up at run time; a null pointer counts as no vertical sync.
        auto getInterval = reinterpret_cast<GetInterval>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXGetSwapIntervalMESA")));
        return getInterval && getInterval() > 0;
    }
    // The SGI extension sets an interval but cannot be asked for it: trust it.
    return hasExtension(extensions, "GLX_SGI_swap_control");
}

double displayRefreshRate(irr::IrrlichtDevice* device)
{
    if (!device || !device->getVideoDriver())
        return 0.0;
    const irr::video::SExposedVideoData data = device->getVideoDriver()->getExposedVideoData();
    Display* display = static_cast<Display*>(data.OpenGLLinux.X11Display);
    int eventBase = 0, errorBase = 0;
    if (!display || !XRRQueryExtension(display, &eventBase, &errorBase))
        return 0.0;
    XRRScreenConfiguration* configuration = XRRGetScreenInfo(display, DefaultRootWindow(display));
    if (!configuration)
        return 0.0;
    // The rate is read before the configuration is freed, because it is taken from that
    // configuration.
    const short rate = XRRConfigCurrentRate(configuration);
    XRRFreeScreenConfigInfo(configuration);
    return rate;
}
