#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The game protocol's messages as the peer server knows them (tools/peer_server/packets.py,
// which writes its catalogue as lines for this reader at build time): each type's name,
// exact size and named fields. Tests that write server messages by name read it, so a
// message reads the same in a peer script, a recorded stream and a hand-written one.
class MessageCatalogue
{
public:
    struct Field
    {
        std::string name;
        size_t offset;
        std::string kind; // u8, u16, u32, f32, vec3, text or bytes
        size_t width;
    };
    struct Message
    {
        uint16_t type;
        std::string name;
        size_t size;
        std::vector<Field> fields;

        const Field* field(const std::string& fieldName) const;
    };

    // Lines "message TYPE NAME SIZE" each followed by its "field NAME OFFSET KIND WIDTH"
    // lines; throws std::runtime_error naming the line it cannot read.
    static MessageCatalogue fromFile(const std::string& path);
    // The catalogue the build wrote for the tests.
    static const MessageCatalogue& generated();

    // By its catalogue name, with or without the "PACKET_" prefix; null when none has it.
    const Message* find(const std::string& name) const;

private:
    std::vector<Message> messages;
};
