#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One packet the peer server received, as it recorded it: the whole packet,
// header included, exactly as it came off the wire.
struct RecordedPacket
{
    int connection;
    uint16_t size;
    uint16_t type;
    std::vector<uint8_t> bytes;
};

// Runs tools/peer_server/peer_server.py as a child process for one test: an
// authentication server ("auth") or a game server ("game") on 127.0.0.1, driven by a
// JSON script, and reads back what it recorded. The child ends when this object is
// destroyed (its stdin closes) or at the latest after its own bounded lifetime.
class PeerServer
{
public:
    // role "auth" or "game"; scriptJson is the script text; port 0 = any free port.
    explicit PeerServer(const std::string& role, const std::string& scriptJson = "{}", int port = 0);
    ~PeerServer(); // closes the child's stdin, waits for it (kills after 2 s)
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    int port() const;
    bool running() const;

    // Everything recorded so far.
    std::vector<RecordedPacket> packets() const;
    // Returns when at least count packets were recorded, or on timeout.
    std::vector<RecordedPacket> waitForPackets(size_t count, int timeoutMs = 5000) const;

    // Arms the script's events that wait for a cue ("after": "cue"), from now on.
    bool cue();

    int acceptedConnections() const;
    bool waitForAccepted(int count, int timeoutMs = 5000) const;
    // A "closed" event (the client closed or reset the link) for that connection.
    bool waitForClosed(int connection, int timeoutMs = 5000) const;
    bool sawBadHeader(int timeoutMs = 0) const;

private:
    bool start(const std::string& role, int port);
    void stopChild();
    bool readPortLine();
    std::vector<std::string> recordLines() const;
    int countEvents(const std::string& event, int connection) const;
    bool waitUntil(int timeoutMs, const std::function<bool()>& check) const;

    std::string tempDir;
    std::string scriptPath;
    std::string recordPath;
    int listenPort = 0;
    int stdinFd = -1;
    int stdoutFd = -1;
    mutable std::mutex childMutex;
    mutable pid_t child = -1; // -1 once the child has been reaped
};
