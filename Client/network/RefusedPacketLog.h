#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

// Why the dispatcher dropped a received packet without acting on it.
// (A handled type of the wrong size is not counted here: its line is level 0, written
// by verbose builds only.)
enum class Refusal
{
    UnknownType, // no handler for its type
    WrongLink, // a handled type that is not acted on from this kind of link
    Malformed, // its handler found it invalid (PacketError)
    NoMatch, // an in-match message while no match runs (or no game state is wired)
};

// What one link's dispatcher dropped. The first packet of each type and reason is logged
// in full by the dispatcher; later ones are only counted, and the count goes into one
// line when the link closes. So a server that floods a link with packets the client drops
// adds at most one line per type to the log, however many it sends.
// Lives as long as the link is kept by the NetworkController; main thread only.
class RefusedPacketLog
{
public:
    // True for the first packet of this type dropped for this reason on the link: the
    // caller logs it. Any later one is counted instead.
    bool first(Refusal reason, uint16_t type);
    // Packets counted instead of logged, for one reason or for all.
    uint64_t unlogged(Refusal reason) const { return counts[static_cast<size_t>(reason)]; }
    uint64_t unlogged() const;
    // One level-1 line with the counts, when anything went unlogged on the link.
    void logSummary(const std::string& peer) const;

private:
    static constexpr size_t kReasons = 4;
    static constexpr size_t kTypes = 65536;

    // Made on the first refusal only: most links never drop anything.
    std::unique_ptr<std::bitset<kReasons * kTypes>> seen;
    uint64_t counts[kReasons] = {};
};
