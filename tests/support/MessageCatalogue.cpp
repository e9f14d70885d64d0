/*
 * Parses the line-based catalogue into messages, each with its fields, and reads the build's copy
 * once. Messages and fields are then looked up by a linear search over their names.
 */
#include "MessageCatalogue.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

const MessageCatalogue::Field* MessageCatalogue::Message::field(const std::string& fieldName) const
{
    for (const Field& candidate : fields)
        if (candidate.name == fieldName)
            return &candidate;
    return nullptr;
}

MessageCatalogue MessageCatalogue::fromFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error(path + ": cannot be read (the build writes it from the peer's packets.py)");
    MessageCatalogue catalogue;
    std::string text;
    // Lines count from 1, so an error names the line as an editor shows it.
    for (int number = 1; std::getline(file, text); ++number)
    {
        std::istringstream line(text);
        std::string kind;
        line >> kind;
        // read stays false for an unknown first word and for a "field" line before any "message".
        // Those lines throw unless they are blank, that is, unless kind is empty.
        bool read = false;
        if (kind == "message")
        {
            Message message{};
            read = static_cast<bool>(line >> message.type >> message.name >> message.size);
            // The message is pushed even when its read failed; the throw below then discards the
            // whole catalogue.
            catalogue.messages.push_back(message);
        }
        else if (kind == "field" && !catalogue.messages.empty())
        {
            Field field{};
            read = static_cast<bool>(line >> field.name >> field.offset >> field.kind >> field.width);
            catalogue.messages.back().fields.push_back(field);
        }
        if (!read && !kind.empty())
            throw std::runtime_error(path + ":" + std::to_string(number) + ": not a catalogue line: " + text);
    }
    return catalogue;
}

const MessageCatalogue& MessageCatalogue::generated()
{
    // The file is read on the first call only. If that read throws, the exception reaches that
    // caller, and the next call tries again.
    static const MessageCatalogue catalogue =
        fromFile(std::string(BRAKMOR_BINARY_DIR) + "/tests/message_catalogue.txt");
    return catalogue;
}

const MessageCatalogue::Message* MessageCatalogue::find(const std::string& name) const
{
    for (const Message& message : messages)
        if (message.name == name || message.name == "PACKET_" + name)
            return &message;
    return nullptr;
}
