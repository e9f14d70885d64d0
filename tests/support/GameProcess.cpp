/*
 * Starts the built game as a child process and lets tests wait for it and read what it prints. The
 * constructor builds the child's environment from this process's own: LSan suppressions, the
 * optional GL driver preload and the caller's entries replace same-named variables. It then forks,
 * and the child moves to the working directory, sends stdout and stderr to game-output.txt and
 * runs brakmor. waitForExit reaps the child and keeps its code, and the destructor kills and reaps
 * a child still running. linkMedia and linkMediaWithOwnMaps set up a working directory's media
 * folder.
 */
#include "support/GameProcess.h"

#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
std::string variableOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    // An unset variable gives the fallback; one set to an empty string stays empty.
    return value ? value : fallback;
}

// The game keeps Mesa's software driver loaded until it exits, as the window tests do
// (KeepGLDriverLoaded.cpp), so that game_process_lsan.supp can name what the driver keeps.
// Preloaded, it comes before the ASan runtime: the runtime is told that this is meant.
std::vector<std::string> keepGLDriverLoaded()
{
#ifdef BRAKMOR_GL_DRIVER
    // An existing preload is kept, ahead of the driver and separated by a space.
    std::string preload = variableOr("LD_PRELOAD", "");
    return {"LD_PRELOAD=" + (preload.empty() ? "" : preload + " ") + BRAKMOR_GL_DRIVER,
            "ASAN_OPTIONS=" + variableOr("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"};
#else
    return {};
#endif
}

std::vector<std::string> buildEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> result;
    // Copies each inherited variable unless some extra entry has the same name.
    for (char** entry = environ; *entry; ++entry)
    {
        std::string variable = *entry;
        std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const std::string& e : extra)
            replaced = replaced || e.substr(0, e.find('=')) == name;
        if (!replaced)
            result.push_back(variable);
    }
    for (const std::string& e : extra)
        if (e.back() != '=')
            result.push_back(e);
    return result;
}
} // namespace

GameProcess::GameProcess(const std::string& workingDir, const std::vector<std::string>& extraEnv)
    : outputPath(workingDir + "/game-output.txt")
{
    std::vector<std::string> extra = {std::string("LSAN_OPTIONS=suppressions=") + BRAKMOR_SOURCE_DIR +
                                      "/tests/support/game_process_lsan.supp:print_suppressions=0"};
    const std::vector<std::string> driver = keepGLDriverLoaded();
    extra.insert(extra.end(), driver.begin(), driver.end());
    extra.insert(extra.end(), extraEnv.begin(), extraEnv.end());
    // The environment and the path are built before fork, so the child only reads strings that
    // already exist.
    std::vector<std::string> environment = buildEnvironment(extra);
    std::string executable = std::string(BRAKMOR_RUN_DIR) + "/brakmor";
    childPid = fork();
    if (childPid == 0)
    {
        if (chdir(workingDir.c_str()) != 0)
            _exit(126);
        int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both streams go to the same file, so output() and waitForOutput see them together.
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);
        char* argv[] = {&executable[0], nullptr};
        execve(executable.c_str(), argv, envp.data());
        // Reached only if execve returns, which means it failed.
        _exit(127);
    }
}

GameProcess::~GameProcess()
{
    // Applies only to a child that was started and not yet reaped; waiting after the kill reaps
    // it.
    if (childPid > 0 && !exited)
    {
        kill(childPid, SIGKILL);
        waitpid(childPid, nullptr, 0);
    }
}

bool GameProcess::waitForExit(int timeoutMs)
{
    if (exited)
        return true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        int status = 0;
        // With WNOHANG the call returns at once; only a result equal to childPid means the child
        // has exited.
        if (waitpid(childPid, &status, WNOHANG) == childPid)
        {
            exited = true;
            // A child killed by a signal gives the signal number negated, for example -9 for
            // SIGKILL.
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string GameProcess::output() const
{
    // Reads whatever the file holds so far; the child may still be writing to it.
    return readWholeFile(outputPath);
}

bool GameProcess::waitForOutput(const std::string& text, int timeoutMs) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (outputContains(text))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last check after the deadline counts output that arrived during the final sleep.
    return outputContains(text);
}

void linkMedia(const std::string& dir)
{
    // The whole media directory is one symlink into the run directory, so it is shared, not
    // copied.
    std::filesystem::create_directory_symlink(std::string(BRAKMOR_RUN_DIR) + "/media", dir + "/media");
}

void linkMediaWithOwnMaps(const std::string& dir)
{
    namespace fs = std::filesystem;
    const fs::path source = fs::path(BRAKMOR_RUN_DIR) / "media";
    const fs::path media = fs::path(dir) / "media";
    fs::create_directory(media);
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
    {
        const fs::path name = entry.path().filename();
        // maps is copied so a test can change its maps without touching the run directory; every
        // other entry is linked.
        if (name == "maps")
            fs::copy(entry.path(), media / name, fs::copy_options::recursive);
        else
            fs::create_symlink(entry.path(), media / name);
    }
}
