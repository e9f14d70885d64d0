#pragma once

#include "network/SendQueue.h"

#include <boost/asio/buffer.hpp>

#include <cstddef>

// The one write in flight on a link: whole records from the front of its send queue, at
// most kMaxRecords, gathered into one system call. The write completes only once every
// byte of its records is out (or on an error), so each finished write takes exactly its
// records off the queue. Guarded by the link's mutex.
class WriteBatch
{
public:
    static constexpr size_t kMaxRecords = 16;

    // A view of the first buffers of the batch, as the network library wants them.
    struct Buffers
    {
        const boost::asio::const_buffer* first;
        size_t count;
        const boost::asio::const_buffer* begin() const { return first; }
        const boost::asio::const_buffer* end() const { return first + count; }
    };

    bool isWriting() const { return writing; }
    // Gathers the front records of the queue; the records stay queued, and the buffers
    // valid, until the write finishes.
    Buffers start(SendQueue& queue);
    // The write is over: how many records it carried.
    size_t finish();

private:
    bool writing = false;
    size_t recordsInFlight = 0;
    boost::asio::const_buffer gather[kMaxRecords];
};
