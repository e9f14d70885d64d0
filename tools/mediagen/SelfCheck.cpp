/*
 * Reads generated media back to confirm each file exists, is non-empty and loads as its kind, and
 * writes a sorted manifest of sizes and CRC-32s. checkGeneratedFiles hands each entry to
 * checkEntry, which tests the file on disk and then dispatches by MediaKind to the image, font,
 * model or sound check. Each check returns an empty string on success or a short reason, and the
 * caller prefixes that reason with the entry path. Image, font and model checks go through the
 * Irrlicht device in the context, while sound checks use libsndfile alone.
 */
#include "SelfCheck.h"

#include <irrlicht.h>
#include <sndfile.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace mediagen
{

namespace
{

namespace fs = std::filesystem;

// The game's image gate takes PNG and JPEG bytes only.
bool holdsPngOrJpeg(const std::string& file)
{
    // The buffer starts zero-filled, so a missing or short file leaves zeros and fails the PNG
    // test, while JPEG needs only its first three bytes.
    std::ifstream in(file, std::ios::binary);
    unsigned char start[8] = {};
    in.read(reinterpret_cast<char*>(start), sizeof start);
    const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Accepts the full 8-byte PNG signature, or the JPEG start-of-image marker followed by 0xFF.
    return std::equal(start, start + 8, png) || (start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF);
}

std::string checkImage(irr::IrrlichtDevice* device, const std::string& file, const MediaEntry& entry)
{
    // The signature test runs before loading, so a file the engine could decode in some other
    // format is still rejected.
    if (!holdsPngOrJpeg(file))
        return "it holds neither PNG nor JPEG bytes";
    irr::video::IImage* image = device->getVideoDriver()->createImageFromFile(file.c_str());
    if (!image)
        return "the engine cannot load it as an image";
    irr::core::dimension2du size = image->getDimension();
    // Only the dimensions are needed, so the image reference is released straight away.
    image->drop();
    // A zero width or height in the entry skips that side, so an entry of 256x0 accepts any image
    // 256 pixels wide.
    if ((entry.width && static_cast<int>(size.Width) != entry.width) ||
        (entry.height && static_cast<int>(size.Height) != entry.height))
        return "size " + std::to_string(size.Width) + "x" + std::to_string(size.Height) + " instead of " +
               std::to_string(entry.width) + "x" + std::to_string(entry.height);
    return {};
}

std::string checkFont(irr::IrrlichtDevice* device, const std::string& file)
{
    irr::gui::IGUIFont* font = device->getGUIEnvironment()->getFont(file.c_str());
    if (!font)
        return "the GUI cannot load it as a font";
    // If either side of the measured "Ag" is zero, this is reported as a problem even though the
    // font object loaded.
    irr::core::dimension2du size = font->getDimension(L"Ag");
    return size.Width > 0 && size.Height > 0 ? std::string() : "the font measures \"Ag\" as empty";
}

std::string checkModel(irr::IrrlichtDevice* device, const std::string& file, const MediaEntry& entry)
{
    irr::scene::IAnimatedMesh* mesh = device->getSceneManager()->getMesh(file.c_str());
    if (!mesh)
        return "the engine cannot load the mesh";
    // An entry with no required joints only has to load, and joints are looked up only on skinned
    // meshes.
    if (entry.requiredJoints.empty())
        return {};
    if (mesh->getMeshType() != irr::scene::EAMT_SKINNED)
        return "not a skinned mesh, so it has no joints";
    auto* skinned = static_cast<irr::scene::ISkinnedMesh*>(mesh);
    for (const std::string& joint : entry.requiredJoints)
        if (skinned->getJointNumber(joint.c_str()) < 0)
            return "joint \"" + joint + "\" is missing";
    return {};
}

std::string checkSound(const std::string& file, const MediaEntry& entry)
{
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound)
        return std::string("libsndfile cannot decode it: ") + sf_strerror(nullptr);
    // The handle is closed at once because only the header info, the frame count and the channel
    // count, is examined.
    sf_close(sound);
    if (info.frames <= 0)
        return "no samples";
    if (entry.mono && info.channels != 1)
        return "a 3D sound must be mono";
    return {};
}

std::string checkEntry(const GenContext& context, const MediaEntry& entry)
{
    std::string file = context.outRoot + "/" + entry.path;
    std::error_code error;
    // The error_code overloads keep filesystem failures from throwing, so every entry still gets
    // checked.
    if (!fs::is_regular_file(file, error))
        return "missing";
    if (fs::file_size(file, error) == 0)
        return "empty";
    switch (entry.kind)
    {
    case MediaKind::Image:
        return checkImage(context.device, file, entry);
    case MediaKind::ImageFont:
    {
        // An image font is checked as an image first, and only a clean image goes on to the font
        // check, so at most one reason comes back.
        std::string problem = checkImage(context.device, file, entry);
        return problem.empty() ? checkFont(context.device, file) : problem;
    }
    case MediaKind::XmlFont:
        return checkFont(context.device, file);
    case MediaKind::Model:
        return checkModel(context.device, file, entry);
    case MediaKind::Sound:
        return checkSound(file, entry);
    case MediaKind::Map:
    case MediaKind::Text:
        // Maps and text pass once they exist and are non-empty.
        break;
    }
    return {};
}

// Reads in 64 KiB chunks, and the gcount test also feeds the final partial chunk into the CRC. The
// seed value comes from zlib's crc32 called with no data.
unsigned long fileCrc(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buffer(1 << 16);
    uLong crc = crc32(0L, Z_NULL, 0);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(in.gcount()));
    return crc;
}

} // namespace

std::vector<std::string> checkGeneratedFiles(const GenContext& context, const std::vector<MediaEntry>& entries)
{
    std::vector<std::string> problems;
    for (const MediaEntry& entry : entries)
    {
        std::string problem = checkEntry(context, entry);
        if (!problem.empty())
            problems.push_back(entry.path + ": " + problem);
    }
    return problems;
}

// Every regular file under media/ is listed except the manifest itself, so a manifest left by an
// earlier run is never listed in the new one.
void writeManifest(const std::string& outRoot)
{
    fs::path media = fs::path(outRoot) / "media";
    fs::path manifestPath = media / "MANIFEST.txt";
    std::vector<std::string> files;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(media))
        if (item.is_regular_file() && item.path() != manifestPath)
            files.push_back(fs::relative(item.path(), outRoot).generic_string());
    // Sorting fixes the line order, because the order of directory iteration is unspecified.
    std::sort(files.begin(), files.end());
    std::ofstream out(manifestPath, std::ios::binary);
    out << "# path\tsize\tcrc32\n";
    for (const std::string& file : files)
    {
        fs::path full = fs::path(outRoot) / file;
        char crcText[16];
        // The checksum is written as eight lowercase hex digits, padded with zeros.
        std::snprintf(crcText, sizeof crcText, "%08lx", fileCrc(full));
        out << file << '\t' << fs::file_size(full) << '\t' << crcText << '\n';
    }
    // A single check at the end catches any earlier failed write, because the stream stays bad
    // once a write fails.
    if (!out)
        throw std::runtime_error("cannot write " + manifestPath.string());
}

} // namespace mediagen
