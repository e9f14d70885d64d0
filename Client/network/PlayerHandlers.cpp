// Players coming, going and changing sides: join, already in the match, leave, team switch
// and the deleted tank that sends its player back to the workshop. Each handler decodes its
// message into a struct, validates it, then applies it; the dispatcher has checked the
// size and that the message came from the current game link.

#include "network/NetworkController.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PacketValidator.h"
#include "network/PlayerEvents.h"
#include "ui/Line.h"
#include "world/Tank.h"
#include "world/WallClock.h"
#include "world/World.h"

#include <IBillboardTextSceneNode.h>

#include <cstddef>

namespace
{
// A server adds players one message at a time; the list never grows past this.
constexpr size_t kMaxListedPlayers = 256;
constexpr irr::u32 kWorkshopFadeInMs = 1000;

// ---- decoded messages ----

// 10 and 11: a player to add, with the kills and deaths it already has (11 only).
struct NewPlayer
{
    uint32_t id = 0;
    std::string name;
    uint32_t kills = 0;
    uint32_t deaths = 0;
};

// 16
struct PlayerLeave
{
    uint32_t id = 0;
    std::string reason;
};

// 17
struct TeamSwitch
{
    uint32_t id = 0;
    bool requested = false; // the player asked; otherwise the server balanced the teams
};

NewPlayer decodePlayerJoin(const Packet& packet)
{
    PacketReader reader(packet);
    NewPlayer joined;
    joined.id = reader.readU32();
    joined.name = reader.readText(sizeof(PlayerIdentityMessage::name));
    return joined;
}

NewPlayer decodePlayerInGame(const Packet& packet)
{
    PacketReader reader(packet);
    NewPlayer present;
    present.name = reader.readText(sizeof(PlayerInGameMessage::name));
    present.id = reader.readU32();
    present.kills = reader.readU32();
    present.deaths = reader.readU32();
    return present;
}

PlayerLeave decodePlayerLeave(const Packet& packet)
{
    PacketReader reader(packet);
    PlayerLeave leave;
    leave.id = reader.readU32();
    leave.reason = reader.readText(sizeof(PlayerLeaveMessage::reason));
    return leave;
}

TeamSwitch decodeTeamSwitch(const Packet& packet)
{
    PacketReader reader(packet);
    TeamSwitch change;
    change.id = reader.readU32();
    change.requested = reader.readFlag();
    return change;
}

uint32_t decodePlayerId(const Packet& packet)
{
    PacketReader reader(packet);
    return reader.readU32();
}

void requireRoomForPlayer(const World& world, const Packet& packet, size_t idOffset)
{
    PacketValidator(packet).require(world.getPlayers().size() < kMaxListedPlayers, "The player list is full", idOffset);
}

std::unique_ptr<Player> makePlayer(const NewPlayer& fields)
{
    auto player = std::make_unique<Player>();
    player->setId(static_cast<irr::s32>(fields.id));
    player->setName(fields.name.c_str());
    return player;
}

// The leaving player's name: grey, or in its name tag's colour while another player's
// tank carries that tag.
irr::video::SColor leaverColour(const Player& player, const World& world)
{
    irr::video::SColor top(kNameGreyText);
    irr::video::SColor bottom(kNameGreyText);
    const irr::scene::IBillboardTextSceneNode* tag = player.getNameTag();
    if (player.getTank() && &player != world.getLocalPlayer() && tag)
        tag->getColor(top, bottom);
    return top;
}

std::unique_ptr<Line> leaveLine(const Player& player, const World& world, const std::string& reason)
{
    const irr::video::SColor white(kWhiteText);
    auto line = std::make_unique<Line>(0);
    line->addText(widenText(player.getName()), leaverColour(player, world));
    line->addText(L" has left the game", white);
    if (!reason.empty())
    {
        line->addText(L" (", white);
        line->addText(widenText(reason), white);
        line->addText(L")", white);
    }
    return line;
}

std::unique_ptr<Line> teamSwitchLine(const Player& player, const Team& team, bool requested)
{
    irr::core::stringw text = requested ? L"" : L"Auto balance: ";
    text += widenText(player.getName());
    text += L" joined team ";
    auto line = std::make_unique<Line>(0);
    line->addText(text, irr::video::SColor(kWhiteText));
    line->addText(team.getName(), team.getColor());
    return line;
}
} // namespace

void NetworkController::onPacketPlayerJoin(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerJoin()");
    const NewPlayer joined = decodePlayerJoin(packet);
    if (!world)
        return;
    requireRoomForPlayer(*world, packet, offsetof(PlayerIdentityMessage, playerId));

    // A repeated id is listed again: lookups find the one listed first.
    Player* player = world->addPlayer(makePlayer(joined));
    auto line = std::make_unique<Line>(0);
    line->addText(widenText(player->getName()) + L" has entered the game", irr::video::SColor(kWhiteText));
    ui().hud().getChatArea().addLine(std::move(line));
    Logger::getInstance().log(1, "New Player");
}

void NetworkController::onPacketPlayerInGame(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerInGame()");
    const NewPlayer present = decodePlayerInGame(packet);
    if (!world)
        return;
    requireRoomForPlayer(*world, packet, offsetof(PlayerInGameMessage, playerId));

    std::unique_ptr<Player> player = makePlayer(present);
    // Entries 0, 1, 2, ...: long past, so they never count as recent kills. The counts are
    // bounded by what one packet could carry.
    player->getStats()->addPastKills(present.kills);
    player->getStats()->addPastDeaths(present.deaths);
    world->addPlayer(std::move(player));
    Logger::getInstance().log(0, "Existing Player");
}

void NetworkController::onPacketPlayerLeave(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerLeave()");
    const PlayerLeave leave = decodePlayerLeave(packet);
    Player* player = world ? world->getPlayer(static_cast<irr::s32>(leave.id)) : nullptr;
    if (!player)
        return;

    removeTankHusk(*player);
    ui().hud().getChatArea().addLine(leaveLine(*player, *world, leave.reason));
    if (ui().hud().getTrackedPlayer() == player)
        ui().hud().setTrackedPlayer(nullptr);
    world->removeExplosivesOf(player);
    ICameraDirector& view = ui().camera();
    const bool followed = view.getFollowedPlayer() == player;
    if (followed)
        view.updateCaption(nullptr, false);
    world->removePlayer(player); // the local player stays alive, out of the list
    if (followed)
        view.switchPlayer(true);
}

void NetworkController::onPacketPlayerSwitchTeam(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketPlayerSwitchTeam()");
    const TeamSwitch change = decodeTeamSwitch(packet);
    if (!world || !world->getGame()->isTeamGame())
        return;
    Player* player = world->getPlayer(static_cast<irr::s32>(change.id));
    if (!player || !player->getTeam() || !player->getTank())
        return;

    Team* oldTeam = player->getTeam();
    Team* newTeam = world->getTeam(oldTeam->getId() == 1 ? 2 : 1);
    oldTeam->removePlayer(player);
    // Without the other team the player stays without one; no line names a team then.
    if (newTeam)
        player->setTeam(newTeam);
    const irr::u32 now = wallClockSeconds();
    player->setDeathTime(now);
    if (newTeam)
        ui().hud().getChatArea().addLine(teamSwitchLine(*player, *newTeam, change.requested));

    if (change.requested)
    {
        destroyOwnTank(*player, now);
        Tank* tank = player->getTank();
        resetTank(*tank);
        if (player == world->getLocalPlayer())
            startDeathCamera(*tank, *world->getGame(), ui().camera());
        tank->getArmor()->setHitPoints(0);
    }
    if (player == world->getLocalPlayer())
        ui().camera().setCameraMode(kCameraFree);
    else if (irr::scene::IBillboardTextSceneNode* tag = player->getNameTag(); tag && newTeam)
        tag->setColor(newTeam->getColor(), newTeam->getColor());
    Logger::getInstance().logf(0, "[Player: %d] Switching team", player->getId());
}

void NetworkController::onPacketDeleteTank(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketDeleteTank()");
    const uint32_t id = decodePlayerId(packet);
    Player* player = world ? world->getPlayer(static_cast<irr::s32>(id)) : nullptr;
    if (!player)
        return;

    player->leaveTeam();
    if (player->getTank())
        destroyOwnTank(*player, wallClockSeconds());
    player->deleteTank();
    if (player == world->getLocalPlayer())
    {
        // Back to the workshop to choose another tank.
        ui().scenery().fadeIn(kWorkshopFadeInMs);
        ui().hud().hide();
        ui().menu().showMenu(kMenuTankWorkshop);
        if (sound)
        {
            sound->playMusic(ISoundController::hangarMusic);
            sound->setSoundVolume(0);
        }
        ui().camera().setCameraMode(kCameraFree);
    }
    Logger::getInstance().logf(0, "[Player: %d] Delete Tank", player->getId());
}

// A living tank becomes a wreck and its death is counted and announced; a tank that is
// already destroyed was counted when it was destroyed.
void NetworkController::destroyOwnTank(Player& player, irr::u32 nowSec)
{
    if (!livingTank(&player))
        return;
    recordDeath(player, nowSec);
    createTankHusk(player);
    announceSuicide(player, *world, ui());
}
