/*
 * Gathers up to kMaxRecords front records of a send queue into one scatter-gather write, and
 * afterwards reports how many records that write carried.
 */
#include "network/WriteBatch.h"

#include <algorithm>

WriteBatch::Buffers WriteBatch::start(SendQueue& queue)
{
    // A queue of 20 records sends 16 now and the other 4 in a later write; an empty queue yields
    // an empty batch.
    recordsInFlight = std::min(queue.size(), kMaxRecords);
    for (size_t i = 0; i < recordsInFlight; ++i)
        gather[i] = boost::asio::buffer(queue.at(i).data(), queue.lengthAt(i));
    writing = true;
    return Buffers{gather, recordsInFlight};
}

size_t WriteBatch::finish()
{
    writing = false;
    const size_t written = recordsInFlight;
    recordsInFlight = 0;
    return written;
}
