/*
 * Builds a full-colour X cursor from an engine image and sets it on the device's X window. The
 * constructor takes the display and window from the driver's exposed OpenGL data and checks for
 * RENDER. It then hands the picture to makeArgbCursor, which converts it to premultiplied ARGB
 * words, uploads them into a 32-bit pixmap and turns that into a cursor; the pixmap, GC and
 * picture are freed at once. After that the object holds only the cursor, which the destructor
 * frees, and show() defines it on the window and flushes.
 */
#include "core/WindowCursor.h"

#include <IImage.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <vector>

namespace
{
// RENDER's 32-bit pictures hold colour premultiplied by alpha; one host word per pixel.
std::vector<char> premultipliedPixels(irr::video::IImage& picture)
{
    const irr::core::dimension2du size = picture.getDimension();
    // Four bytes per pixel with rows packed without padding, which matches bytes_per_line = width
    // * 4 set on the XImage.
    std::vector<char> pixels(static_cast<size_t>(size.Width) * size.Height * 4);
    unsigned int* out = reinterpret_cast<unsigned int*>(pixels.data());
    for (unsigned int y = 0; y < size.Height; ++y)
        for (unsigned int x = 0; x < size.Width; ++x)
        {
            const irr::video::SColor c = picture.getPixel(x, y);
            const unsigned int a = c.getAlpha();
            // Each channel is scaled by alpha with integer division: red 200 at alpha 128 becomes
            // 200*128/255 = 100.
            const unsigned int r = c.getRed() * a / 255, g = c.getGreen() * a / 255, b = c.getBlue() * a / 255;
            *out++ = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return pixels;
}

// The X cursor of the picture, hot spot at its upper-left corner; 0 when RENDER refuses.
Cursor makeArgbCursor(Display* display, Window window, irr::video::IImage& picture)
{
    XRenderPictFormat* format = XRenderFindStandardFormat(display, PictStandardARGB32);
    const irr::core::dimension2du size = picture.getDimension();
    // An empty picture yields no cursor rather than a pixmap of zero size.
    if (!format || size.Width == 0 || size.Height == 0)
        return 0;
    std::vector<char> pixels = premultipliedPixels(picture);
    const Pixmap pixmap = XCreatePixmap(display, window, size.Width, size.Height, 32);
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XImage image{};
    image.width = static_cast<int>(size.Width);
    image.height = static_cast<int>(size.Height);
    image.format = ZPixmap;
    image.data = pixels.data();
    const unsigned int probe = 1;
    // Reads the first byte of the integer 1: it is nonzero on a little-endian host, so the XImage
    // declares the byte order the words were written in.
    const int hostOrder = *reinterpret_cast<const unsigned char*>(&probe) ? LSBFirst : MSBFirst;
    image.byte_order = hostOrder; // the pixels were written as host words
    image.bitmap_unit = 32;
    image.bitmap_bit_order = hostOrder;
    image.bitmap_pad = 32;
    image.depth = 32;
    image.bytes_per_line = image.width * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0xFF00;
    image.blue_mask = 0xFF;
    // XInitImage fills in the image's access functions from the fields set above; XPutImage needs
    // them.
    XInitImage(&image);
    XPutImage(display, pixmap, gc, &image, 0, 0, 0, 0, size.Width, size.Height);
    XFreeGC(display, gc);
    const Picture source = XRenderCreatePicture(display, pixmap, format, 0, nullptr);
    const Cursor cursor = XRenderCreateCursor(display, source, 0, 0);
    XRenderFreePicture(display, source);
    XFreePixmap(display, pixmap);
    return cursor;
}
} // namespace

WindowCursor::WindowCursor(irr::IrrlichtDevice* device, irr::video::IImage* picture)
{
    if (!device || !picture || device->getType() != irr::EIDT_X11 || !device->getVideoDriver())
        return;
    const irr::video::SExposedVideoData& data = device->getVideoDriver()->getExposedVideoData();
    Display* x = static_cast<Display*>(data.OpenGLLinux.X11Display);
    int eventBase = 0, errorBase = 0;
    if (!x || !data.OpenGLLinux.X11Window || !XRenderQueryExtension(x, &eventBase, &errorBase))
        return;
    display = x;
    window = data.OpenGLLinux.X11Window;
    cursor = makeArgbCursor(x, window, *picture);
}

WindowCursor::~WindowCursor()
{
    if (cursor)
        XFreeCursor(static_cast<Display*>(display), cursor);
}

void WindowCursor::show() const
{
    if (!cursor)
        return;
    XDefineCursor(static_cast<Display*>(display), window, cursor);
    XFlush(static_cast<Display*>(display));
}
