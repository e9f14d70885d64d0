#pragma once

// Why a line about a received packet is kept to one per link: the packet was dropped
// without being acted on, or acted on in a way its own line would repeat. A link logs the
// first packet of each type and reason, and only counts the others (RefusedPacketLog).
enum class Refusal
{
    // Dropped without being acted on:
    UnknownType, // no handler for its type
    WrongLink, // a handled type that is not acted on from this kind of link
    Malformed, // its handler found it invalid (PacketError)
    NoMatch, // an in-match message while no match runs (or no game state is wired)
    ListFull, // a new shell, mine, crate or server-list row past its list's bound
    RepeatedId, // a new shell, mine or crate whose id its list holds already
    // Acted on:
    ValueReplaced, // with a value of its own replaced (a part index past its list, a count or delay past its bound)
    Repeated, // its line (a new player, a login answer, a server's refusal, a shell giving way) was written for the link already
};

constexpr int kRefusalCount = static_cast<int>(Refusal::Repeated) + 1;
