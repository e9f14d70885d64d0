/*
 * Writes a Synth's samples as a mono file through libsndfile and, for Ogg output, then rewrites
 * every page header so repeated runs give identical bytes. writeSound chooses the container with
 * formatFor, sets encoder options for MP3 or Vorbis, clamps the samples and writes them. The Ogg
 * pass runs only after sf_close has finished the file, because fixOggSerial reads the complete
 * file back and rewrites it whole.
 */
#include "SoundWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace mediagen
{

namespace
{

constexpr uint32_t fixedOggSerial = 0x4252414Bu;

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The comparison is case-sensitive, so a name ending in .WAV matches no format and formatFor
    // throws.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int formatFor(const std::string& path)
{
    if (endsWith(path, ".wav"))
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (endsWith(path, ".ogg"))
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    if (endsWith(path, ".mp3"))
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    throw std::runtime_error("no sound format for " + path);
}

// Computes the Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, most significant bit first,
// initial value 0 and no final XOR.
uint32_t oggCrc(const uint8_t* bytes, size_t length)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= static_cast<uint32_t>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Multi-byte fields in an Ogg page header are little-endian.
void putLittle32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rewrites every page's serial number and checksum (page layout: 27-byte header with the
// serial at 14 and the CRC at 22, then the segment table and the body).
void fixOggSerial(const std::string& path)
{
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t page = 0;
    // Walks pages back to back and stops at the end of the data or at the first position that
    // lacks the "OggS" capture pattern.
    while (page + 27 <= bytes.size() && std::equal(bytes.begin() + page, bytes.begin() + page + 4, "OggS"))
    {
        // Byte 26 holds the segment count, and the body length is the sum of the lacing values, so
        // two segments of 255 and 10 make 27 + 2 + 265 = 294 bytes.
        size_t segments = bytes[page + 26];
        size_t length = 27 + segments;
        // The segment table is bounds-checked before it is read, so a truncated page cannot read
        // past the buffer.
        if (page + length > bytes.size())
            break;
        for (size_t s = 0; s < segments; ++s)
            length += bytes[page + 27 + s];
        if (page + length > bytes.size())
            break;
        putLittle32(&bytes[page + 14], fixedOggSerial);
        // The CRC field has to be zero while the checksum is computed over the whole page.
        putLittle32(&bytes[page + 22], 0);
        putLittle32(&bytes[page + 22], oggCrc(&bytes[page], length));
        page += length;
    }
    // Leftover or truncated bytes throw here, before anything is written, so the file on disk is
    // never partly rewritten.
    if (page != bytes.size())
        throw std::runtime_error("unexpected Ogg page layout in " + path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void writeSound(const std::string& path, const Synth& sound)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SF_INFO info{};
    info.samplerate = sound.rate();
    info.channels = 1;
    info.format = formatFor(path);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error(std::string("libsndfile cannot write ") + path + ": " + sf_strerror(nullptr));
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG)
    {
        int mode = SF_BITRATE_MODE_CONSTANT;
        double level = 0.75; // 0 = best quality; about 64-80 kbit/s for mono
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    else if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG)
    {
        double quality = 0.3;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    // Clamping works on the separate vector named clipped, so the Synth itself is left untouched.
    std::vector<float> clipped(sound.samples());
    for (float& sample : clipped)
        sample = std::clamp(sample, -1.0f, 1.0f);
    sf_count_t written = sf_write_float(file, clipped.data(), static_cast<sf_count_t>(clipped.size()));
    // The file is closed before the count check, so the handle is released on both the success and
    // the failure path.
    sf_close(file);
    if (written != static_cast<sf_count_t>(clipped.size()))
        throw std::runtime_error("libsndfile wrote a short file: " + path);
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG)
        fixOggSerial(path);
}

} // namespace mediagen
