/*
 * Tests of the pool of I/O services and of the networking singleton that owns one. A pool of zero
 * is refused with a runtime_error. A pool of twenty hands out twenty distinct services before
 * coming back to the first, and never hands out its main service. stopMain runs handlers already
 * posted to the main service before it returns. The singleton's pool has 10 services when reached
 * before reset and 20 after it. A closed link still reports the host and port it was given.
 */
#include "network/IOServicePool.h"
#include "network/Connection.h"
#include "network/Networking.h"

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

TEST(IOServicePool, RefusesAnEmptyPool)
{
    try
    {
        // The constructor must throw, so FAIL runs only if a pool of zero was built.
        IOServicePool pool(0);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "poolSize size is 0");
    }
}

TEST(IOServicePool, HandsOutItsServicesInTurnAndWraps)
{
    IOServicePool pool(20);
    boost::asio::io_service* first = &pool.getIOService();
    std::set<boost::asio::io_service*> seen{first};
    for (int i = 1; i < 20; ++i)
        seen.insert(&pool.getIOService());
    EXPECT_EQ(seen.size(), 20u);
    // Twenty calls use up the twenty services, so the 21st call must return the first one again.
    EXPECT_EQ(&pool.getIOService(), first) << "the 21st link shares the first one's service";
    EXPECT_EQ(seen.count(&pool.getMainIOService()), 0u);

    IOServicePool single(1);
    // With one service every call returns that same service.
    EXPECT_EQ(&single.getIOService(), &single.getIOService());
}

TEST(IOServicePool, RunsOneThreadPerServiceAndStopMainRunsTheReadyHandlers)
{
    IOServicePool pool(3);
    pool.run();
    int ran = 0;
    pool.getMainIOService().post([&ran] { ++ran; });
    pool.getMainIOService().post([&ran] { ++ran; });
    // ran is checked right after this call without any polling, so stopMain itself must run both
    // posted handlers.
    pool.stopMain();
    EXPECT_EQ(ran, 2);
    pool.stop();
    pool.join();
}

TEST(Networking, MakesAPoolOfTenWhenReachedBeforeResetAndTwentyAfter)
{
    // Deleting the current instance makes the next getInstance build a fresh one, so the size seen
    // below comes from this test alone.
    delete Networking::getInstance();
    Networking* early = Networking::getInstance();
    EXPECT_EQ(early->getIOServicePool().size(), 10u);
    Networking::reset();
    EXPECT_EQ(Networking::getInstance()->getIOServicePool().size(), 20u);
    delete Networking::getInstance();
}

// The network controller names a link by them in its log lines, also once it closed.
TEST(Networking, AClosedLinkKeepsTheHostAndPortItWasGiven)
{
    Networking networking(1);
    ConnectionPtr link(new Connection(networking.getIOServicePool()));
    // The link is closed right away, so the test does not depend on anything listening on this
    // port.
    ASSERT_TRUE(link->connect("127.0.0.1", 19999));
    link->close(false, Connection::kClosedByClient);
    EXPECT_FALSE(link->isOpen());
    EXPECT_EQ(link->getRemoteAddress(), "127.0.0.1");
    EXPECT_EQ(link->getRemotePort(), 19999);
    link.reset();
    networking.getIOServicePool().stopMain(); // lets the cancelled look-up finish
}
