#pragma once

#include "network/IOServicePool.h"

#include <cstdint>

// The process-wide owner of the network pool, and the two authentication servers' ports.
// Which link is an authentication link is known from how it was made (the network
// controller's link kinds), never from the address a link reached.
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

private:
    static Networking* instance;

    IOServicePool pool;
};
