#pragma once

#include "StartFlowFixture.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A match of the real game against the peer's game role: the login with stored
// credentials, the server list with the game peer's row, Connect, and the join. What the
// game sends on the game link is in the peer's record.
class MatchFlowFixture : public StartFlowFixture
{
public:
    // The id the authentication peer gives the player.
    static constexpr uint32_t kLocalId = 7;

protected:
    using Clock = std::chrono::steady_clock;
    // The share of the open scene's grid points that may change between two captures of a
    // camera at rest: smoke, rain and a driving bot's tank, never a swinging view.
    static constexpr double kStillShare = 0.05;

    void SetUp() override;
    void provideMedia() override;
    // Sections of client.ini besides the account (INI text); none unless a test has some.
    virtual std::string moreSettings() const { return ""; }

    // The game peer with the script, the authentication peer that lists it, the game, and
    // Connect on its row of the server list; checks the join the game sent.
    void joinMatch(const std::string& script);
    // Waits for the count-th map loaded message, polling often: its arrival starts the
    // script's clock, and the test's own clock must not lag much behind it.
    bool waitForMapLoaded(size_t count, int timeoutMs = kStepTimeoutMs);
    // Waits until the game sent `more` further state reports of its own tank (one each
    // 100 ms of its frame loop): a stretch of the game's own time, however slow its frames.
    bool waitForStateReports(size_t more, int timeoutMs = kStepTimeoutMs);
    // Captures until one passes against the capture before it. While the own tank reports
    // its state (once per 100 ms of frames), the two lie kFramesApart reports apart, so
    // that two pictures of one slow frame never pass for a view at rest.
    using CapturePair = std::function<bool(const X11Display::Image& previous, const X11Display::Image& image)>;
    bool waitForSteadyCaptures(const CapturePair& steady, const std::string& name, X11Display::Image* last = nullptr);
    static constexpr size_t kFramesApart = 3;
    // Waits until two such captures differ in at most `share` of the open scene's grid
    // points: a camera that swings into place has come to rest.
    bool waitForStillScene(const std::string& name, X11Display::Image* last = nullptr, double share = kStillShare);
    // Waits until the open scene clearly differs from `from` and then holds still: the camera
    // left that view and came to rest in its new one.
    bool waitForNewView(const X11Display::Image& from, const std::string& name, X11Display::Image* last = nullptr);
    // The own turret's view (told from the map's camera) with the bot's red tag where the
    // previous capture had it, to a pixel: the own tank settled at its spawn.
    bool waitForSteadyBot(const X11Display::Image& freeCamera, const std::string& name);
    // BRAKMOR_UPDATE_SCREENSHOTS=1: the picture becomes docs/screenshots/<name>.png.
    void saveForDocs(const X11Display::Image& image, const std::string& name);

    static uint32_t readU32(const std::vector<uint8_t>& bytes, size_t offset);
    static float readF32(const std::vector<uint8_t>& bytes, size_t offset);
    static double secondsSince(Clock::time_point start);

    std::unique_ptr<PeerServer> gamePeer;
};
