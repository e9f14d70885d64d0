/*
 * Spawns the peer server script under python3 with its stdin and stdout on pipes, then waits for
 * it to print "PORT n". After that it reads the JSON-lines record file the server writes, picking
 * out packets and counting events. The script, the record and their folder live in a fresh
 * temporary directory that the destructor removes. Writing "cue" on stdin arms the script's cued
 * events, and closing stdin stops the child, which is then reaped or killed after a timeout. A
 * mutex guards the child pid, because the const running() reaps it too.
 */
#include "support/PeerServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Handed to posix_spawnp so the child inherits this process's environment.
extern char** environ;

namespace
{
const char* const kServerScript = BRAKMOR_SOURCE_DIR "/tools/peer_server/peer_server.py";
// Long enough for the slowest test; the child normally ends with our stdin pipe.
const char* const kLifetimeSeconds = "300";
// Only keeps a broken server from hanging the suite: on a machine loaded with other test
// runs Python alone can take several seconds to start.
const int kStartTimeoutMs = 30000;
const int kStopTimeoutMs = 2000;
// The sleep between checks in both stopChild and waitUntil.
const int kPollStepMs = 5;

// The value after "key": in one record line (json.dumps without spaces), as digits.
bool findInt(const std::string& line, const std::string& key, long& value)
{
    // With key "conn", a line such as {"event":"packet","conn":2,...} gives 2, and strtol stops at
    // the comma after it. The result is false when no number follows.
    const std::string pattern = "\"" + key + "\":";
    const size_t at = line.find(pattern);
    if (at == std::string::npos)
        return false;
    const char* begin = line.c_str() + at + pattern.size();
    char* end = nullptr;
    value = std::strtol(begin, &end, 10);
    return end != begin;
}

// The string after "key": in one record line; record strings hold no escapes.
bool findString(const std::string& line, const std::string& key, std::string& value)
{
    // Takes the text between "key":" and the next quote, so "hex":"0a01" gives 0a01. A missing
    // closing quote counts as not found.
    const std::string pattern = "\"" + key + "\":\"";
    const size_t at = line.find(pattern);
    if (at == std::string::npos)
        return false;
    const size_t begin = at + pattern.size();
    const size_t end = line.find('"', begin);
    if (end == std::string::npos)
        return false;
    value = line.substr(begin, end - begin);
    return true;
}

bool isEvent(const std::string& line, const std::string& event)
{
    // The closing quote in the pattern keeps "accept" from matching a longer event name that
    // starts with it.
    return line.find("\"event\":\"" + event + "\"") != std::string::npos;
}

bool hexToBytes(const std::string& hex, std::vector<uint8_t>& bytes)
{
    // Two hex digits per byte. An odd length fails, and so does a pair that strtol cannot read
    // whole, such as "0g", which stops after one character.
    if (hex.size() % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2)
    {
        char* end = nullptr;
        const std::string pair = hex.substr(i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2)
            return false;
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return true;
}

void closeFd(int& fd)
{
    // Setting fd to -1 makes a second call close nothing, as when the destructor follows
    // stopChild.
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
} // namespace

PeerServer::PeerServer(const std::string& role, const std::string& scriptJson, int port)
{
    // mkdtemp fills in the trailing XXXXXX in place, so pattern then holds the new directory's
    // path.
    char pattern[] = "/tmp/brakmor-peer-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
    {
        ADD_FAILURE() << "PeerServer: cannot make a temporary directory: " << std::strerror(errno);
        // On this path tempDir stays empty, so the destructor removes nothing. No child runs, and
        // port() stays 0.
        return;
    }
    tempDir = pattern;
    scriptPath = tempDir + "/script.json";
    recordPath = tempDir + "/record.jsonl";
    // The script must exist before the child starts, since its path goes on the command line. The
    // temporary stream closes, and so flushes, at the end of the statement.
    std::ofstream(scriptPath) << scriptJson;
    if (!start(role, port))
        return;
    // The port is known only once the child prints it, so the constructor blocks for up to
    // kStartTimeoutMs.
    if (!readPortLine())
    {
        stopChild(); // a server that never listened is not running
        ADD_FAILURE() << "PeerServer: no \"PORT n\" line from " << kServerScript << " (role " << role << ") within "
                      << kStartTimeoutMs << " ms; see its messages above";
    }
}

// Starts python3 with pipes on stdin and stdout. Our pipe ends are close-on-exec, so
// no other child keeps the stdin pipe open after we close it.
bool PeerServer::start(const std::string& role, int port)
{
    int inPipe[2];
    int outPipe[2];
    if (::pipe2(inPipe, O_CLOEXEC) != 0)
    {
        ADD_FAILURE() << "PeerServer: pipe: " << std::strerror(errno);
        return false;
    }
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
    {
        ADD_FAILURE() << "PeerServer: pipe: " << std::strerror(errno);
        ::close(inPipe[0]);
        ::close(inPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 in the child gives stdin and stdout copies without close-on-exec, while the original
    // pipe ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    // Sockets the test opened without close-on-exec must not live on in the child:
    // a copy there would keep a link open after the test closed it.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    const std::string portText = std::to_string(port);
    std::vector<std::string> args = {"python3",  kServerScript, "--role", role,     "--script",   scriptPath,
                                     "--record", recordPath,    "--port", portText, "--lifetime", kLifetimeSeconds};
    std::vector<char*> argv;
    // argv needs writable char pointers into args, which must outlive the spawn call.
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawnp searches PATH for python3 and returns an error number rather than setting
    // errno, hence strerror(error) below.
    const int error = ::posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    stdinFd = inPipe[1];
    stdoutFd = outPipe[0];
    if (error != 0)
    {
        ADD_FAILURE() << "PeerServer: cannot start python3: " << std::strerror(error);
        closeFd(stdinFd);
        closeFd(stdoutFd);
        return false;
    }
    std::lock_guard<std::mutex> lock(childMutex);
    child = pid;
    return true;
}

bool PeerServer::readPortLine()
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // Reads up to the first newline. Anything after it in the same chunk is dropped.
    while (line.find('\n') == std::string::npos)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waitFor = {stdoutFd, POLLIN, 0};
        const int ready = ::poll(&waitFor, 1, static_cast<int>(left.count()));
        // A signal that interrupts poll leads to a retry, with the time left worked out again.
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero is a timeout; any other negative result is an error.
        if (ready <= 0)
            return false;
        char chunk[64];
        const ssize_t got = ::read(stdoutFd, chunk, sizeof(chunk));
        if (got <= 0)
            return false; // the child ended before it listened
        line.append(chunk, static_cast<size_t>(got));
    }
    long value = 0;
    // The first line must start with "PORT " and carry a positive number, so "PORT 40123\n" gives
    // 40123.
    if (line.compare(0, 5, "PORT ") != 0 || (value = std::strtol(line.c_str() + 5, nullptr, 10)) <= 0)
        return false;
    listenPort = static_cast<int>(value);
    return true;
}

bool PeerServer::cue()
{
    static const char kLine[] = "cue\n";
    // Sends the four bytes of "cue\n". The result is false when stdin is already closed or the
    // write falls short.
    return stdinFd >= 0 && ::write(stdinFd, kLine, sizeof kLine - 1) == static_cast<ssize_t>(sizeof kLine - 1);
}

// Closes the child's stdin (it then stops by itself) and reaps it, killing it when it
// does not end in time.
void PeerServer::stopChild()
{
    closeFd(stdinFd);
    std::lock_guard<std::mutex> lock(childMutex);
    // child is not positive when it never started, or when running() or an earlier stop already
    // reaped it.
    if (child <= 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopTimeoutMs);
    // waitpid returns the pid once it reaps the child, or -1 on an error; either ends the loop. 0
    // means the child still runs.
    while (::waitpid(child, nullptr, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollStepMs));
    }
    child = -1;
}

PeerServer::~PeerServer()
{
    stopChild();
    closeFd(stdoutFd);
    if (!tempDir.empty())
    {
        std::error_code ignored;
        // The error_code overload reports through ignored instead of throwing from the destructor.
        std::filesystem::remove_all(tempDir, ignored);
    }
}

int PeerServer::port() const
{
    return listenPort;
}

bool PeerServer::running() const
{
    std::lock_guard<std::mutex> lock(childMutex);
    if (child <= 0)
        return false;
    // Reaps a child that has exited, so a later stopChild finds -1 and skips its wait.
    if (::waitpid(child, nullptr, WNOHANG) == 0)
        return true;
    child = -1;
    return false;
}

std::vector<std::string> PeerServer::recordLines() const
{
    std::vector<std::string> lines;
    // A record file not yet written reads as empty and gives no lines.
    std::ifstream file(recordPath, std::ios::binary);
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    // Only whole lines: the server may be in the middle of writing the last one.
    size_t begin = 0;
    // For "a\nb\nc" this yields "a" and "b", and "c" waits for its newline.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin))
    {
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

std::vector<RecordedPacket> PeerServer::packets() const
{
    std::vector<RecordedPacket> result;
    for (const std::string& line : recordLines())
    {
        if (!isEvent(line, "packet"))
            continue;
        long connection = 0;
        long size = 0;
        long type = 0;
        std::string hex;
        RecordedPacket packet;
        // A line missing any of these fields, or with bad hex, adds a non-fatal test failure and
        // is skipped, so the result has fewer packets than the record.
        if (!findInt(line, "conn", connection) || !findInt(line, "size", size) || !findInt(line, "type", type) ||
            !findString(line, "hex", hex) || !hexToBytes(hex, packet.bytes))
        {
            ADD_FAILURE() << "PeerServer: unreadable record line: " << line;
            continue;
        }
        packet.connection = static_cast<int>(connection);
        // Size and type are narrowed to 16 bits, as in the packet header.
        packet.size = static_cast<uint16_t>(size);
        packet.type = static_cast<uint16_t>(type);
        result.push_back(std::move(packet));
    }
    return result;
}

bool PeerServer::waitUntil(int timeoutMs, const std::function<bool()>& check) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // check runs at least once, so a timeout of 0, the default of sawBadHeader, means exactly one
    // look.
    while (!check())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollStepMs));
    }
    return true;
}

std::vector<RecordedPacket> PeerServer::waitForPackets(size_t count, int timeoutMs) const
{
    std::vector<RecordedPacket> seen;
    // Each check reads the whole record again. seen keeps the last read even on timeout, so the
    // caller then gets fewer than count.
    waitUntil(timeoutMs, [&] {
        seen = packets();
        return seen.size() >= count;
    });
    return seen;
}

// Events of that kind, for one connection or (connection -1) for any.
int PeerServer::countEvents(const std::string& event, int connection) const
{
    int count = 0;
    for (const std::string& line : recordLines())
    {
        long conn = -1;
        // Connection -1 counts every matching event; any other value also needs a "conn" field
        // equal to it.
        if (isEvent(line, event) && (connection < 0 || (findInt(line, "conn", conn) && conn == connection)))
            ++count;
    }
    return count;
}

int PeerServer::acceptedConnections() const
{
    return countEvents("accept", -1);
}

bool PeerServer::waitForAccepted(int count, int timeoutMs) const
{
    return waitUntil(timeoutMs, [&] { return acceptedConnections() >= count; });
}

bool PeerServer::waitForClosed(int connection, int timeoutMs) const
{
    return waitUntil(timeoutMs, [&] { return countEvents("closed", connection) > 0; });
}

bool PeerServer::sawBadHeader(int timeoutMs) const
{
    return waitUntil(timeoutMs, [&] { return countEvents("bad_header", -1) > 0; });
}
