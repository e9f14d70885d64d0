#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The game executable started as a child process in a working folder, its standard output
// written to a file there. The destructor kills it if it still runs.
class GameProcess
{
public:
    // extraEnv entries are "NAME=value"; an entry "NAME=" without value removes NAME.
    GameProcess(const std::string& workingDir, const std::vector<std::string>& extraEnv = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return childPid; }
    // Waits for the exit; true when it ended in time. exitCode() is then valid (-signal
    // for a death by signal).
    bool waitForExit(int timeoutMs);
    int exitCode() const { return code; }
    std::string output() const;
    bool outputContains(const std::string& text) const { return output().find(text) != std::string::npos; }
    // Waits until the output holds the text.
    bool waitForOutput(const std::string& text, int timeoutMs) const;

private:
    pid_t childPid = -1;
    int code = 0;
    bool exited = false;
    std::string outputPath;
};

// The generated run folder's media tree made visible in dir (a symbolic link).
void linkMedia(const std::string& dir);
// The same tree as a folder of links in dir, with media/maps copied: the game loads only a
// map file that really lies inside its media folder, and a map reached through a link out
// of it (to the run folder) does not.
void linkMediaWithOwnMaps(const std::string& dir);
