/*
 * Writes timestamped log lines to one shared stream and drops any line below the minimum level.
 * log() builds the whole line and flushes it at once; logf() formats into a fixed buffer first;
 * logDetail() checks the level before building any string.
 */
#include "core/Logger.h"

#include "core/BuildConfig.h"

#include <cstdarg>
#include <ctime>

namespace
{
constexpr size_t kFormatBufferSize = 2048;
constexpr size_t kPrefixBufferSize = 80;
} // namespace

Logger& Logger::getInstance()
{
    static Logger instance;
    return instance;
}

// Level 0 passes only in a verbose build: a minimum of 1 drops every detail line.
Logger::Logger() : output(stdout), minimumLevel(buildconfig::kLogVerbose ? 0 : 1) {}

std::string Logger::timePrefix()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char buffer[kPrefixBufferSize];
    // strftime returns 0 when the text does not fit the buffer, which leaves the prefix empty
    // rather than cut.
    size_t length = std::strftime(buffer, sizeof(buffer), "[%d-%m @ %X] ", &local);
    return std::string(buffer, length);
}

void Logger::log(int level, const std::string& message)
{
    if (level < minimumLevel)
        return;
    std::string line = timePrefix();
    line += message;
    line += '\n';
    // Writing the whole line in one call and flushing keeps each message complete and visible even
    // if the process stops right after.
    std::fwrite(line.data(), 1, line.size(), output);
    std::fflush(output);
}

void Logger::logDetail(const char* text)
{
    // Returning early here avoids building a std::string from text when level 0 is dropped anyway.
    if (0 < minimumLevel)
        return;
    log(0, text);
}

void Logger::logf(int level, const char* format, ...)
{
    // Formatting happens before the level check, as callers expect; a text longer
    // than the buffer is cut at 2,047 characters.
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    log(level, std::string(buffer));
}
