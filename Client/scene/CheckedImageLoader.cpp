/*
 * Sniffs an image file's format and size from its first bytes before any decoder sees it.
 * readHeader reads only the fixed-offset PNG header or walks JPEG segments, and every read goes
 * through readAt, so no read lands outside the file. loadImage runs readHeader, then finds the
 * engine's matching reader through engineReaderFor and rewinds the file for it. Any failure goes
 * to refuse, which logs once per file name and returns a blank image instead of null.
 */
#include "scene/CheckedImageLoader.h"

#include "core/EngineRef.h"
#include "core/Logger.h"

#include <IImage.h>
#include <IReadFile.h>
#include <IVideoDriver.h>

#include <cstdint>

namespace
{
using irr::u32;

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads exactly count bytes at the offset, or nothing.
bool readAt(irr::io::IReadFile& file, long offset, void* out, irr::s32 count)
{
    // The size check comes before the seek, so a failed read leaves the output buffer untouched.
    if (offset < 0 || offset + count > file.getSize() || !file.seek(offset))
        return false;
    return file.read(out, count) == count;
}

// Reads width bytes, most significant first: the bytes 00 00 00 0D give 13.
u32 bigEndian(const unsigned char* bytes, int width)
{
    u32 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// A PNG's size stands in its first chunk, which must be the 13-byte header.
std::optional<std::string> readPngHeader(irr::io::IReadFile& file, CheckedImageLoader::Header& header)
{
    // The chunk begins right after the 8-byte signature: its length, type, width and height take 4
    // bytes each.
    unsigned char chunk[16];
    if (!readAt(file, 8, chunk, sizeof chunk))
        return std::string("a PNG too short for its header");
    if (bigEndian(chunk, 4) != 13 || std::string(reinterpret_cast<char*>(chunk + 4), 4) != "IHDR")
        return std::string("a PNG whose first chunk is not its header");
    header.format = CheckedImageLoader::Format::Png;
    header.width = bigEndian(chunk + 8, 4);
    header.height = bigEndian(chunk + 12, 4);
    return std::nullopt;
}

// A frame header: the baseline, extended, progressive and lossless ones, Huffman or
// arithmetic coded. C4, C8 and CC are other markers.
bool isFrameMarker(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers without a length.
bool standsAlone(unsigned char marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// A JPEG's size stands in its frame header, after any number of other segments; each step
// moves forward, so the walk ends within the file.
std::optional<std::string> readJpegHeader(irr::io::IReadFile& file, CheckedImageLoader::Header& header)
{
    // Starts just past the two start-of-image bytes that readHeader has already matched.
    long at = 2;
    for (;;)
    {
        unsigned char marker[2];
        if (!readAt(file, at, marker, 2) || marker[0] != 0xFF)
            return std::string("a JPEG without a frame header");
        at += 1;
        // A fill byte moves on by one only, so the next read starts at this 0xFF and takes the
        // following byte as the marker.
        if (marker[1] == 0xFF) // fill byte
            continue;
        at += 1;
        if (standsAlone(marker[1]))
            continue;
        // D9 ends the image and DA starts the scan data, so reaching either means no frame header
        // came first.
        if (marker[1] == 0xD9 || marker[1] == 0xDA)
            return std::string("a JPEG whose image data comes before its frame header");
        unsigned char segment[7];
        // The length counts its own two bytes; a value below 2 would not move the walk forward, so
        // it is refused.
        if (!readAt(file, at, segment, 2) || bigEndian(segment, 2) < 2)
            return std::string("a JPEG segment that does not fit");
        if (isFrameMarker(marker[1]))
        {
            if (!readAt(file, at, segment, sizeof segment))
                return std::string("a JPEG frame header that does not fit");
            header.format = CheckedImageLoader::Format::Jpeg;
            // Segment layout: the length (2 bytes), the sample precision (1), then the height and
            // the width (2 each).
            header.height = bigEndian(segment + 3, 2);
            header.width = bigEndian(segment + 5, 2);
            return std::nullopt;
        }
        // Skips the whole segment, since its length already includes the two length bytes.
        at += long(bigEndian(segment, 2));
    }
}
} // namespace

CheckedImageLoader::CheckedImageLoader(irr::video::IVideoDriver* driver) : driver(driver) {}

CheckedImageLoader* CheckedImageLoader::installOn(irr::video::IVideoDriver* driver)
{
    if (!driver)
        return nullptr;
    // A second call returns the gate already registered rather than adding another.
    for (u32 i = 0; i < driver->getImageLoaderCount(); ++i)
        if (auto* installed = dynamic_cast<CheckedImageLoader*>(driver->getImageLoader(i)))
            return installed;
    // gate drops its own reference on return; the driver's hold keeps the loader alive.
    EngineRef<CheckedImageLoader> gate = adoptRef(new CheckedImageLoader(driver));
    driver->addExternalImageLoader(gate.get());
    return gate.get();
}

std::optional<std::string> CheckedImageLoader::readHeader(irr::io::IReadFile& file, Header& header)
{
    unsigned char start[8];
    if (!readAt(file, 0, start, 3))
        return std::string("too short for an image");
    std::optional<std::string> problem;
    // If the 8-byte read fails, start still holds the three bytes read above, so a very short file
    // can still be checked as a JPEG.
    if (readAt(file, 0, start, 8) && std::equal(start, start + 8, kPngSignature))
        problem = readPngHeader(file, header);
    else if (start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF)
        problem = readJpegHeader(file, header);
    else
        return std::string("neither PNG nor JPEG bytes");
    if (problem)
        return problem;
    // The product is taken in 64 bits; for example, 8192 x 8192 passes the side limits but exceeds
    // kMaxPixels, while 4096 x 4096 passes.
    if (header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide ||
        irr::u64(header.width) * header.height > kMaxPixels)
        return "an image of " + std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels";
    return std::nullopt;
}

// Every name and every file is this gate's, so that no other reader is ever asked.
bool CheckedImageLoader::isALoadableFileExtension(const irr::io::path&) const
{
    return true;
}

bool CheckedImageLoader::isALoadableFileFormat(irr::io::IReadFile*) const
{
    return true;
}

irr::video::IImage* CheckedImageLoader::loadImage(irr::io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    Header header;
    if (std::optional<std::string> problem = readHeader(*file, header))
        return refuse(*file, *problem);
    irr::video::IImageLoader* reader = engineReaderFor(header.format);
    // The header walk moved the file position, so the engine's reader needs the file rewound to
    // its start.
    if (!reader || !file->seek(0))
        return refuse(*file, "no reader for it");
    irr::video::IImage* image = reader->loadImage(file);
    if (!image)
        return refuse(*file, "its reader could not decode it");
    return image;
}

// The engine's own PNG or JPEG reader: the first other loader that takes such a name.
irr::video::IImageLoader* CheckedImageLoader::engineReaderFor(Format format) const
{
    const irr::io::path name = format == Format::Png ? "image.png" : "image.jpg";
    for (u32 i = 0; i < driver->getImageLoaderCount(); ++i)
    {
        irr::video::IImageLoader* loader = driver->getImageLoader(i);
        // Skipping this gate keeps the search from returning itself, which would make loadImage
        // call itself.
        if (loader && !dynamic_cast<CheckedImageLoader*>(loader) && loader->isALoadableFileExtension(name))
            return loader;
    }
    return nullptr;
}

irr::video::IImage* CheckedImageLoader::refuse(const irr::io::IReadFile& file, const std::string& why) const
{
    const std::string name = file.getFileName().c_str();
    // Only the first refusal of a given name is logged until forgetReportedFiles runs.
    if (reported.first(name))
        Logger::getInstance().logf(1, "Refused the image '%s': %s; a blank stands in for it", name.c_str(),
                                   why.c_str());
    // Returns null if the driver cannot create the blank image.
    irr::video::IImage* blank = driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(1, 1));
    if (blank)
        blank->setPixel(0, 0, irr::video::SColor(0, 255, 255, 255));
    return blank;
}
