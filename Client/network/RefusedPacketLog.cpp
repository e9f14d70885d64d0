/*
 * Tracks which reason-and-type pairs a link has already logged, using one lazily made bitset, and
 * counts repeats per reason. first() decides for each packet, unlogged() totals the repeats, and
 * logSummary() writes them when the link closes.
 */
#include "network/RefusedPacketLog.h"

#include "core/Logger.h"

bool RefusedPacketLog::first(Refusal reason, uint16_t type)
{
    if (!seen)
        seen = std::make_unique<std::bitset<kReasons * kTypes>>();
    // Each reason owns a block of 65536 bits, one per packet type. For example, reason index 2
    // with type 17 gives bit 2 * 65536 + 17 = 131089.
    const size_t bit = static_cast<size_t>(reason) * kTypes + type;
    if (!seen->test(bit))
    {
        seen->set(bit);
        return true;
    }
    // Only repeats are counted, so a packet that was logged in full never shows up again in the
    // summary.
    ++counts[static_cast<size_t>(reason)];
    return false;
}

uint64_t RefusedPacketLog::unlogged() const
{
    uint64_t total = 0;
    for (uint64_t count : counts)
        total += count;
    return total;
}

void RefusedPacketLog::logSummary(const std::string& peer) const
{
    // The total is checked first, so a link that only ever had first occurrences writes no summary
    // line.
    if (unlogged() == 0)
        return;
    auto count = [this](Refusal reason) { return static_cast<unsigned long long>(unlogged(reason)); };
    Logger::getInstance().logf(1,
                               "Packets dropped from %s without a line of their own: %llu of unknown types, "
                               "%llu from the wrong link, %llu malformed, %llu outside a match, %llu past a "
                               "list's bound, %llu with an id listed already; and acted on with no line of "
                               "their own: %llu with a value replaced, %llu of a kind logged already",
                               peer.c_str(), count(Refusal::UnknownType), count(Refusal::WrongLink),
                               count(Refusal::Malformed), count(Refusal::NoMatch), count(Refusal::ListFull),
                               count(Refusal::RepeatedId), count(Refusal::ValueReplaced), count(Refusal::Repeated));
}
