#pragma once

#include "network/Connection.h"
#include "network/IOServicePool.h"
#include "support/PollUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A running pool of two network threads, and what the callbacks of one link saw. The
// test thread plays the main thread: it polls the main service.
class LinkFixture : public ::testing::Test
{
protected:
    LinkFixture() : pool(2) { pool.run(); }
    ~LinkFixture() override
    {
        for (auto& link : links)
            link->close(false, Connection::kClosedByClient);
        links.clear();
        pool.stopMain();
        pool.stop();
        pool.join();
    }

    // A link whose callbacks record into this fixture; reading starts when it connects.
    ConnectionPtr makeLink(bool startReading = true)
    {
        ConnectionPtr link(new Connection(pool));
        link->setConnectCallback(
            [this, startReading](const ConnectionPtr& connected, const boost::system::error_code& error) {
                connectResults.push_back(error);
                notices.push_back(error ? "failed" : "connected");
                if (onConnect)
                    onConnect(connected, error);
                if (!error && startReading)
                    connected->startReadHeader();
            });
        link->setPacketCallback(
            [this](const ConnectionPtr&, std::unique_ptr<Packet> packet) { received.push_back(std::move(packet)); });
        link->setClosedCallback([this](const ConnectionPtr&) {
            ++closedNotices;
            notices.push_back("closed");
        });
        links.push_back(link);
        return link;
    }

    // Polls the main service until the condition holds or about five seconds passed.
    bool pollUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        return ::pollUntil([this] { pool.getMainIOService().poll(); }, condition, timeoutMs);
    }

    // Keeps polling for a while, so that a second notice would have time to show up.
    void pollFor(int milliseconds)
    {
        pollUntil([] { return false; }, milliseconds);
    }

    bool connected() const { return !connectResults.empty(); }

    IOServicePool pool;
    std::vector<ConnectionPtr> links;
    std::vector<boost::system::error_code> connectResults;
    std::vector<std::unique_ptr<Packet>> received;
    int closedNotices = 0;
    // "connected", "failed" and "closed", in the order the main thread was told them.
    std::vector<std::string> notices;
    std::function<void(const ConnectionPtr&, const boost::system::error_code&)> onConnect;
};

// Lowercase hex of a packet's bytes, header included.
inline std::string hexOf(const void* bytes, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i)
    {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 15];
    }
    return hex;
}
