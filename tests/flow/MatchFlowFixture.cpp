/*
 * Fixture steps shared by the match flow tests: each test joins a scripted peer game server
 * through the login and server list, then waits on the packets that peer records and on screen
 * captures. Packet waits count recorded packets by type: 10 for the join, 18 for a loaded map, 100
 * for state reports. Screen waits compare successive captures spaced by state reports, so that two
 * compared images lie frames apart. The byte readers decode little-endian fields of recorded
 * packets.
 */
#include "MatchFlowFixture.h"

#include "MatchScreen.h"
#include "ScreenLayout.h"

#include <cmath>
#include <cstring>
#include <thread>

namespace
{
const char* const kStoredDigest = "5f4dcc3b5aa765d61d8327deb882cf99";
} // namespace

void MatchFlowFixture::SetUp()
{
    StartFlowFixture::SetUp();
    // The stored account and any settings a subclass adds through moreSettings() must be written
    // before startGame runs, so the game logs in by itself.
    storeCredentials("tanker", kStoredDigest, moreSettings());
}

void MatchFlowFixture::provideMedia()
{
    linkMediaWithOwnMaps(dir.path());
}

void MatchFlowFixture::joinMatch(const std::string& script)
{
    // The peer must run before the auth server starts, because its port goes into the only server
    // listed.
    gamePeer = std::make_unique<PeerServer>("game", script);
    ASSERT_TRUE(gamePeer->running());
    startAuthServer(R"({"player_id": )" + std::to_string(kLocalId) +
                    R"(, "servers": [{"name": "Proving Ground", "host": "127.0.0.1", "port": )" +
                    std::to_string(gamePeer->port()) + R"(, "map": "proving_ground", "game_mode": 1}]})");
    startGame();
    ASSERT_TRUE(waitForScreen([](const X11Display::Image& image) { return serverListShowsRows(image, 1); }, "listed"))
        << game->output();
    click(layout::row(0).x, layout::row(0).y);
    click(layout::kConnectButton.x, layout::kConnectButton.y);
    // The join is the first type-10 packet; it carries the login answer's id at offset 4 and the
    // user name as a NUL-terminated string at offset 8.
    ASSERT_TRUE(waitUntil([&] { return !ofType(*gamePeer, 10).empty(); })) << game->output();
    const RecordedPacket join = ofType(*gamePeer, 10)[0];
    EXPECT_EQ(join.size, 40);
    EXPECT_EQ(readU32(join.bytes, 4), kLocalId) << "the id of the login answer";
    EXPECT_STREQ(reinterpret_cast<const char*>(&join.bytes[8]), "tanker");
}

bool MatchFlowFixture::waitForMapLoaded(size_t count, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The count lets a test wait for a later map load; this polls every 10 ms and gives false once
    // the deadline passes.
    while (ofType(*gamePeer, 18).size() < count)
    {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool MatchFlowFixture::waitForStateReports(size_t more, int timeoutMs)
{
    // The target counts from the reports already recorded at the call: with 12 recorded and more =
    // 3, this waits for 15.
    const size_t target = ofType(*gamePeer, 100).size() + more;
    return waitUntil([&] { return ofType(*gamePeer, 100).size() >= target; }, timeoutMs);
}

bool MatchFlowFixture::waitForSteadyCaptures(const CapturePair& steady, const std::string& name,
                                             X11Display::Image* last)
{
    X11Display::Image previous = capture();
    size_t reportsThen = ofType(*gamePeer, 100).size();
    return waitForScreen(
        [&](const X11Display::Image& image) {
            const size_t reports = ofType(*gamePeer, 100).size();
            // A capture is judged only after kFramesApart new reports since the last judged one;
            // before any report arrives, every capture is judged.
            if (reports > 0 && reports < reportsThen + kFramesApart)
                return false;
            const bool passed = steady(previous, image);
            // previous moves on only for judged captures, so the pair always spans the report gap
            // checked above.
            previous = image;
            reportsThen = reports;
            return passed;
        },
        name, last);
}

bool MatchFlowFixture::waitForStillScene(const std::string& name, X11Display::Image* last, double share)
{
    return waitForSteadyCaptures([&](const X11Display::Image& previous,
                                     const X11Display::Image& image) { return sceneChange(previous, image) <= share; },
                                 name, last);
}

bool MatchFlowFixture::waitForNewView(const X11Display::Image& from, const std::string& name, X11Display::Image* last)
{
    return waitForSteadyCaptures(
        [&](const X11Display::Image& previous, const X11Display::Image& image) {
            // The view must differ from `from` and also hold still between judged captures, so a
            // view still turning does not pass.
            return sceneChange(from, image) > kStillShare && sceneChange(previous, image) <= kStillShare;
        },
        name, last);
}

bool MatchFlowFixture::waitForSteadyBot(const X11Display::Image& freeCamera, const std::string& name)
{
    return waitForSteadyCaptures(
        [&](const X11Display::Image& previous, const X11Display::Image& image) {
            const TagBlob before = tagBlob(previous, layout::kOpenScene, isPureRed);
            const TagBlob tag = tagBlob(image, layout::kOpenScene, isPureRed);
            // At least 6 red pixels, a centroid that moved by one pixel at most, and the
            // first-person view all together count as steady.
            return tag.count >= 6 && std::abs(tag.x - before.x) <= 1 && std::abs(tag.y - before.y) <= 1 &&
                   showsFirstPersonView(freeCamera, image);
        },
        name);
}

void MatchFlowFixture::saveForDocs(const X11Display::Image& image, const std::string& name)
{
    if (!updatingDocs())
        return;
    const std::string path = std::string(BRAKMOR_SOURCE_DIR) + "/docs/screenshots/" + name + ".png";
    EXPECT_TRUE(savePng(image, path)) << path;
}

uint32_t MatchFlowFixture::readU32(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The top byte is widened before the 24-bit shift so it cannot overflow int: bytes 01 00 00 80
    // give 0x80000001.
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

float MatchFlowFixture::readF32(const std::vector<uint8_t>& bytes, size_t offset)
{
    const uint32_t raw = readU32(bytes, offset);
    float value = 0;
    // memcpy reinterprets the bits as a float: raw 0x3F800000 gives 1.0f.
    std::memcpy(&value, &raw, sizeof(value));
    return value;
}

double MatchFlowFixture::secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}
