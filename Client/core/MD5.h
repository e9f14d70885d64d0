#pragma once

#include <irrString.h>

#include <cstddef>
#include <cstdint>
#include <string>

// RFC 1321 message digest. Used for the password digest that the login and
// registration messages carry, and to fingerprint map archives.
class MD5
{
public:
    MD5();

    void update(const void* bytes, size_t length);
    // Pads, produces the digest and clears the pending state; a second call does nothing.
    void finalize();
    // 32 lowercase hex digits, or "" before finalize().
    std::string hexdigest() const;

private:
    void transform(const uint8_t block[64]);

    bool finalized;
    uint8_t buffer[64];
    uint32_t count[2]; // bit count, low word first
    uint32_t state[4];
    uint8_t digest[16];
};

std::string md5HexDigest(const std::string& text);

// Digest of a file's raw bytes; "" when the file cannot be read.
irr::core::stringc getFileHash(const irr::core::stringc& path);
