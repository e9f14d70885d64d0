#include "NetControllerFixture.h"

#include "network/PacketBuilders.h"
#include "support/LogCapture.h"

#include <cstddef>

// The dispatcher with the real handlers, fed packets directly on links kept as one kind or
// another (no sockets): which kind of link each message acts from, the one catch for a
// malformed message, the bounded log of dropped packets, the outbound path.
class DispatchTest : public NetControllerFixture
{
protected:
    using Kind = NetworkController::LinkKind;

    ConnectionPtr adopt(Kind kind)
    {
        ConnectionPtr link(new Connection(Networking::getInstance()->getIOServicePool()));
        network->adoptLink(link, kind);
        return link;
    }

    template <typename Message>
    void deliver(const ConnectionPtr& link, const Message& message)
    {
        auto packet = std::make_unique<Packet>();
        std::memcpy(packet.get(), &message, sizeof(message));
        network->onPacket(link, std::move(packet));
    }

    void deliverHeader(const ConnectionPtr& link, uint16_t size, uint16_t type)
    {
        auto packet = std::make_unique<Packet>();
        packet->size = size;
        packet->type = type;
        network->onPacket(link, std::move(packet));
    }

    static ServerInfoMessage serverRow(const char* name, const char* host, uint16_t port)
    {
        ServerInfoMessage row{};
        row.header = {sizeof(row), PACKET_SERVER_INFO};
        std::strncpy(row.serverName, name, sizeof(row.serverName) - 1);
        std::strncpy(row.host, host, sizeof(row.host) - 1);
        row.port = port;
        row.players = 2;
        row.maxPlayers = 8;
        return row;
    }

    static ServerStatusMessage status(const char* name)
    {
        ServerStatusMessage message{};
        message.header = {sizeof(message), PACKET_SERVER_STATUS};
        std::strncpy(message.serverName, name, sizeof(message.serverName) - 1);
        return message;
    }

    static size_t occurrences(const std::string& text, const std::string& needle)
    {
        size_t count = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++count;
        return count;
    }
};

// Authentication messages act only from an authentication link (a game server must never
// make the client send the stored credentials), in-match ones only from the current game
// link: each message acts only from the kinds of link its table row names.
TEST_F(DispatchTest, EachMessageActsOnlyFromTheKindsOfLinkItBelongsTo)
{
    struct Case
    {
        const char* name;
        Kind kind;
        bool current;
        uint16_t type;
        bool acts;
    };
    const Case cases[] = {
        {"status on the game link", Kind::Game, true, PACKET_SERVER_STATUS, true},
        {"status on a status query", Kind::StatusQuery, false, PACKET_SERVER_STATUS, true},
        {"status on the authentication link", Kind::Authentication, true, PACKET_SERVER_STATUS, false},
        {"status on an old game link", Kind::Game, false, PACKET_SERVER_STATUS, false},
        {"refused join on the game link", Kind::Game, true, PACKET_ERROR_JOIN, true},
        {"refused join on a status query", Kind::StatusQuery, false, PACKET_ERROR_JOIN, false},
        {"refused join on the authentication link", Kind::Authentication, true, PACKET_ERROR_JOIN, false},
        {"login refused on the authentication link", Kind::Authentication, true, PACKET_ERROR_LOGIN, true},
        {"login refused on the game link", Kind::Game, true, PACKET_ERROR_LOGIN, false},
        {"login refused on a status query", Kind::StatusQuery, false, PACKET_ERROR_LOGIN, false},
    };
    for (const Case& c : cases)
    {
        world->setServerName("");
        ui.disconnectNotice.lines.clear();
        ui.loginWindow.errorText.clear();
        irr::s32 row = ui.serverListWindow.addServer(20000, "", "10.0.0.1");
        ConnectionPtr link = adopt(c.kind);
        link->setEntryId(c.kind == Kind::StatusQuery ? row : -1);
        if (!c.current)
            adopt(Kind::Game); // another main link is the current one now
        ErrorMessage error{};
        error.header = {sizeof(error), c.type};
        std::strcpy(error.message, "acted");
        if (c.type == PACKET_SERVER_STATUS)
            deliver(link, status("acted"));
        else
            deliver(link, error);

        const bool acted = world->getServerName() == "acted" || ui.serverListWindow.find(row)->name == "acted" ||
                           !ui.disconnectNotice.lines.empty() || ui.loginWindow.errorText == "acted";
        EXPECT_EQ(acted, c.acts) << c.name;
    }
}

// What an authentication server's answer asks of the menus (log in with the stored
// account, go on to the server list) is only queued while the dispatch runs; the menus act
// once the frame drains the queue after its poll, once each. A menu action talks to the
// network again, so it must never run inside a handler.
TEST_F(DispatchTest, AnAuthenticationAnswerReachesTheMenusOnlyAfterTheDispatchReturns)
{
    struct Case
    {
        const char* name;
        uint16_t size;
        uint16_t type;
        const char* menuAction;
    };
    const Case cases[] = {
        {"greeting with a stored account", sizeof(PacketHeader), PACKET_AUTHENTICATE, "login false"},
        {"accepted login", sizeof(PlayerIdentityMessage), PACKET_SUCCESS_LOGIN, "play"},
    };
    storeAccount("tanker", "5f4dcc3b5aa765d61d8327deb882cf99");
    ConnectionPtr link = adopt(Kind::Authentication);
    for (const Case& c : cases)
    {
        bool dispatching = false;
        menuController->hooks[c.menuAction] = [&] { EXPECT_FALSE(dispatching) << c.name; };
        dispatching = true;
        deliverHeader(link, c.size, c.type);
        dispatching = false;
        EXPECT_EQ(ui.journal.count(c.menuAction), 0u) << c.name << ": the menus act during the dispatch";

        controller->pollNetwork();
        EXPECT_EQ(ui.journal.count(c.menuAction), 1u) << c.name << ": the frame's drain did not reach the menus";
        controller->pollNetwork();
        EXPECT_EQ(ui.journal.count(c.menuAction), 1u) << c.name << ": an event was applied twice";
    }
}

// A greeting makes the client log in with the stored account: the settings written, the
// login sent, its line. A server greets a link once; one that greets again and again gets
// one login and adds one line, not one a greeting.
TEST_F(DispatchTest, AGreetingRepeatedOnItsLinkLogsInOnce)
{
    storeAccount("tanker", "5f4dcc3b5aa765d61d8327deb882cf99");
    ConnectionPtr link = adopt(Kind::Authentication);
    LogCapture log;
    for (int i = 0; i < 20; ++i)
        deliverHeader(link, sizeof(PacketHeader), PACKET_AUTHENTICATE);
    controller->pollNetwork();
    EXPECT_EQ(ui.journal.count("login false"), 1u);

    // A new link is greeted anew.
    ConnectionPtr next = adopt(Kind::Authentication);
    deliverHeader(next, sizeof(PacketHeader), PACKET_AUTHENTICATE);
    controller->pollNetwork();
    EXPECT_EQ(ui.journal.count("login false"), 2u);

    network->onConnectionClosed(link);
    EXPECT_TRUE(log.contains("19 of a kind logged already")) << log.text();
}

TEST_F(DispatchTest, AMalformedMessageIsLoggedWithItsBytesAndDroppedAndTheLinkGoesOn)
{
    ConnectionPtr link = adopt(Kind::Authentication);
    LogCapture log;
    deliver(link, serverRow("Nowhere", "", 20000));
    deliver(link, serverRow("Nowhere", "10.0.0.1", 0));
    deliver(link, serverRow("Alpha", "10.0.0.2", 20001));

    ASSERT_EQ(ui.serverListWindow.rows.size(), 1u) << "only the row that names a server";
    EXPECT_EQ(ui.serverListWindow.rows[0]->name, "Alpha");
    const std::string text = log.text();
    EXPECT_NE(text.find("Dropped PACKET_SERVER_INFO from :0: Server-list row without a host: type=5000 offset=212 "
                        "size=276 [14018813"
                        "4e6f7768657265"),
              std::string::npos)
        << "name, reason, field, size and the first bytes in hex:\n"
        << text;
    EXPECT_EQ(occurrences(text, "Dropped PACKET_SERVER_INFO"), 1u) << "the second one is only counted";

    network->onConnectionClosed(link);
    EXPECT_TRUE(log.contains("Packets dropped from :0 without a line of their own: 0 of unknown types, "
                             "0 from the wrong link, 1 malformed"));
}

TEST_F(DispatchTest, AFloodOfUnknownTypesLogsOneLinePerTypeAndACountAtClose)
{
    ConnectionPtr link = adopt(Kind::StatusQuery);
    ConnectionPtr other = adopt(Kind::StatusQuery);
    LogCapture log;
    for (int i = 0; i < 500; ++i)
    {
        deliverHeader(link, 304, PACKET_REGISTER); // a client-to-server type
        deliverHeader(link, 8, 60000);
    }
    deliverHeader(other, 304, PACKET_REGISTER);

    const std::string text = log.text();
    EXPECT_EQ(occurrences(text, "UNKNOWN PACKET [304][4]"), 2u) << "once on each link";
    EXPECT_EQ(occurrences(text, "UNKNOWN PACKET [8][60000]"), 1u);
    EXPECT_EQ(occurrences(text, "\n"), 3u) << text;

    network->onConnectionClosed(link);
    network->onConnectionClosed(other);
    const std::string closed = log.text();
    EXPECT_EQ(occurrences(closed, "without a line of their own"), 1u) << "nothing to count on the other link";
    EXPECT_TRUE(log.contains("Packets dropped from :0 without a line of their own: 998 of unknown types, "
                             "0 from the wrong link, 0 malformed"));
}

// A server that fills a text field to its end: the text is cut at the field's end, and the
// fields behind it are read as they are.
TEST_F(DispatchTest, ATextFieldFilledToItsEndWithoutANulIsCutAtTheFieldsEnd)
{
    ConnectionPtr auth = adopt(Kind::Authentication);
    ServerInfoMessage row = serverRow("", "", 20000);
    std::memset(row.serverName, 'n', sizeof(row.serverName));
    std::memset(row.mapName, 'm', sizeof(row.mapName));
    std::memset(row.host, 'h', sizeof(row.host)); // the last field of the packet
    deliver(auth, row);
    ASSERT_EQ(ui.serverListWindow.rows.size(), 1u);
    const ServerListEntry& entry = *ui.serverListWindow.rows[0];
    EXPECT_EQ(entry.name, std::string(sizeof(row.serverName), 'n').c_str());
    EXPECT_EQ(entry.mapName, std::string(sizeof(row.mapName), 'm').c_str());
    EXPECT_EQ(entry.host, std::string(sizeof(row.host), 'h').c_str());
    EXPECT_EQ(entry.players, 2);
    EXPECT_EQ(entry.maxPlayers, 8);

    ErrorMessage refusal{};
    refusal.header = {sizeof(refusal), PACKET_ERROR_LOGIN};
    std::memset(refusal.message, 'e', sizeof(refusal.message));
    deliver(auth, refusal);
    EXPECT_EQ(ui.loginWindow.errorText, std::string(sizeof(refusal.message), 'e'));
}

TEST_F(DispatchTest, MessagesGoOutOnlyOnAMainLinkToTheirKindOfServer)
{
    LogCapture log;
    EXPECT_FALSE(network->sendToGameServer(buildChat("hello")));
    EXPECT_TRUE(log.contains("PACKET_CHAT not sent: there is no main link"));

    adopt(Kind::StatusQuery);
    EXPECT_FALSE(network->sendToAuthServer(buildLogin("tanker", "digest"))) << "a query is no main link";

    adopt(Kind::Authentication);
    EXPECT_TRUE(network->sendToAuthServer(buildLogin("tanker", "digest")));
    EXPECT_FALSE(network->sendToGameServer(buildTankState(TankStateReport())));
    EXPECT_TRUE(log.contains("PACKET_TANK_STATE not sent: the main link goes to the authentication server"));

    adopt(Kind::Game);
    EXPECT_TRUE(network->sendToGameServer(buildTankState(TankStateReport())));
    EXPECT_FALSE(network->sendToAuthServer(buildRegister("tanker", "digest", "a@b.c")));
    EXPECT_TRUE(log.contains("PACKET_REGISTER not sent: the main link goes to a game server"));
}
