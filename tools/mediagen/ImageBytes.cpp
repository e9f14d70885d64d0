/*
 * Converts a canvas of float RGBA colours into an engine image, then has the engine's image writer
 * encode that image into a memory buffer, and returns the encoded bytes as a string. The memory
 * file's name is passed to the writer along with the image, and the image, the file and the buffer
 * live only for this call.
 */
#include "ImageBytes.h"

#include <irrlicht.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace mediagen
{

std::string encodeImage(irr::IrrlichtDevice* device, const Canvas& canvas, const std::string& name, int jpegQuality)
{
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    const int w = canvas.width(), h = canvas.height();
    irr::video::IImage* image = driver->createImage(
        irr::video::ECF_A8R8G8B8, irr::core::dimension2du(static_cast<irr::u32>(w), static_cast<irr::u32>(h)));
    auto* rows = static_cast<uint8_t*>(image->lock());
    // Clamps each channel to 0..1 and then rounds to 0..255, so 0.5 gives 128 (127.5 rounded away
    // from zero) and 1.3 or -0.2 give 255 and 0.
    auto channel = [](float v) { return static_cast<uint32_t>(std::lround((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f)); };
    for (int y = 0; y < h; ++y)
    {
        // Rows are reached through the image's pitch rather than w * 4, because the engine may pad
        // each row.
        auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * image->getPitch());
        for (int x = 0; x < w; ++x)
        {
            const Color& c = canvas.at(x, y);
            // Packs alpha, red, green and blue into one word in the bit order ECF_A8R8G8B8
            // expects.
            row[x] = channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
        }
    }
    image->unlock();
    // Worst case of every writer we use stays below raw size plus headers.
    std::vector<char> buffer(static_cast<size_t>(w) * h * 4 + 65536);
    irr::io::IWriteFile* file = device->getFileSystem()->createMemoryWriteFile(
        buffer.data(), static_cast<irr::s32>(buffer.size()), name.c_str(), false);
    bool written = driver->writeImageToFile(image, file, static_cast<irr::u32>(jpegQuality));
    long size = file->getPos();
    file->drop();
    image->drop();
    // A failed write, an empty result, or a result that fills the whole buffer all count as
    // failure.
    if (!written || size <= 0 || static_cast<size_t>(size) >= buffer.size())
        throw std::runtime_error("the engine could not encode " + name);
    return std::string(buffer.data(), static_cast<size_t>(size));
}

} // namespace mediagen
