/*
 * Tests for the core utilities: MD5 digests of whole strings, of strings fed in pieces and of
 * files' raw bytes, the email pattern, the hours-minutes-seconds text, clamping 64-bit values to
 * s32, and the game's seeded random generator with its range draws. Each test is a table of inputs
 * with the expected results, or a seeded run checked for range and repeatability. The random tests
 * rely on gameSrand resetting the generator's state, so the same seed replays the same sequence.
 */
#include "core/Utilities.h"
#include "core/EmailCheck.h"
#include "core/GameRandom.h"
#include "core/MD5.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <utility>

TEST(MD5, GivesTheRfc1321TestSuiteDigests)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : vectors)
        EXPECT_EQ(md5HexDigest(text), digest) << "for \"" << text << "\"";
}

TEST(MD5, UpdatesInPiecesGiveTheSameDigestAndFinalizeTwiceIsHarmless)
{
    std::string text(1000, 'x');
    MD5 md5;
    // Before finalize the digest reads as empty text.
    EXPECT_EQ(md5.hexdigest(), "");
    // Pieces of 37 bytes straddle the 64-byte blocks; the last piece is 1000 - 27 * 37 = 1 byte.
    for (size_t i = 0; i < text.size(); i += 37)
        md5.update(text.data() + i, std::min<size_t>(37, text.size() - i));
    md5.finalize();
    std::string first = md5.hexdigest();
    // A second finalize must leave the digest as the first one made it.
    md5.finalize();
    EXPECT_EQ(md5.hexdigest(), first);
    EXPECT_EQ(first, md5HexDigest(text));
}

TEST(MD5, FileHashIsTheDigestOfTheRawBytesAndEmptyForAMissingFile)
{
    TempDir dir;
    // CR LF and a zero byte in the content: a hash that read text lines or stopped at the zero
    // would differ.
    std::string bytes = "line one\r\nline two\n";
    bytes.push_back('\0');
    bytes += "after a zero byte";
    writeWholeFile(dir.file("map.zip"), bytes);
    EXPECT_EQ(std::string(getFileHash(dir.file("map.zip").c_str()).c_str()), md5HexDigest(bytes));
    EXPECT_EQ(std::string(getFileHash(dir.file("missing.zip").c_str()).c_str()), "");
}

TEST(EmailCheck, MatchesOnlyWholeAddressesOfThePattern)
{
    // Each invalid address differs from a valid one in the single respect its comment names.
    const std::pair<const char*, bool> cases[] = {
        {"player@example.com", true},
        {"first.last-name_1@mail.example.org", true},
        {"a@b-c.de", true},
        {"player@example.c", false}, // final label of one letter
        {"player@examplecom", false}, // no dot after the at sign
        {"player@example.c0m", false}, // digit in the final label
        {"pla yer@example.com", false}, // blank
        {"player@example..com", false}, // two dots in a row
        {"@example.com", false}, // empty local part
        {"player@x@example.com", false}, // second at sign
        {"", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(isValidEmail(text), valid) << text;
}

TEST(FormatSeconds, WritesHoursMinutesAndSeconds)
{
    const std::pair<uint32_t, const wchar_t*> cases[] = {
        {0, L"0:00:00"}, {59, L"0:00:59"}, {3725, L"1:02:05"}, {36000, L"10:00:00"}, {359999, L"99:59:59"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(formatSeconds(seconds), irr::core::stringw(text)) << seconds;
}

// Servers send unsigned 32-bit counts and times, and sums of them reach past both ends.
TEST(ClampToS32, KeepsWhatFitsAndHoldsTheRestAtTheNearerBound)
{
    constexpr int64_t kMax = std::numeric_limits<irr::s32>::max();
    constexpr int64_t kMin = std::numeric_limits<irr::s32>::min();
    // UINT32_MAX as an int64 is 4294967295, above kMax, so it holds at INT32_MAX.
    const std::pair<int64_t, irr::s32> cases[] = {
        {0, 0},
        {-7, -7},
        {kMax, INT32_MAX},
        {kMax + 1, INT32_MAX},
        {int64_t(UINT32_MAX), INT32_MAX},
        {kMin, INT32_MIN},
        {kMin - 1, INT32_MIN},
        {std::numeric_limits<int64_t>::min(), INT32_MIN},
    };
    for (const auto& [value, clamped] : cases)
        EXPECT_EQ(clampToS32(value), clamped) << value;
}

TEST(RandomInRange, EqualBoundsDrawNothingAndOtherRangesStayInside)
{
    // The draw after seed 42 is noted, then the seed is reset: if randomInRange(7, 7) drew, the
    // next gameRand would be the second value instead.
    gameSrand(42);
    int next = gameRand();
    gameSrand(42);
    EXPECT_EQ(randomInRange(7, 7), 7);
    EXPECT_EQ(gameRand(), next) << "randomInRange(7, 7) consumed a random number";

    std::set<int32_t> seen;
    // 2000 draws over four values: all four must turn up.
    for (int i = 0; i < 2000; ++i)
    {
        int32_t value = randomInRange(1, 4);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 4);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 4u);
    // With the bounds inverted the lower argument comes back as it is.
    EXPECT_EQ(randomInRange(5, 4), 5) << "an inverted range must not divide by zero";
}

TEST(GameRandom, StaysWithinTheFifteenBitRangeAndIsReproducible)
{
    gameSrand(7);
    // Both extremes start at the opposite end, so the first value sets each.
    int minimum = kGameRandMax, maximum = 0;
    std::vector<int> first;
    for (int i = 0; i < 100000; ++i)
    {
        int value = gameRand();
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
        if (i < 10)
            first.push_back(value);
    }
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, kGameRandMax);
    // The same seed must replay the first ten values in order.
    gameSrand(7);
    for (int value : first)
        EXPECT_EQ(gameRand(), value);
}
