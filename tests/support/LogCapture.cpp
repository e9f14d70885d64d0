/*
 * Points the logger singleton at an anonymous temporary file for the object's lifetime. Afterwards
 * the output goes back to stdout, whatever it was before, and the earlier minimum level is
 * restored.
 */
#include "support/LogCapture.h"

#include "core/Logger.h"

LogCapture::LogCapture() : file(std::tmpfile()), previousLevel(Logger::getInstance().getMinimumLevel())
{
    Logger::getInstance().setOutput(file);
    Logger::getInstance().setMinimumLevel(0);
}

LogCapture::~LogCapture()
{
    Logger::getInstance().setOutput(stdout);
    Logger::getInstance().setMinimumLevel(previousLevel);
    std::fclose(file);
}

std::string LogCapture::text() const
{
    // The flush makes ftell count buffered writes. Seeking back to the end lets later log lines
    // append after the text read here.
    std::fflush(file);
    long end = std::ftell(file);
    std::string content(static_cast<size_t>(end), '\0');
    std::rewind(file);
    size_t got = std::fread(&content[0], 1, content.size(), file);
    content.resize(got);
    std::fseek(file, 0, SEEK_END);
    return content;
}
