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
    EXPECT_EQ(&pool.getIOService(), first) << "the 21st link shares the first one's service";
    EXPECT_EQ(seen.count(&pool.getMainIOService()), 0u);

    IOServicePool single(1);
    EXPECT_EQ(&single.getIOService(), &single.getIOService());
}

TEST(IOServicePool, RunsOneThreadPerServiceAndStopMainRunsTheReadyHandlers)
{
    IOServicePool pool(3);
    pool.run();
    int ran = 0;
    pool.getMainIOService().post([&ran] { ++ran; });
    pool.getMainIOService().post([&ran] { ++ran; });
    pool.stopMain();
    EXPECT_EQ(ran, 2);
    pool.stop();
    pool.join();
}

TEST(Networking, MakesAPoolOfTenWhenReachedBeforeResetAndTwentyAfter)
{
    delete Networking::getInstance();
    Networking* early = Networking::getInstance();
    EXPECT_EQ(early->getIOServicePool().size(), 10u);
    Networking::reset();
    EXPECT_EQ(Networking::getInstance()->getIOServicePool().size(), 20u);
    delete Networking::getInstance();
}

TEST(Networking, ResolvesOnlyToIPv4AndNeverThrows)
{
    Networking networking(1);
    EXPECT_EQ(networking.resolve("127.0.0.1", "80"),
              boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 80));
    const boost::asio::ip::tcp::endpoint nothing(boost::asio::ip::address_v4::any(), 0);
    EXPECT_EQ(networking.resolve("::1", "80"), nothing) << "an IPv6-only name has no IPv4 endpoint";
    EXPECT_EQ(networking.resolve("no-such-host.invalid", "80"), nothing);
    EXPECT_EQ(networking.resolveAddressText("no-such-host.invalid"), "0.0.0.0");
}

// Both authentication hosts default to 127.0.0.1: the port alone decides.
TEST(Networking, TellsTheAuthenticationServersApartByAddressAndPort)
{
    Networking networking(1);
    EXPECT_EQ(networking.authenticationServerId(19999, "127.0.0.1"), 1);
    EXPECT_EQ(networking.authenticationServerId(20001, "127.0.0.1"), 2);
    EXPECT_EQ(networking.authenticationServerId(20000, "127.0.0.1"), 0);
    EXPECT_EQ(networking.authenticationServerId(19999, "127.0.0.2"), 0);
    EXPECT_TRUE(networking.isAuthenticationServerAddress(20001, "127.0.0.1"));
    EXPECT_FALSE(networking.isAuthenticationServer(ConnectionPtr()));
    EXPECT_EQ(networking.getAuthenticationServerId(ConnectionPtr()), 0);
}

TEST(Networking, JudgesAClosedLinkByTheHostAndPortItWasGiven)
{
    Networking networking(1);
    ConnectionPtr link(new Connection(networking.getIOServicePool()));
    ASSERT_TRUE(link->connect("127.0.0.1", 19999));
    link->close(false, Connection::kClosedByClient);
    EXPECT_FALSE(link->isOpen());
    EXPECT_EQ(link->getRemoteAddress(), "127.0.0.1");
    EXPECT_EQ(link->getRemotePort(), 19999);
    EXPECT_TRUE(networking.isAuthenticationServer(link));
    EXPECT_EQ(networking.getAuthenticationServerId(link), 1);
    link.reset();
    networking.getIOServicePool().stopMain(); // lets the cancelled look-up finish
}
