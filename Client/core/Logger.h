#pragma once

#include <cstdio>
#include <string>

// The one log writer: standard output, one line per message, prefixed with the local
// time as "[%d-%m @ %X] ". Level 0 is detail and is dropped unless the build was made
// with LOG_VERBOSE; level 1 and above is always written.
class Logger
{
public:
    static Logger& getInstance();

    void log(int level, const std::string& message);
    void logf(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // A level-0 text as it stands: nothing is built unless level 0 is written, for the
    // lines of messages that arrive many times a second.
    void logDetail(const char* text);

    // Tests redirect the output to a temporary file; the program never calls these.
    void setOutput(std::FILE* stream) { output = stream; }
    void setMinimumLevel(int level) { minimumLevel = level; }
    int getMinimumLevel() const { return minimumLevel; }

    static std::string timePrefix();

private:
    Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    std::FILE* output;
    int minimumLevel;
};
