// The login flow and the server list: the authentication server's greeting, its login and
// registration answers and its list rows, a game server's refused join and its status.

#include "network/NetworkController.h"

#include "network/IFrameController.h"
#include "core/Logger.h"
#include "core/StoredAccount.h"
#include "network/PacketBuilders.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "world/World.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace
{
// A text field of the wire, read whole. A server that fills the field without its NUL
// gets its text cut at the field's end: nothing is read beyond the field either way.
std::string readField(PacketReader& reader, size_t fieldSize)
{
    char buffer[256] = {};
    const size_t count = std::min(fieldSize, sizeof(buffer) - 1);
    reader.readBytes(buffer, sizeof(buffer) - 1, count);
    reader.skip(fieldSize - count);
    return std::string(buffer);
}

irr::u16 clampToU16(uint32_t value)
{
    return static_cast<irr::u16>(std::min<uint32_t>(value, std::numeric_limits<irr::u16>::max()));
}

// The fields that a server-list row (5000) and a status answer (5001) share.
struct ServerFields
{
    std::string name;
    irr::u16 players = 0;
    irr::u16 maxPlayers = 0;
    std::string mapName;
    irr::u16 gameMode = 0;
};

ServerFields readServerFields(PacketReader& reader)
{
    ServerFields fields;
    fields.name = readField(reader, sizeof(ServerInfoMessage::serverName));
    fields.players = clampToU16(reader.readU32());
    fields.maxPlayers = clampToU16(reader.readU32());
    fields.mapName = readField(reader, sizeof(ServerInfoMessage::mapName));
    fields.gameMode = clampToU16(reader.readU32());
    return fields;
}

void fillRow(IServerListWindow& window, irr::s32 id, const ServerFields& fields)
{
    window.setServerState(id, kServerAnswered);
    window.setServerPlayers(id, fields.players, fields.maxPlayers);
    window.setServerMap(id, fields.mapName.c_str());
    window.setServerGameMode(id, fields.gameMode);
}
} // namespace

void NetworkController::onPacketAuthenticate(const Packet&, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketAuthenticate()");
    const StoredAccount account = loadStoredAccount();
    ui().loginWindow().setUserNameText(account.userName.c_str());
    ui().loginWindow().setPasswordText(account.passwordDigest.c_str());
    ui().menu().showMenu(kMenuStart);
    IMenuController* menuController = controller ? controller->getMenuController() : nullptr;
    if (account.userName.empty() || account.passwordDigest.empty() || !menuController)
    {
        ui().loginWindow().show();
        return;
    }
    // The login action finds the boxes equal to the stored values and sends the digest.
    menuController->login(false);
}

void NetworkController::onPacketErrorJoin(const Packet& packet, const ConnectionPtr& link)
{
    PacketReader reader(packet);
    const std::string message = readField(reader, sizeof(ErrorMessage::message));
    showDisconnectNotice(message.c_str());
    link->close(true, Connection::kClosedByClient);
    Logger::getInstance().logf(1, "Error on joining server: %s", message.c_str());
}

void NetworkController::onPacketErrorRegister(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketErrorRegister()");
    PacketReader reader(packet);
    const std::string message = readField(reader, sizeof(ErrorMessage::message));
    IRegisterWindow& window = ui().registerWindow();
    window.show();
    window.setErrorText(message.c_str());
    window.setErrorVisible(true);
    window.clearFields();
    Logger::getInstance().logf(1, "Error on register: %s", message.c_str());
}

void NetworkController::onPacketErrorLogin(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketErrorLogin()");
    PacketReader reader(packet);
    showLoginError(readField(reader, sizeof(ErrorMessage::message)));
}

void NetworkController::showLoginError(const std::string& message)
{
    ILoginWindow& window = ui().loginWindow();
    window.show();
    window.setErrorText(message.c_str());
    window.setErrorVisible(true);
    window.setUserNameText(L"");
    window.setPasswordText(L"");
    Logger::getInstance().logf(1, "Error on login: %s", message.c_str());
}

void NetworkController::onPacketSuccessRegister(const Packet&, const ConnectionPtr& link)
{
    Logger::getInstance().log(1, "Success register");
    // The register action stored the user name and the digest before it sent the
    // registration; the digest is not kept beyond this login.
    const StoredAccount account = loadStoredAccount();
    saveStoredAccount({account.userName, ""});
    link->send(buildLogin(account.userName, account.passwordDigest));
    Logger::getInstance().log(1, "Trying to log in");
}

void NetworkController::onPacketSuccessLogin(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(1, "Success login");
    PacketReader reader(packet);
    const uint32_t id = reader.readU32();
    const std::string name = readField(reader, sizeof(PlayerIdentityMessage::name));
    const uint8_t accountFlag = reader.readU8();
    if (Player* player = world ? world->getLocalPlayer() : nullptr)
    {
        player->setId(static_cast<irr::s32>(id));
        player->setName(name.c_str());
        player->setAccountFlag(accountFlag);
    }
    ui().loginWindow().hide();
    ui().registerWindow().hide();
    ui().serverListWindow().show();
    if (IMenuController* menuController = controller ? controller->getMenuController() : nullptr)
        menuController->play();
}

void NetworkController::onPacketServerInfo(const Packet& packet, const ConnectionPtr&)
{
    PacketReader reader(packet);
    const ServerFields fields = readServerFields(reader);
    const uint16_t port = reader.readU16();
    reader.skip(sizeof(ServerInfoMessage::padding));
    const std::string host = readField(reader, sizeof(ServerInfoMessage::host));

    IServerListWindow& window = ui().serverListWindow();
    if (window.getServerCount() >= kMaxServerListRows)
    {
        Logger::getInstance().logf(1, "Server list is full: %s:%d not added", host.c_str(), port);
        return;
    }
    const irr::s32 id = window.addServer(port, fields.name.c_str(), host.c_str());
    if (id < 0)
        return;
    fillRow(window, id, fields);
    Logger::getInstance().logf(0, "Server info [%s] [%d/%d] [%s]", fields.name.c_str(), fields.players,
                               fields.maxPlayers, fields.mapName.c_str());
}

void NetworkController::onPacketServerStatus(const Packet& packet, const ConnectionPtr& link)
{
    Logger::getInstance().log(0, "onPacketServerStatus()");
    PacketReader reader(packet);
    const ServerFields fields = readServerFields(reader);
    const irr::s32 id = link->getEntryId();
    if (id < 0)
    {
        // The game link: the status names the server we play on; the link stays open.
        if (world)
            world->setServerName(fields.name.c_str());
        Logger::getInstance().logf(0, "Server Status [%s]", fields.name.c_str());
        return;
    }
    fillRow(ui().serverListWindow(), id, fields);
    ui().serverListWindow().setServerName(id, fields.name.c_str());
    Logger::getInstance().logf(0, "Server Status (%d) [%s] [%d/%d] [%s]", id, fields.name.c_str(), fields.players,
                               fields.maxPlayers, fields.mapName.c_str());
    link->close(false, Connection::kClosedByClient);
}
