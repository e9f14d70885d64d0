// Client::init with a settings file it cannot read or cannot write: one clear log line, no
// crash, the game starts, and the folder holds afterwards exactly what it held before (the
// user's file neither truncated nor replaced, nothing left beside it).
#include "app/Client.h"
#include "core/FreshSettingsFile.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <linux/capability.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct Outcome
{
    bool finished = false;
    int exitCode = -1; // 0: init returned true and the Client shut down; -signal for a crash
    std::string output;
};

// File modes bind root only without its capabilities to override them: the child drops
// those two, so that the folder's and the file's modes mean what they say while it still
// reaches everything its owner may (the media tree, the display). A user other than root
// has neither capability, and the call changes nothing.
void loseFilePermissionOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        _exit(4);
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
    {
        data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        data[CAP_TO_INDEX(capability)].permitted &= ~CAP_TO_MASK(capability);
    }
    if (syscall(SYS_capset, &header, data) != 0)
        _exit(4);
}

// A full disk: every write to a file fails (EFBIG) instead of ending the process.
void limitFileSizeToZero()
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_FSIZE, &none) != 0)
        _exit(4);
}

// Runs construction, Client::init, Client::shutdown and destruction in a child process in
// dir, the way main does; its log arrives through a pipe (never a file, which a file size
// limit would stop).
Outcome runClient(const std::string& dir, void (*limit)())
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        limit();
        if (chdir(dir.c_str()) != 0)
            _exit(5);
        int code = 3;
        {
            Client client;
            code = client.init() ? 0 : 3;
            client.shutdown();
        }
        std::fflush(stdout);
        _exit(code);
    }
    close(pipeEnds[1]);
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    char buffer[4096];
    pollfd reader{pipeEnds[0], POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline && poll(&reader, 1, 200) >= 0)
    {
        if (!(reader.revents & (POLLIN | POLLHUP)))
            continue;
        const ssize_t got = read(pipeEnds[0], buffer, sizeof(buffer));
        if (got <= 0)
            break;
        outcome.output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    outcome.finished = waitpid(child, &status, WNOHANG) == child ||
                       (std::chrono::steady_clock::now() < deadline && waitpid(child, &status, 0) == child);
    if (!outcome.finished)
    {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return outcome;
    }
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return outcome;
}

// Every entry of the folder but the media link: name, type, mode, inode and, for a regular
// file, its bytes.
std::string folderSnapshot(const std::string& dir)
{
    std::string snapshot;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    {
        if (entry.path().filename() == "media")
            continue;
        struct stat info = {};
        lstat(entry.path().c_str(), &info);
        snapshot += entry.path().filename().string() + " mode " + std::to_string(info.st_mode) + " inode " +
                    std::to_string(info.st_ino);
        if (S_ISREG(info.st_mode))
            snapshot += " bytes [" + readWholeFile(entry.path().string()) + "]";
        snapshot += "\n";
    }
    return snapshot;
}

// The user's own values (music at 20) with one key missing, so that a start wants to write.
bool layUserFile(const std::string& path, mode_t mode)
{
    std::string text = kFreshFile;
    text.erase(text.find("stencil=false\r\n"), 15);
    text.replace(text.find("music_volume=50"), 15, "music_volume=20");
    writeWholeFile(path, text);
    return chmod(path.c_str(), mode) == 0;
}

bool layUnreadableFile(const std::string& path)
{
    return layUserFile(path, 0000);
}

bool layReadOnlyFile(const std::string& path)
{
    return layUserFile(path, 0444);
}

bool layWritableFile(const std::string& path)
{
    return layUserFile(path, 0600);
}

bool layNothing(const std::string&)
{
    return true;
}

bool layNamedPipe(const std::string& path)
{
    return mkfifo(path.c_str(), 0600) == 0;
}

void unrestricted() {}

struct StartCase
{
    const char* name;
    bool (*lay)(const std::string& path); // what stands at client.ini's place
    mode_t folderMode;
    void (*limit)();
    const char* expectedLine;
};

const StartCase kCases[] = {
    {"file without read permission", layUnreadableFile, 0700, loseFilePermissionOverride,
     "Cannot read settings file client.ini (Permission denied): using the default settings, the file is left as "
     "it is"},
    {"read-only file", layReadOnlyFile, 0700, loseFilePermissionOverride,
     "Cannot write settings file client.ini (Permission denied)"},
    {"full disk", layWritableFile, 0700, limitFileSizeToZero,
     "Cannot write settings file client.ini (the write did not complete)"},
    {"read-only folder without a file", layNothing, 0500, loseFilePermissionOverride,
     "Cannot write settings file client.ini (Permission denied)"},
    {"named pipe in the file's place", layNamedPipe, 0700, unrestricted,
     "Cannot read settings file client.ini (not a regular file)"},
};
} // namespace

TEST(SettingsFileAtStartup, AFileThatCannotBeReadOrWrittenIsReportedAndLeftAsItWas)
{
    for (const StartCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        linkMedia(dir.path());
        ASSERT_TRUE(c.lay(dir.file("client.ini")));
        ASSERT_EQ(chmod(dir.path().c_str(), c.folderMode), 0);
        const std::string before = folderSnapshot(dir.path());

        const Outcome outcome = runClient(dir.path(), c.limit);

        ASSERT_TRUE(outcome.finished) << "hung: " << outcome.output;
        EXPECT_EQ(outcome.exitCode, 0) << "init failed or crashed: " << outcome.output;
        EXPECT_NE(outcome.output.find(c.expectedLine), std::string::npos) << outcome.output;
        EXPECT_EQ(outcome.output.find("Could not create device"), std::string::npos) << outcome.output;
        EXPECT_EQ(folderSnapshot(dir.path()), before);
        chmod(dir.path().c_str(), 0700);
    }
}

// A settings file kept elsewhere and linked in, and a save that did not finish last time:
// the start repairs the file the link names and keeps the link, and the leftovers of the
// unfinished save (beside the link and beside the file) are gone, while the user's own
// copies of the file and another program's files stay, whatever their names.
TEST(SettingsFileAtStartup, ALinkedFileStaysALinkAndLeftoversOfAnUnfinishedSaveGo)
{
    TempDir dir;
    linkMedia(dir.path());
    ASSERT_EQ(mkdir(dir.file("dotfiles").c_str(), 0700), 0);
    ASSERT_TRUE(layWritableFile(dir.file("dotfiles/client.ini")));
    ASSERT_EQ(symlink("dotfiles/client.ini", dir.file("client.ini").c_str()), 0);
    const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    const char* const leftovers[] = {"dotfiles/.client.ini.brakmor-save-Ab12Cd", ".client.ini.brakmor-save-Qw34Er"};
    const char* const kept[] = {"client.ini.backup", "client.ini.241214",          "client.ini.orig",
                                "client.ini.a1b2c3", "dotfiles/client.ini.Ab12Cd", "other.ini"};
    for (const char* name : leftovers)
        writeWholeFile(dir.file(name), "[video]\r\n");
    for (const char* name : kept)
        writeWholeFile(dir.file(name), "[video]\r\nwidth=640\r\n");
    for (const auto& names : {std::vector<const char*>(std::begin(leftovers), std::end(leftovers)),
                              std::vector<const char*>(std::begin(kept), std::end(kept))})
        for (const char* name : names)
            ASSERT_EQ(utimensat(AT_FDCWD, dir.file(name).c_str(), hourAgo, 0), 0);

    const Outcome outcome = runClient(dir.path(), unrestricted);

    ASSERT_TRUE(outcome.finished) << "hung: " << outcome.output;
    EXPECT_EQ(outcome.exitCode, 0) << "init failed or crashed: " << outcome.output;
    struct stat info = {};
    ASSERT_EQ(lstat(dir.file("client.ini").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    const std::string saved = readWholeFile(dir.file("dotfiles/client.ini"));
    EXPECT_NE(saved.find("stencil=false"), std::string::npos) << "repaired: " << saved;
    EXPECT_NE(saved.find("music_volume=20"), std::string::npos) << "the user's own value kept: " << saved;
    for (const char* name : leftovers)
        EXPECT_EQ(access(dir.file(name).c_str(), F_OK), -1) << name;
    for (const char* name : kept)
        EXPECT_EQ(readWholeFile(dir.file(name)), "[video]\r\nwidth=640\r\n") << name;
    EXPECT_NE(outcome.output.find("left over by a save that did not finish"), std::string::npos) << outcome.output;
}
