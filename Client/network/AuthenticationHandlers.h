#pragma once

#include "network/Connection.h"
#include "network/Packet.h"

class HandlerContext;

// The login flow and the server list: the authentication server's greeting, its login and
// registration answers and its list rows, a game server's refused join and its status.
// What the menus must do about an answer (log in with the stored account, go on to the
// server list) is posted as an account event; the menus act on it after the dispatch.
// Each is called by the dispatcher with a packet of exactly its type's size and the link
// it came from.
class AuthenticationHandlers
{
public:
    explicit AuthenticationHandlers(HandlerContext& context) : context(context) {}

    void onPacketAuthenticate(const Packet& packet, const ConnectionPtr& link);
    void onPacketErrorJoin(const Packet& packet, const ConnectionPtr& link);
    void onPacketErrorRegister(const Packet& packet, const ConnectionPtr& link);
    void onPacketErrorLogin(const Packet& packet, const ConnectionPtr& link);
    void onPacketSuccessRegister(const Packet& packet, const ConnectionPtr& link);
    void onPacketSuccessLogin(const Packet& packet, const ConnectionPtr& link);
    void onPacketServerInfo(const Packet& packet, const ConnectionPtr& link);
    void onPacketServerStatus(const Packet& packet, const ConnectionPtr& link);

private:
    HandlerContext& context;
};
