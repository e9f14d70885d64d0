#pragma once

#include "StartFlowFixture.h"

#include <chrono>
#include <cstdint>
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
    // BRAKMOR_UPDATE_SCREENSHOTS=1: the picture becomes docs/screenshots/<name>.png.
    void saveForDocs(const X11Display::Image& image, const std::string& name);

    static uint32_t readU32(const std::vector<uint8_t>& bytes, size_t offset);
    static float readF32(const std::vector<uint8_t>& bytes, size_t offset);
    static double secondsSince(Clock::time_point start);

    std::unique_ptr<PeerServer> gamePeer;
};
