#pragma once

#include "MessageCatalogue.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A line of a stream that cannot be read: the message names the origin and line number.
class StreamError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One message of a stream: when it arrives (ms from the start of the replay) and its
// bytes as they come off the link, header included.
struct StreamMessage
{
    uint32_t atMs;
    std::vector<uint8_t> bytes;
    int line;

    uint16_t type() const;
};

// What a game server says over a match, as timed messages in a text file, one a line:
//
//   1200 SCORE killer_id=7 victim_id=8 weapon=2 source_kind=1
//   1500 CHAT player_id=7 text="gg all"
//   1800 9999 0a0b0c
//
// A line is the arrival time in ms, then a catalogue message by name (the "PACKET_"
// prefix may be left out) with some of its fields; the others are zero. Numbers as
// written, vectors as x,y,z, texts in double quotes (or a single word), opaque bytes in
// hex. Or the time, a type number and the body in hex, for what the catalogue has no
// name for. Times never go back; a '#' starts a comment (so no text holds one); blank
// lines are skipped.
class ServerStream
{
public:
    static ServerStream parse(const std::string& text, const MessageCatalogue& catalogue,
                              const std::string& origin = "stream");
    static ServerStream fromFile(const std::string& path, const MessageCatalogue& catalogue);

    const std::vector<StreamMessage>& messages() const { return lines; }

private:
    std::vector<StreamMessage> lines;
};
