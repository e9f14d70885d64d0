#pragma once

#include "network/Connection.h"
#include "network/Packet.h"
#include "ui/UserInterface.h"

#include <boost/system/error_code.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class IFrameController;
class ISoundController;
class World;

// Owns the client's links: one main link (to the authentication server or to one game
// server) and any number of short status queries to the game servers of the server list.
// It opens them, reacts when a connect attempt ends, dispatches every received packet by
// type to its handler, echoes pings on the network thread and takes the client back to
// the start menu when a game link closes.
//
// Threads: everything runs on the main thread (from the per-frame poll of the main
// service) except echoPing, which runs on a link's network thread and only sends.
// Lifetime: made by the Controller, started by init, stopped by stop before it is deleted.
class NetworkController
{
public:
    explicit NetworkController(IFrameController* controller);
    virtual ~NetworkController();
    NetworkController(const NetworkController&) = delete;
    NetworkController& operator=(const NetworkController&) = delete;

    // Starts the network threads and connects to authentication server 1. Always true.
    bool init(World* world, UserInterface& ui);
    // The View's live user interface, asked at every use.
    void setUserInterface(UserInterface& ui) { userInterface = &ui; }
    void setSoundController(ISoundController* sound) { this->sound = sound; }
    void setWorld(World* gameWorld) { world = gameWorld; }
    // Closes the main link, stops the services and joins the network threads.
    void stop();

    // A new main link to authentication server 1 or 2; nothing while a main connect runs.
    void connectToAuthServer(int serverId);
    // A new main link to a game server; nothing while a main connect runs.
    void connectToGameServer(const ServerListEntry* entry);
    // A status query for one row of the server list, beside the main link.
    void queryServerStatus(const ServerListEntry* entry);

    ConnectionPtr getConnection() const { return current; }
    bool isConnectedToAuthServer() const;
    bool isConnecting() const { return connecting; }
    // Links alive from their creation until their connect failed or they were closed.
    size_t getLinkCount() const { return links.size(); }

    // Callbacks of every link.
    void onConnect(const ConnectionPtr& link, const boost::system::error_code& error);
    void onPacket(const ConnectionPtr& link, std::unique_ptr<Packet> packet);
    void onConnectionClosed(const ConnectionPtr& link);
    // Runs on the link's network thread and touches nothing but the link.
    static void echoPing(const ConnectionPtr& link, const Packet& packet);

    // Authentication and server-list messages. Each is called with a packet of exactly
    // its type's size (the dispatcher checks it) and the link it came from.
    void onPacketAuthenticate(const Packet& packet, const ConnectionPtr& link);
    void onPacketErrorJoin(const Packet& packet, const ConnectionPtr& link);
    void onPacketErrorRegister(const Packet& packet, const ConnectionPtr& link);
    void onPacketErrorLogin(const Packet& packet, const ConnectionPtr& link);
    void onPacketSuccessRegister(const Packet& packet, const ConnectionPtr& link);
    void onPacketSuccessLogin(const Packet& packet, const ConnectionPtr& link);
    void onPacketServerInfo(const Packet& packet, const ConnectionPtr& link);
    void onPacketServerStatus(const Packet& packet, const ConnectionPtr& link);

    // Shows a message in the login window as a refused login does (the map-status check
    // reports "Maps are not the same" this way). Acts on no link.
    void showLoginError(const std::string& message);

private:
    enum class LinkKind
    {
        Authentication,
        Game,
        StatusQuery
    };
    struct LinkInfo
    {
        LinkKind kind;
        int authServerId; // 1 or 2 for an authentication link, else 0
    };

    ConnectionPtr makeLink(LinkKind kind, int authServerId);
    bool beginMainConnect();
    void startConnect(const ConnectionPtr& link, const std::string& host, uint16_t port);
    const LinkInfo* findLink(const ConnectionPtr& link) const;
    void forgetLink(const ConnectionPtr& link);
    static std::string describe(const ConnectionPtr& link);

    void onConnectFailed(const ConnectionPtr& link, const LinkInfo& info);
    void onConnected(const ConnectionPtr& link, const LinkInfo& info);
    void onMainLinkConnected(const ConnectionPtr& link, const LinkInfo& info);
    void leaveGame(const ConnectionPtr& link);
    void showDisconnectNotice(const irr::core::stringw& text);

    void dispatch(const ConnectionPtr& link, const Packet& packet);
    bool isAuthenticationLink(const ConnectionPtr& link) const;

    UserInterface& ui() const { return *userInterface; }

    IFrameController* controller;
    ISoundController* sound = nullptr;
    World* world = nullptr;
    UserInterface* userInterface = &UserInterface::none();
    ConnectionPtr current;
    // Keeps every live link, with what it was made for: the kind is known when the link is
    // created, so nothing has to be looked up (or resolved) when its packets arrive.
    std::map<ConnectionPtr, LinkInfo> links;
    bool connecting = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
