/*
 * Gives each test a fresh, uniquely named directory under /tmp and makes it the working directory.
 * The destructor returns to the earlier working directory and deletes the directory with its
 * contents. The two helpers read or overwrite a whole file as raw bytes.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

TempDir::TempDir()
{
    char templ[] = "/tmp/brakmor-test-XXXXXX";
    if (!mkdtemp(templ))
        throw std::runtime_error("mkdtemp failed");
    dirPath = templ;
    previous = std::filesystem::current_path().string();
    // The earlier directory is saved first so the destructor can go back to it.
    std::filesystem::current_path(dirPath);
}

TempDir::~TempDir()
{
    // Errors are ignored here because a destructor must not throw. Leaving the directory before
    // removing it keeps the process off a deleted working directory.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(dirPath, ignored);
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
