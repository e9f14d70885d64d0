#pragma once

#include "network/Connection.h"
#include "network/HandlerContext.h"
#include "network/Packet.h"
#include "network/PacketHandlers.h"
#include "network/RefusedPacketLog.h"
#include "ui/UserInterface.h"

#include <boost/system/error_code.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

class IAccountEvents;
class IGameEvents;
class World;

// Owns the client's links: one main link (to the authentication server or to one game
// server) and any number of short status queries to the game servers of the server list.
// It opens them, reacts when a connect attempt ends, dispatches every received packet by
// type to its handler, echoes pings on the network thread and tells the match host when a
// game link closes. The decoders and handlers live in families by theme (PacketHandlers)
// on one shared context; a decoder reads and validates its message into a typed event,
// which its table row hands to the match host or the running match (IGameEvents); an
// authentication server's answer goes to the menus' queue (IAccountEvents): the network
// makes no scene node, body or sound and calls no menu.
//
// Every message the client sends goes out through sendToGameServer or sendToAuthServer.
//
// Threads: everything runs on the main thread (from the per-frame poll of the main
// service) except echoPing, which runs on a link's network thread and only sends.
// Lifetime: made by the Controller, started by init, stopped by stop before it is deleted.
class NetworkController
{
public:
    // What a link was made for; the dispatcher acts on a message only from the kinds of
    // link its table row names.
    enum class LinkKind
    {
        Authentication, // the main link to an authentication server
        Game, // the main link to a game server
        StatusQuery // a short link asking a game server for one server-list row
    };

    NetworkController();
    virtual ~NetworkController();
    NetworkController(const NetworkController&) = delete;
    NetworkController& operator=(const NetworkController&) = delete;

    // Starts the network threads and connects to authentication server 1. Always true.
    bool init(World* world, UserInterface& ui);
    // The View's live user interface, asked at every use.
    void setUserInterface(UserInterface& ui) { context.setUserInterface(ui); }
    void setWorld(World* gameWorld) { context.setWorld(gameWorld); }
    // Where the game servers' validated events go (the match host).
    void setGameEvents(IGameEvents& sink) { context.setGameEvents(sink); }
    // Where the authentication server's answers go for the menus (the application's queue,
    // drained after the dispatch).
    void setAccountEvents(IAccountEvents& sink) { context.setAccountEvents(sink); }
    // Closes the main link, stops the services and joins the network threads.
    void stop();

    // A new main link to authentication server 1 or 2; nothing while a main connect runs.
    void connectToAuthServer(int serverId);
    // A new main link to a game server; nothing while a main connect runs.
    void connectToGameServer(const ServerListEntry* entry);
    // A status query for one row of the server list, beside the main link.
    void queryServerStatus(const ServerListEntry* entry);

    // The one outbound path. A message goes out on the current main link when that link
    // has connected and goes to the named kind of server; otherwise nothing is sent and a
    // level-0 line says why. True when the message was queued on the link.
    template <typename Message>
    bool sendToGameServer(const Message& message)
    {
        return sendOnMainLink(LinkKind::Game, &checkedMessage(message), sizeof(Message));
    }
    template <typename Message>
    bool sendToAuthServer(const Message& message)
    {
        return sendOnMainLink(LinkKind::Authentication, &checkedMessage(message), sizeof(Message));
    }

    // For closing the main link; sending goes through the two calls above.
    ConnectionPtr getConnection() const { return current; }
    bool isConnectedToAuthServer() const;
    // The player is in a game: the main link goes to a game server, has connected and has
    // not been closed.
    bool hasGameLink() const;
    // Closes the main link, connecting or connected, as the client's own close; the closed
    // notice of a game link then ends the match. The one road by which the menus (Cancel,
    // Disconnect) and the input (Escape from the loading screen) close a link.
    void closeMainLink();
    bool isConnecting() const { return connecting; }
    // Links alive from their creation until their connect failed or they were closed.
    size_t getLinkCount() const { return links.size(); }

    // Callbacks of every link.
    void onConnect(const ConnectionPtr& link, const boost::system::error_code& error);
    void onPacket(const ConnectionPtr& link, std::unique_ptr<Packet> packet);
    void onConnectionClosed(const ConnectionPtr& link);
    // Runs on the link's network thread and touches nothing but the link.
    static void echoPing(const ConnectionPtr& link, const Packet& packet);

    // The handlers by family, for harnesses that call one directly; the dispatcher calls
    // them with a packet of exactly its type's size and the link it came from.
    PacketHandlers& handlers() { return families; }

    // A seam for harnesses that feed packets without sockets (tests, fuzzing, benchmarks):
    // keeps a link made elsewhere as one of the given kind, as if its connect had
    // succeeded; an authentication or game link becomes the current main link. The
    // program itself never calls it.
    void adoptLink(const ConnectionPtr& link, LinkKind kind);

private:
    struct LinkRole
    {
        LinkKind kind;
        int authServerId; // 1 or 2 for an authentication link, else 0
    };
    struct LinkInfo
    {
        LinkRole role;
        RefusedPacketLog refused; // what the dispatcher dropped from this link
    };

    template <typename Message>
    static const Message& checkedMessage(const Message& message)
    {
        static_assert(!std::is_pointer<Message>::value, "pass the message itself, not its address");
        static_assert(std::is_trivially_copyable<Message>::value && sizeof(Message) >= kPacketHeaderSize,
                      "a message is a plain structure that starts with its header");
        return message;
    }
    bool sendOnMainLink(LinkKind kind, const void* message, size_t size);

    ConnectionPtr makeLink(LinkKind kind, int authServerId);
    bool beginMainConnect();
    void startConnect(const ConnectionPtr& link, const std::string& host, uint16_t port);
    const LinkInfo* findLink(const ConnectionPtr& link) const;
    LinkInfo* findLink(const ConnectionPtr& link);
    void forgetLink(const ConnectionPtr& link);
    static std::string describe(const ConnectionPtr& link);

    void onConnectFailed(const ConnectionPtr& link, const LinkRole& role);
    void onConnected(const ConnectionPtr& link, const LinkRole& role);
    void onMainLinkConnected(const ConnectionPtr& link, const LinkRole& role);
    void leaveGame(const ConnectionPtr& link);

    void dispatch(const ConnectionPtr& link, const Packet& packet);
    // Logs a dropped packet the first time for its type and reason on the link, and
    // counts it after that. A link no longer kept has closed: nothing is logged for it.
    void refuse(const ConnectionPtr& link, LinkInfo* info, Refusal reason, const Packet& packet,
                const char* detail = "");

    // Before the handlers, which keep a reference to it.
    HandlerContext context;
    PacketHandlers families{context};
    ConnectionPtr current;
    // Keeps every live link, with what it was made for: the kind is known when the link is
    // created, so nothing has to be looked up (or resolved) when its packets arrive.
    std::map<ConnectionPtr, LinkInfo> links;
    bool connecting = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
