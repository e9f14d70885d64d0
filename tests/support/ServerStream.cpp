/*
 * Turns a replay script into timed packets. parse cuts the text into lines, strips '#' comments
 * and skips blank lines, then hands each remaining line to messageOf. messageOf splits the line
 * into words, reads the arrival time, and builds the bytes in one of two ways. Either the
 * catalogue names the message, and namedMessage fills a zeroed packet field by field through
 * writeField, or rawMessage takes a type number and a hex body. Any failure on a line is rethrown
 * as a StreamError that names the origin and line number. Times across lines must not decrease.
 */
#include "ServerStream.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace
{
// A line cut into words; a double-quoted stretch is part of its word, quotes dropped.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : text)
    {
        if (c == '"')
        {
            // A quote toggles quoting and also marks a word as started, so an empty pair still
            // yields a word: text="" gives the word text= with an empty value.
            quoted = !quoted;
            inWord = true;
        }
        else if (!quoted && (c == ' ' || c == '\t'))
        {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        }
        else
        {
            word += c;
            inWord = true;
        }
    }
    // An odd number of quotes leaves quoting on at the end of the line, so the line is rejected
    // rather than silently swallowing the rest.
    if (quoted)
        throw std::invalid_argument("a text's closing quote is missing");
    if (inWord)
        words.push_back(word);
    return words;
}

uint64_t wholeNumber(const std::string& text, uint64_t limit)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // The leading-digit test rejects signs and spaces that strtoull would accept, and the end test
    // rejects trailing characters such as "12x".
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])) || *end != '\0' || value > limit)
        throw std::invalid_argument("'" + text + "' is not a whole number up to " + std::to_string(limit));
    return value;
}

float realNumber(const std::string& text)
{
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        throw std::invalid_argument("'" + text + "' is not a number");
    return value;
}

std::vector<uint8_t> hexBytes(const std::string& text)
{
    if (text.size() % 2 != 0 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::invalid_argument("'" + text + "' is not hex bytes");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

void put(std::vector<uint8_t>& bytes, size_t offset, const void* value, size_t width)
{
    std::memcpy(bytes.data() + offset, value, width);
}

std::vector<float> vectorOf(const std::string& text)
{
    std::vector<float> numbers;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');)
        numbers.push_back(realNumber(part));
    if (numbers.size() != 3)
        throw std::invalid_argument("'" + text + "' is not a vector x,y,z");
    return numbers;
}

void writeField(std::vector<uint8_t>& bytes, const MessageCatalogue::Field& field, const std::string& value)
{
    if (field.kind == "u8" || field.kind == "u16" || field.kind == "u32")
    {
        // The limit follows from the field's width: a width-2 field gives (1 << 16) - 1 = 65535,
        // and copying only width bytes keeps the number's low bytes.
        const uint64_t number = wholeNumber(value, (uint64_t(1) << (8 * field.width)) - 1);
        put(bytes, field.offset, &number, field.width); // little-endian: the low bytes first
    }
    else if (field.kind == "f32")
    {
        const float number = realNumber(value);
        put(bytes, field.offset, &number, sizeof(number));
    }
    else if (field.kind == "vec3")
        put(bytes, field.offset, vectorOf(value).data(), 3 * sizeof(float));
    else if (field.kind == "text")
    {
        // The text must be shorter than the field, so at least one zeroed byte follows it. A width
        // of 16 takes at most 15 characters.
        if (value.size() >= field.width)
            throw std::invalid_argument("the text is longer than " + std::to_string(field.width - 1));
        put(bytes, field.offset, value.data(), value.size());
    }
    else
    {
        // Any kind not handled above is written as opaque hex. A shorter body leaves the field's
        // remaining bytes zero.
        const std::vector<uint8_t> raw = hexBytes(value);
        if (raw.size() > field.width)
            throw std::invalid_argument(std::to_string(raw.size()) + " bytes do not fit " +
                                        std::to_string(field.width));
        put(bytes, field.offset, raw.data(), raw.size());
    }
}

std::vector<uint8_t> withHeader(uint16_t type, size_t size)
{
    if (size > 2048)
        throw std::invalid_argument("a packet has at most 2048 bytes");
    // The packet starts all zero, so fields a line does not mention read as zero. The header is
    // the size and then the type, as two 16-bit values in the first four bytes.
    std::vector<uint8_t> bytes(size, 0);
    const uint16_t header[2] = {static_cast<uint16_t>(size), type};
    put(bytes, 0, header, sizeof(header));
    return bytes;
}

std::vector<uint8_t> namedMessage(const std::vector<std::string>& words, const MessageCatalogue& catalogue)
{
    const MessageCatalogue::Message* message = catalogue.find(words[1]);
    if (!message)
        throw std::invalid_argument("no message is called " + words[1]);
    std::vector<uint8_t> bytes = withHeader(message->type, message->size);
    std::vector<std::string> given;
    for (size_t i = 2; i < words.size(); ++i)
    {
        const size_t equals = words[i].find('=');
        // The name is cut out before the checks so the error can quote it. A word without '=' uses
        // the whole word as the name and is then rejected.
        const std::string name = words[i].substr(0, equals);
        const MessageCatalogue::Field* field = message->field(name);
        if (equals == std::string::npos || !field)
            throw std::invalid_argument(message->name + " has no field '" + name + "' (fields are name=value)");
        // Each field may be set once per line. A repeat is an error rather than a silent
        // overwrite.
        for (const std::string& earlier : given)
            if (earlier == name)
                throw std::invalid_argument(name + " is given twice");
        given.push_back(name);
        try
        {
            writeField(bytes, *field, words[i].substr(equals + 1));
        }
        catch (const std::exception& error)
        {
            // The field error is wrapped with Message.field so the reader sees which value failed.
            throw std::invalid_argument(message->name + "." + name + ": " + error.what());
        }
    }
    return bytes;
}

std::vector<uint8_t> rawMessage(const std::vector<std::string>& words)
{
    // The accepted words are the time, the type number and an optional single hex body. A body
    // split by spaces would need quotes.
    if (words.size() > 3)
        throw std::invalid_argument("a message by type number has its body as one hex word");
    const auto type = static_cast<uint16_t>(wholeNumber(words[1], std::numeric_limits<uint16_t>::max()));
    const std::vector<uint8_t> body = words.size() == 3 ? hexBytes(words[2]) : std::vector<uint8_t>();
    // The size is the 4-byte header plus the body: "1800 9999 0a0b0c" gives 7 bytes, and the body
    // is copied in from offset 4.
    std::vector<uint8_t> bytes = withHeader(type, 4 + body.size());
    std::copy(body.begin(), body.end(), bytes.begin() + 4);
    return bytes;
}

StreamMessage messageOf(const std::string& text, const MessageCatalogue& catalogue, int number)
{
    const std::vector<std::string> words = wordsOf(text);
    if (words.size() < 2)
        throw std::invalid_argument("a line is a time in ms and a message");
    StreamMessage message{
        static_cast<uint32_t>(wholeNumber(words[0], std::numeric_limits<uint32_t>::max())), {}, number};
    // A second word made only of digits selects the raw form, so any all-digit word is read as a
    // type number and never looked up as a name.
    const bool byType = words[1].find_first_not_of("0123456789") == std::string::npos;
    message.bytes = byType ? rawMessage(words) : namedMessage(words, catalogue);
    return message;
}
} // namespace

uint16_t StreamMessage::type() const
{
    uint16_t type = 0;
    // Reads the type from offset 2, where withHeader placed it after the 16-bit size.
    std::memcpy(&type, bytes.data() + 2, sizeof(type));
    return type;
}

ServerStream ServerStream::parse(const std::string& text, const MessageCatalogue& catalogue, const std::string& origin)
{
    ServerStream stream;
    std::istringstream input(text);
    std::string line;
    // number counts every line read, blank and comment lines included, so it matches the line in
    // the file.
    for (int number = 1; std::getline(input, line); ++number)
    {
        const size_t comment = line.find('#');
        const std::string content = line.substr(0, comment);
        // '\r' counts as blank, so a line holding only a Windows line ending is skipped too.
        if (content.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        try
        {
            StreamMessage message = messageOf(content, catalogue, number);
            // Equal times are allowed. Only a time earlier than the previous message's is an
            // error.
            if (!stream.lines.empty() && message.atMs < stream.lines.back().atMs)
                throw std::invalid_argument("the time goes back from " + std::to_string(stream.lines.back().atMs));
            stream.lines.push_back(std::move(message));
        }
        catch (const std::exception& error)
        {
            // Every failure, from word splitting to field writing, ends up here with the origin
            // and line number prefixed.
            throw StreamError(origin + ":" + std::to_string(number) + ": " + error.what());
        }
    }
    return stream;
}

ServerStream ServerStream::fromFile(const std::string& path, const MessageCatalogue& catalogue)
{
    std::ifstream file(path);
    if (!file)
        throw StreamError(path + ": cannot be read");
    std::ostringstream text;
    // The whole file is read at once, and its path serves as the origin in error messages.
    text << file.rdbuf();
    return parse(text.str(), catalogue, path);
}
