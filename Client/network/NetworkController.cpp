#include "network/NetworkController.h"

#include "core/BuildConfig.h"
#include "core/Logger.h"
#include "network/GameEvents.h"
#include "network/Networking.h"
#include "network/PacketBuilders.h"
#include "network/PacketTypes.h"
#include "world/World.h"

#include <cstring>

namespace
{
class NoGameEvents final : public IGameEvents
{
public:
    bool isMatchRunning() const override { return false; }
    void apply(const HostEvent&) override {}
    void apply(const MatchEvent&) override {}
};
} // namespace

IGameEvents& IGameEvents::none()
{
    static NoGameEvents nobody;
    return nobody;
}

NetworkController::NetworkController() : context(*this) {}

// Notices already posted to the main service may run after this object is gone (a poll
// after shutdown); the callbacks check the token first. Both happen on the main thread.
NetworkController::~NetworkController() = default;

bool NetworkController::init(World* gameWorld, UserInterface& ui)
{
    context.setWorld(gameWorld);
    context.setUserInterface(ui);
    Networking::getInstance()->getIOServicePool().run();
    connectToAuthServer(1);
    return true;
}

void NetworkController::stop()
{
    if (current)
        current->close(false, Connection::kClosedByClient);
    IOServicePool& pool = Networking::getInstance()->getIOServicePool();
    pool.stopMain();
    pool.stop();
    pool.join();
}

// ---- making links ----

ConnectionPtr NetworkController::makeLink(LinkKind kind, int authServerId)
{
    ConnectionPtr link(new Connection(Networking::getInstance()->getIOServicePool()));
    std::weak_ptr<bool> guard = alive;
    link->setConnectCallback([this, guard](const ConnectionPtr& connected, const boost::system::error_code& error) {
        if (guard.lock())
            onConnect(connected, error);
    });
    // Set before the connect: a link may close between its connect and the poll that runs
    // the connect notice, and its closed notice must still come.
    link->setClosedCallback([this, guard](const ConnectionPtr& closed) {
        if (guard.lock())
            onConnectionClosed(closed);
    });
    links[link].role = LinkRole{kind, authServerId};
    return link;
}

// Steps shared by the two main connects: refuse while one runs, drop the old main link.
bool NetworkController::beginMainConnect()
{
    if (connecting)
        return false;
    connecting = true;
    if (current)
    {
        // The old link stays in the set until its closed notice has run.
        current->close(false, Connection::kClosedByClient);
        current.reset();
    }
    return true;
}

// Connect is asynchronous (the host is looked up off the frame loop). A link that refuses
// to start is handled as a failed connect at once, so nothing stays "connecting".
void NetworkController::startConnect(const ConnectionPtr& link, const std::string& host, uint16_t port)
{
    if (!link->connect(host, port))
        onConnect(link, boost::asio::error::make_error_code(boost::asio::error::invalid_argument));
}

void NetworkController::connectToAuthServer(int serverId)
{
    if (!beginMainConnect())
        return;
    // The configured host names are looked up by the link itself, asynchronously.
    const bool secondary = serverId == 2;
    const std::string host = secondary ? buildconfig::kAuthSecondaryHost : buildconfig::kAuthPrimaryHost;
    const uint16_t port = secondary ? Networking::kSecondaryAuthPort : Networking::kPrimaryAuthPort;
    Logger::getInstance().logf(1, "Authenticating to %s:%d... [Server ID: %d]", host.c_str(), port, serverId);
    ConnectionPtr link = makeLink(LinkKind::Authentication, secondary ? 2 : 1);
    current = link;
    startConnect(link, host, port);
}

void NetworkController::connectToGameServer(const ServerListEntry* entry)
{
    if (!entry || !beginMainConnect())
        return;
    Logger::getInstance().logf(1, "Connecting to %s:%d...", entry->host.c_str(), entry->port);
    ConnectionPtr link = makeLink(LinkKind::Game, 0);
    current = link;
    startConnect(link, entry->host.c_str(), entry->port);
}

void NetworkController::queryServerStatus(const ServerListEntry* entry)
{
    if (!entry)
        return;
    Logger::getInstance().logf(1, "Looking up %s:%d...", entry->host.c_str(), entry->port);
    ConnectionPtr link = makeLink(LinkKind::StatusQuery, 0);
    link->setEntryId(entry->id);
    startConnect(link, entry->host.c_str(), entry->port);
}

bool NetworkController::isConnectedToAuthServer() const
{
    const LinkInfo* info = current ? findLink(current) : nullptr;
    return info && info->role.kind == LinkKind::Authentication;
}

bool NetworkController::hasGameLink() const
{
    const LinkInfo* info = current ? findLink(current) : nullptr;
    return info && !connecting && info->role.kind == LinkKind::Game &&
           current->getCloseReason() == Connection::kNotClosed;
}

void NetworkController::closeMainLink()
{
    if (current)
        current->close(false, Connection::kClosedByClient);
}

void NetworkController::adoptLink(const ConnectionPtr& link, LinkKind kind)
{
    links[link].role = LinkRole{kind, kind == LinkKind::Authentication ? 1 : 0};
    if (kind != LinkKind::StatusQuery)
    {
        current = link;
        connecting = false;
    }
}

const NetworkController::LinkInfo* NetworkController::findLink(const ConnectionPtr& link) const
{
    auto found = links.find(link);
    return found == links.end() ? nullptr : &found->second;
}

NetworkController::LinkInfo* NetworkController::findLink(const ConnectionPtr& link)
{
    auto found = links.find(link);
    return found == links.end() ? nullptr : &found->second;
}

void NetworkController::forgetLink(const ConnectionPtr& link)
{
    if (link == current)
        current.reset();
    links.erase(link);
}

std::string NetworkController::describe(const ConnectionPtr& link)
{
    return link->getRemoteAddress() + ":" + std::to_string(link->getRemotePort());
}

// ---- sending ----

bool NetworkController::sendOnMainLink(LinkKind kind, const void* message, size_t size)
{
    PacketHeader header;
    std::memcpy(&header, message, sizeof(header));
    const LinkInfo* info = current ? findLink(current) : nullptr;
    const char* reason = nullptr;
    if (!info)
        reason = "there is no main link";
    else if (connecting)
        reason = "the main link is still connecting";
    else if (info->role.kind != kind)
        reason = kind == LinkKind::Game ? "the main link goes to the authentication server"
                                        : "the main link goes to a game server";
    if (reason)
    {
        Logger::getInstance().logf(0, "%s not sent: %s", packetName(header.type), reason);
        return false;
    }
    current->sendBytes(message, size);
    return true;
}

// ---- connect results ----

void NetworkController::onConnect(const ConnectionPtr& link, const boost::system::error_code& error)
{
    const LinkInfo* found = findLink(link);
    if (!found)
        return; // a link this controller no longer keeps (stopped or replaced)
    const LinkRole role = found->role; // a failed link is forgotten on the way
    if (error)
        onConnectFailed(link, role);
    else
        onConnected(link, role);
}

void NetworkController::onConnectFailed(const ConnectionPtr& link, const LinkRole& role)
{
    Logger::getInstance().logf(1, "Could not Connect to %s", describe(link).c_str());
    const bool wasCurrent = link == current;
    forgetLink(link);
    if (role.kind == LinkKind::StatusQuery)
    {
        IServerListWindow& list = context.ui().serverListWindow();
        list.setServerState(link->getEntryId(), kServerUnreachable);
        list.setServerPlayers(link->getEntryId(), 0, 0);
        list.setServerMap(link->getEntryId(), "");
        return;
    }
    if (!wasCurrent)
        return; // an old main link: the one now pending decides about "connecting"
    connecting = false;
    if (role.kind == LinkKind::Authentication)
    {
        if (role.authServerId == 1)
        {
            connectToAuthServer(2);
            return;
        }
        ILoginWindow& login = context.ui().loginWindow();
        login.show();
        login.setErrorText(L"Unable to connect to Authentication Server");
        login.setErrorVisible(true);
        return;
    }
    context.ui().menu().showMenu(kMenuStart); // replaces the loading menu
    context.ui().serverListWindow().show();
    context.ui().serverListWindow().focus();
}

void NetworkController::onConnected(const ConnectionPtr& link, const LinkRole& role)
{
    Logger::getInstance().logf(1, "Connected to %s", describe(link).c_str());
    link->setRawReceiveCallback(&NetworkController::echoPing);
    std::weak_ptr<bool> guard = alive;
    link->setPacketCallback([this, guard](const ConnectionPtr& from, std::unique_ptr<Packet> packet) {
        if (guard.lock())
            onPacket(from, std::move(packet));
    });
    if (link == current)
        connecting = false;
    // Closed before this notice ran (Cancel at the moment of the connect, a peer that hung
    // up at once): its closed notice comes next and forgets it; nobody is given it.
    if (link->getCloseReason() != Connection::kNotClosed)
        return;
    link->startReadHeader();
    if (role.kind == LinkKind::StatusQuery)
    {
        context.ui().serverListWindow().setServerState(link->getEntryId(), kServerConnected);
        return;
    }
    onMainLinkConnected(link, role);
}

void NetworkController::onMainLinkConnected(const ConnectionPtr& link, const LinkRole& role)
{
    Player* player = context.hasWorld() ? context.state().getLocalPlayer() : nullptr;
    if (!player)
        return;
    player->setConnection(link);
    link->setPlayer(player);
    // Only a logged-in player joins; before a login the game link just stays connected.
    if (role.kind != LinkKind::Game || player->getId() == 0)
        return;
    sendToGameServer(buildPlayerJoin(static_cast<uint32_t>(player->getId()), player->getName().c_str()));
    context.state().addLocalPlayer();
}

// ---- closing ----

void NetworkController::onConnectionClosed(const ConnectionPtr& link)
{
    Logger::getInstance().logf(1, "Connection Closed with %s", describe(link).c_str());
    const LinkInfo* found = findLink(link);
    if (found)
        found->refused.logSummary(describe(link));
    if (found && found->role.kind == LinkKind::Game)
        leaveGame(link);
    Player* player = link->getPlayer();
    if (player && player->getConnection() == link)
        player->setConnection(ConnectionPtr());
    forgetLink(link);
}

// A game link is gone: the player hears why when it was an error, and the match host
// takes the match state away and brings the start menu back.
void NetworkController::leaveGame(const ConnectionPtr& link)
{
    const bool byError = link->getCloseReason() == Connection::kClosedOnError;
    if (byError && !context.ui().disconnectNotice().isShowing())
        context.showDisconnectNotice(L"Disconnected from the server");
    context.events().apply(event::GameLinkClosed{byError});
}
