#pragma once

#include "network/IOServicePool.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

class Connection;

// The process-wide owner of the network pool. It also resolves host names synchronously
// and tells whether an address and port are one of the two authentication servers
// (the primary host on port 19999 is server 1, the secondary host on port 20001 server 2).
// Created, used and deleted on the main thread only.
class Networking
{
public:
    static constexpr uint16_t kPrimaryAuthPort = 19999;
    static constexpr uint16_t kSecondaryAuthPort = 20001;
    static constexpr unsigned kPoolSize = 20;
    static constexpr unsigned kFallbackPoolSize = 10;

    // Replaces the instance by a new one with a pool of 20 services.
    static void reset();
    // The instance; one with a pool of 10 services is made when there is none.
    static Networking* getInstance();
    // Deletes the instance (the Client's destructor, after the threads were joined).
    static void destroyInstance();

    explicit Networking(unsigned poolSize);
    virtual ~Networking();
    Networking(const Networking&) = delete;
    Networking& operator=(const Networking&) = delete;

    IOServicePool& getIOServicePool() { return pool; }
    // The service the frame loop polls and every completion for the main thread is posted to.
    boost::asio::io_service& getMainService() { return pool.getMainIOService(); }

    // First IPv4 endpoint of (host, service); 0.0.0.0 port 0 when there is none. Never throws.
    boost::asio::ip::tcp::endpoint resolve(const std::string& host, const std::string& service);

    // 1 or 2 for the primary or secondary authentication server, else 0. The address is
    // compared as dotted IPv4 text with the resolved host; the primary host is resolved first.
    int authenticationServerId(int port, const std::string& address);
    bool isAuthenticationServerAddress(int port, const std::string& address);
    bool isAuthenticationServer(const boost::shared_ptr<Connection>& connection);
    int getAuthenticationServerId(const boost::shared_ptr<Connection>& connection);

    // Dotted text of a host's first IPv4 address, "0.0.0.0" when it does not resolve.
    std::string resolveAddressText(const std::string& host);

private:
    static Networking* instance;

    IOServicePool pool;
};
