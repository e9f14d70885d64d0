// The login flow and the server list: the authentication server's greeting, its login and
// registration answers and its list rows, a game server's refused join and its status.
// Each handler decodes its message into a struct, validates it, then applies it; the
// dispatcher has checked the size and the kind of link before. What the menus must do
// about an answer goes to them as an account event, which they act on once the dispatch
// returned: a menu action talks to the network, and never from inside a handler.

#include "network/AuthenticationHandlers.h"

#include "core/Logger.h"
#include "core/StoredAccount.h"
#include "network/AccountEvents.h"
#include "network/HandlerContext.h"
#include "network/NetworkController.h"
#include "network/PacketBuilders.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "world/World.h"

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <limits>

namespace
{
irr::u16 clampToU16(uint32_t value)
{
    return static_cast<irr::u16>(std::min<uint32_t>(value, std::numeric_limits<irr::u16>::max()));
}

// ---- decoded messages ----

// The fields that a server-list row (5000) and a status answer (5001) share.
struct ServerFields
{
    std::string name;
    irr::u16 players = 0;
    irr::u16 maxPlayers = 0;
    std::string mapName;
    irr::u16 gameMode = 0;
};

// 5000: one game server of the list.
struct ServerRow
{
    ServerFields fields;
    uint16_t port = 0;
    std::string host;
};

// 9: the login answer.
struct LoginAnswer
{
    uint32_t playerId = 0;
    std::string name;
    uint8_t accountFlag = 0;
};

// The counts are shown, never used to size anything; a u16 holds every value the list shows.
ServerFields decodeServerFields(PacketReader& reader)
{
    ServerFields fields;
    fields.name = reader.readText(sizeof(ServerInfoMessage::serverName));
    fields.players = clampToU16(reader.readU32());
    fields.maxPlayers = clampToU16(reader.readU32());
    fields.mapName = reader.readText(sizeof(ServerInfoMessage::mapName));
    fields.gameMode = clampToU16(reader.readU32());
    return fields;
}

ServerRow decodeServerRow(const Packet& packet)
{
    PacketReader reader(packet);
    ServerRow row;
    row.fields = decodeServerFields(reader);
    row.port = reader.readU16();
    reader.skip(sizeof(ServerInfoMessage::padding));
    row.host = reader.readText(sizeof(ServerInfoMessage::host));
    return row;
}

// A row names the server the player may join: without a host or a port it names none.
void validateServerRow(const ServerRow& row, const Packet& packet)
{
    const PacketValidator check(packet);
    check.require(!row.host.empty(), "Server-list row without a host", offsetof(ServerInfoMessage, host));
    check.require(row.port != 0, "Server-list row without a port", offsetof(ServerInfoMessage, port));
}

LoginAnswer decodeLoginAnswer(const Packet& packet)
{
    PacketReader reader(packet);
    LoginAnswer answer;
    answer.playerId = reader.readU32();
    answer.name = reader.readText(sizeof(PlayerIdentityMessage::name));
    answer.accountFlag = reader.readU8();
    return answer;
}

// 2, 6, 7: the text of a refusal.
std::string decodeErrorText(const Packet& packet)
{
    PacketReader reader(packet);
    return reader.readText(sizeof(ErrorMessage::message));
}

void fillRow(IServerListWindow& window, irr::s32 id, const ServerFields& fields)
{
    window.setServerState(id, kServerAnswered);
    window.setServerPlayers(id, fields.players, fields.maxPlayers);
    window.setServerMap(id, fields.mapName.c_str());
    window.setServerGameMode(id, fields.gameMode);
}
} // namespace

void AuthenticationHandlers::onPacketAuthenticate(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketAuthenticate()");
    // A server greets a link once. Each greeting would log in with the stored account again
    // (a write of the settings, a login sent and its line), so a repeated one is only counted.
    if (!context.firstOnLink(Refusal::Repeated, packet.type))
        return;
    const StoredAccount stored = loadStoredAccount();
    context.ui().loginWindow().setUserNameText(stored.userName.c_str());
    context.ui().loginWindow().setPasswordText(stored.passwordDigest.c_str());
    context.ui().menu().showMenu(kMenuStart);
    if (stored.userName.empty() || stored.passwordDigest.empty())
    {
        context.ui().loginWindow().show();
        return;
    }
    // The login action finds the boxes equal to the stored values and sends the digest.
    context.accountEvents().post(account::StoredLoginDue{});
}

void AuthenticationHandlers::onPacketErrorJoin(const Packet& packet, const ConnectionPtr& link)
{
    const std::string message = decodeErrorText(packet);
    context.showDisconnectNotice(message.c_str());
    link->close(true, Connection::kClosedByClient);
    // Those behind it in the same delivery still run (the link closes after it): one line.
    if (context.firstOnLink(Refusal::Repeated, packet.type))
        Logger::getInstance().logf(1, "Error on joining server: %s", message.c_str());
}

void AuthenticationHandlers::onPacketErrorRegister(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketErrorRegister()");
    const std::string message = decodeErrorText(packet);
    IRegisterWindow& window = context.ui().registerWindow();
    window.show();
    window.setErrorText(message.c_str());
    window.setErrorVisible(true);
    window.clearFields();
    if (context.firstOnLink(Refusal::Repeated, packet.type))
        Logger::getInstance().logf(1, "Error on register: %s", message.c_str());
}

void AuthenticationHandlers::onPacketErrorLogin(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketErrorLogin()");
    context.showLoginError(decodeErrorText(packet), context.firstOnLink(Refusal::Repeated, packet.type));
}

void AuthenticationHandlers::onPacketSuccessRegister(const Packet& packet, const ConnectionPtr&)
{
    const bool writeLines = context.firstOnLink(Refusal::Repeated, packet.type);
    if (writeLines)
        Logger::getInstance().log(1, "Success register");
    // The register action stored the user name and the digest before it sent the
    // registration; the digest is not kept beyond this login.
    const StoredAccount account = loadStoredAccount();
    saveStoredAccount({account.userName, ""});
    context.network().sendToAuthServer(buildLogin(account.userName, account.passwordDigest));
    if (writeLines)
        Logger::getInstance().log(1, "Trying to log in");
}

void AuthenticationHandlers::onPacketSuccessLogin(const Packet& packet, const ConnectionPtr&)
{
    if (context.firstOnLink(Refusal::Repeated, packet.type))
        Logger::getInstance().log(1, "Success login");
    // Every id is the server's to choose (0 leaves the player logged out): nothing to check.
    const LoginAnswer answer = decodeLoginAnswer(packet);
    Player& player = *context.state().getLocalPlayer();
    player.setId(static_cast<irr::s32>(answer.playerId));
    player.setName(answer.name.c_str());
    player.setAccountFlag(answer.accountFlag);
    context.ui().loginWindow().hide();
    context.ui().registerWindow().hide();
    context.ui().serverListWindow().show();
    context.accountEvents().post(account::LoggedIn{});
}

void AuthenticationHandlers::onPacketServerInfo(const Packet& packet, const ConnectionPtr&)
{
    const ServerRow row = decodeServerRow(packet);
    validateServerRow(row, packet);

    IServerListWindow& window = context.ui().serverListWindow();
    if (window.getServerCount() >= kMaxServerListRows)
    {
        if (context.firstOnLink(Refusal::ListFull, packet.type))
            Logger::getInstance().logf(1, "Server list is full: %s:%d not added", row.host.c_str(), row.port);
        return;
    }
    const irr::s32 id = window.addServer(row.port, row.fields.name.c_str(), row.host.c_str());
    if (id < 0)
        return;
    fillRow(window, id, row.fields);
    Logger::getInstance().logf(0, "Server info [%s] [%d/%d] [%s]", row.fields.name.c_str(), row.fields.players,
                               row.fields.maxPlayers, row.fields.mapName.c_str());
}

void AuthenticationHandlers::onPacketServerStatus(const Packet& packet, const ConnectionPtr& link)
{
    Logger::getInstance().log(0, "onPacketServerStatus()");
    PacketReader reader(packet);
    const ServerFields fields = decodeServerFields(reader);
    const irr::s32 id = link->getEntryId();
    if (id < 0)
    {
        // The game link: the status names the server we play on; the link stays open.
        context.state().setServerName(fields.name.c_str());
        Logger::getInstance().logf(0, "Server Status [%s]", fields.name.c_str());
        return;
    }
    fillRow(context.ui().serverListWindow(), id, fields);
    context.ui().serverListWindow().setServerName(id, fields.name.c_str());
    Logger::getInstance().logf(0, "Server Status (%d) [%s] [%d/%d] [%s]", id, fields.name.c_str(), fields.players,
                               fields.maxPlayers, fields.mapName.c_str());
    link->close(false, Connection::kClosedByClient);
}
