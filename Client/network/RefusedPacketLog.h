#pragma once

#include "network/Refusal.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

// What one link's dispatcher dropped, and the lines its handlers keep to one per link. The
// first packet of each type and reason is logged in full; later ones are only counted, and
// the counts go into one line when the link closes. So a server that floods a link with
// packets the client drops, or with messages whose every copy would add a line, adds at
// most one line per type and reason to the log, however many it sends.
// (A handled type of the wrong size is not counted here: its line is level 0, written by
// verbose builds only.)
// Lives as long as the link is kept by the NetworkController; main thread only.
class RefusedPacketLog
{
public:
    // True for the first packet of this type and reason on the link: the caller logs it.
    // Any later one is counted instead.
    bool first(Refusal reason, uint16_t type);
    // Packets counted instead of logged, for one reason or for all.
    uint64_t unlogged(Refusal reason) const { return counts[static_cast<size_t>(reason)]; }
    uint64_t unlogged() const;
    // One level-1 line with the counts, when anything went unlogged on the link.
    void logSummary(const std::string& peer) const;

private:
    static constexpr size_t kReasons = kRefusalCount;
    static constexpr size_t kTypes = 65536;

    // Made on the first use only: most links never drop anything. (8 reasons: 64 KiB.)
    std::unique_ptr<std::bitset<kReasons * kTypes>> seen;
    uint64_t counts[kReasons] = {};
};
