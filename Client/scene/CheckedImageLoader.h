#pragma once

#include "core/OncePerName.h"

#include <IImageLoader.h>

#include <optional>
#include <string>

namespace irr
{
namespace video
{
class IImage;
class IVideoDriver;
} // namespace video
} // namespace irr

// The one gate for every image the program decodes, from a map or from the media tree: the
// textures of scenes, meshes, fonts and menus, height maps, the minimap, the vegetation map.
// When the reader a file's name points to refuses it, the engine asks every reader whether
// the bytes are its format and hands them to the first that says yes; its TGA, BMP, PCX,
// PSD and other old readers write past their buffers on crafted files, and a 65535 x 65535
// header asks for gigabytes. So this loader, registered last and therefore asked first,
// claims every file: only PNG and JPEG bytes, chosen by their signature, whose header gives
// a size within bounds, go on to the engine's PNG or JPEG reader. Anything else gets a
// blank 1 x 1 image (white, fully transparent: a part of the map left out) and one log line
// per file; it is never handed back to the engine's guess.
class CheckedImageLoader : public irr::video::IImageLoader
{
public:
    // The generated textures are at most 1024 pixels a side; a hand-made map gets room.
    static constexpr irr::u32 kMaxSide = 8192;
    static constexpr irr::u64 kMaxPixels = irr::u64(4096) * 4096;

    enum class Format
    {
        Png,
        Jpeg
    };
    struct Header
    {
        Format format = Format::Png;
        irr::u32 width = 0;
        irr::u32 height = 0;
    };

    // Registers the gate with the driver, once, after the engine's own readers.
    static CheckedImageLoader* installOn(irr::video::IVideoDriver* driver);

    // A new map is read: each of its refused files gets its line again.
    void forgetReportedFiles() { reported = OncePerName(); }

    // What the file's first bytes say: the format by its signature and the size its header
    // gives. Why it must not be decoded when they say anything else. Reads only the header
    // (a JPEG's markers up to its frame header), every read bounded by the file's size.
    static std::optional<std::string> readHeader(irr::io::IReadFile& file, Header& header);

    bool isALoadableFileExtension(const irr::io::path& filename) const override;
    bool isALoadableFileFormat(irr::io::IReadFile* file) const override;
    irr::video::IImage* loadImage(irr::io::IReadFile* file) const override;

private:
    explicit CheckedImageLoader(irr::video::IVideoDriver* driver);
    irr::video::IImageLoader* engineReaderFor(Format format) const;
    irr::video::IImage* refuse(const irr::io::IReadFile& file, const std::string& why) const;

    irr::video::IVideoDriver* driver; // not grabbed: the driver holds this loader
    mutable OncePerName reported;
};
