#pragma once

#include <cstdio>
#include <string>

// Sends the Logger's output to a temporary file for the life of the object, with every
// level written (level 0 included), and hands the captured text back.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const;
    bool contains(const std::string& needle) const { return text().find(needle) != std::string::npos; }

private:
    std::FILE* file;
    int previousLevel;
};
