#include "XdoTool.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace xdotool
{
bool run(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {"xdotool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool moveTo(int x, int y)
{
    // No --sync: it waits for a motion, and there is none when the pointer is there already.
    return run({"mousemove", std::to_string(x), std::to_string(y)});
}

bool click(int x, int y)
{
    // One xdotool run: the X server takes the move before the press, so it lands where meant.
    return run({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

bool type(const std::string& text)
{
    // A short delay between keys: the game reads its events once per frame.
    return run({"type", "--delay", "40", "--", text});
}

bool key(const std::string& name)
{
    return run({"key", "--delay", "40", name});
}
} // namespace xdotool
