/*
 * Computes an MD5 digest in steps. update() gathers bytes into a 64-byte buffer and passes each
 * full block to transform(), which mixes it into the four state words. finalize() adds the padding
 * and the original bit length through update(), then lays the state out as the digest that
 * hexdigest() prints. md5HexDigest and getFileHash run that sequence for a string and for a file.
 * After finalize(), update() ignores further input.
 */
#include "core/MD5.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace
{
// The rotate amount for each of the 64 steps of transform(), indexed by the step.
constexpr uint32_t kShift[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                                 14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                                 4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

// floor(abs(sin(i + 1)) * 2^32), as RFC 1321 tabulates them.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

uint32_t rotateLeft(uint32_t x, uint32_t n)
{
    // Every kShift value lies between 4 and 23, so neither shift here reaches 32.
    return (x << n) | (x >> (32 - n));
}
} // namespace

MD5::MD5() : finalized(false), buffer{}, count{0, 0}, state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, digest{} {}

void MD5::transform(const uint8_t block[64])
{
    uint32_t words[16];
    // The block is read as sixteen little-endian words: byte 0 is the lowest byte of words[0].
    for (int i = 0; i < 16; ++i)
        words[i] = uint32_t(block[i * 4]) | (uint32_t(block[i * 4 + 1]) << 8) | (uint32_t(block[i * 4 + 2]) << 16) |
                   (uint32_t(block[i * 4 + 3]) << 24);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (uint32_t i = 0; i < 64; ++i)
    {
        uint32_t f;
        uint32_t g;
        // Each run of 16 steps has its own mixing function and its own word order g. For example,
        // step 17 uses g = (5*17+1) % 16 = 6.
        if (i < 16)
        {
            f = (b & c) | (~b & d);
            g = i;
        }
        else if (i < 32)
        {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        }
        else if (i < 48)
        {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        }
        else
        {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        uint32_t rotated = rotateLeft(a + f + kSine[i] + words[g], kShift[i]);
        // The registers move along by one and b takes the rotated sum, so after 64 steps each
        // register has been mixed by every word.
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    // Adding the result to the previous state chains each block onto those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5::update(const void* bytes, size_t length)
{
    if (finalized || length == 0)
        return;
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    // The bytes already waiting in the buffer are the bit count divided by 8, modulo 64.
    size_t index = (count[0] >> 3) & 0x3F;
    // The 64-bit count is updated before any copying, and it wraps modulo 2^64.
    uint64_t bits = (uint64_t(count[1]) << 32 | count[0]) + (uint64_t(length) << 3);
    count[0] = uint32_t(bits);
    count[1] = uint32_t(bits >> 32);

    size_t offset = 0;
    size_t room = 64 - index;
    // For example, with 60 bytes waiting and length 10, room is 4. Those 4 bytes fill the block,
    // which is transformed; the loop finds no further full block, and the other 6 bytes go to
    // buffer[0].
    if (length >= room)
    {
        std::memcpy(buffer + index, input, room);
        transform(buffer);
        for (offset = room; offset + 64 <= length; offset += 64)
            transform(input + offset);
        index = 0;
    }
    std::memcpy(buffer + index, input + offset, length - offset);
}

void MD5::finalize()
{
    if (finalized)
        return;
    // The length is taken before padding, because the update() calls below also advance count.
    uint8_t lengthBytes[8];
    for (int i = 0; i < 4; ++i)
    {
        lengthBytes[i] = uint8_t(count[0] >> (8 * i));
        lengthBytes[i + 4] = uint8_t(count[1] >> (8 * i));
    }
    size_t index = (count[0] >> 3) & 0x3F;
    // The padding ends 8 bytes short of a block boundary, so the length fills the block exactly.
    // With index 60 it is 60 bytes (120 mod 64 = 56); with index 56 it is a whole extra block of
    // 64.
    size_t padLength = index < 56 ? 56 - index : 120 - index;
    // The first byte is 0x80, a single 1 bit; the rest are zeros.
    static const uint8_t padding[64] = {0x80};
    update(padding, padLength);
    update(lengthBytes, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = uint8_t(state[i] >> (8 * j));
    std::memset(buffer, 0, sizeof(buffer));
    count[0] = count[1] = 0;
    finalized = true;
}

std::string MD5::hexdigest() const
{
    if (!finalized)
        return std::string();
    // Each snprintf writes two digits plus a terminator, so the last call needs byte 32.
    char text[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + i * 2, 3, "%02x", digest[i]);
    return std::string(text, 32);
}

std::string md5HexDigest(const std::string& text)
{
    MD5 md5;
    md5.update(text.data(), text.size());
    md5.finalize();
    return md5.hexdigest();
}

irr::core::stringc getFileHash(const irr::core::stringc& path)
{
    // Streamed in blocks: a map archive can be large and need not sit in memory whole.
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        return irr::core::stringc();
    MD5 md5;
    std::vector<char> block(64 * 1024);
    // The last read is usually short, and gcount() still holds its bytes. A read of 0 is ignored
    // by update(). End of file ends the loop, and bad() tells a read error from that end.
    while (file)
    {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        md5.update(block.data(), static_cast<size_t>(file.gcount()));
    }
    if (file.bad())
        return irr::core::stringc();
    md5.finalize();
    return irr::core::stringc(md5.hexdigest().c_str());
}
