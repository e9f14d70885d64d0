#include "match/SessionEvents.h"

#include "core/Logger.h"
#include "match/MatchServices.h"
#include "match/MatchSteps.h"
#include "match/PlayerEvents.h"
#include "ui/Line.h"
#include "world/Player.h"
#include "world/PlayerStats.h"
#include "world/Team.h"
#include "world/World.h"

#include <IBillboardTextSceneNode.h>

#include <algorithm>
#include <limits>

namespace
{
constexpr irr::u32 kServerMagenta = 0xFFFFA5FF;
constexpr irr::u32 kNoTimeLimit = 0; // lifetime of chat-area lines: they stay

std::unique_ptr<Player> makePlayer(uint32_t id, const std::string& name)
{
    auto player = std::make_unique<Player>();
    player->setId(static_cast<irr::s32>(id));
    player->setName(name.c_str());
    return player;
}

// A name in a chat or leave line: grey, or in its name tag's top colour while another
// player's tank carries that tag.
irr::video::SColor nameColour(const Player& player, const World& world)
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
    line->addText(widenText(player.getName()), nameColour(player, world));
    line->addText(L" has left the game", white);
    if (!reason.empty())
    {
        line->addText(L" (", white);
        line->addText(widenText(reason), white);
        line->addText(L")", white);
    }
    return line;
}

void addChatLine(std::unique_ptr<Line> line, const Player& sender, const std::string& text, const World& world,
                 UserInterface& ui)
{
    line->addText(widenText(sender.getName()), nameColour(sender, world));
    line->addText(irr::core::stringw(L": ") + widenText(text), irr::video::SColor(kWhiteText));
    addLineWorthReading(ui, std::move(line));
}
} // namespace

void SessionEvents::apply(const event::PlayerJoined& joined) const
{
    // A repeated id is listed again: lookups find the one listed first.
    Player* player = services.world().addPlayer(makePlayer(joined.id, joined.name));
    auto line = std::make_unique<Line>(0);
    line->addText(widenText(player->getName()) + L" has entered the game", irr::video::SColor(kWhiteText));
    services.ui().hud().getChatArea().addLine(std::move(line));
}

void SessionEvents::apply(const event::PlayerPresent& present) const
{
    std::unique_ptr<Player> player = makePlayer(present.id, present.name);
    // Entries 0, 1, 2, ...: long past, so they never count as recent kills. The network cut
    // the counts to what the records keep.
    player->getStats()->addPastKills(present.kills);
    player->getStats()->addPastDeaths(present.deaths);
    services.world().addPlayer(std::move(player));
    Logger::getInstance().log(0, "Existing Player");
}

void SessionEvents::apply(const event::PlayerLeft& left) const
{
    World& world = services.world();
    UserInterface& ui = services.ui();
    Player* player = left.player;
    MatchSteps::removeWreck(*player);
    ui.hud().getChatArea().addLine(leaveLine(*player, world, left.reason));
    if (ui.hud().getTrackedPlayer() == player)
        ui.hud().setTrackedPlayer(nullptr);
    ICameraDirector& view = ui.camera();
    const bool followed = view.getFollowedPlayer() == player;
    if (followed)
        view.updateCaption(nullptr, false);
    world.removePlayer(player); // the local player stays alive, out of the list
    if (followed)
        view.switchPlayer(true);
}

void SessionEvents::apply(const event::ChatLine& chat) const
{
    addChatLine(std::make_unique<Line>(kNoTimeLimit), *chat.sender, chat.text, services.world(), services.ui());
    Logger::getInstance().log(0, "Chat");
}

void SessionEvents::apply(const event::TeamChatLine& chat) const
{
    auto line = std::make_unique<Line>(kNoTimeLimit);
    line->addText(L"[TEAM] ", chat.team->getColor());
    addChatLine(std::move(line), *chat.sender, chat.text, services.world(), services.ui());
    Logger::getInstance().log(0, "Team Chat");
}

void SessionEvents::apply(const event::ServerLine& message) const
{
    // The line is shown also for a player the World does not know, without a name.
    auto line = std::make_unique<Line>(kNoTimeLimit);
    line->addText(L"[Server] ", irr::video::SColor(kServerMagenta));
    line->addText(widenText(message.text), irr::video::SColor(kWhiteText));
    if (message.player)
        line->addText(irr::core::stringw(L" [") + widenText(message.player->getName()) + L"]",
                      irr::video::SColor(kServerMagenta));
    addLineWorthReading(services.ui(), std::move(line));
    Logger::getInstance().log(0, "Server Message");
}

void SessionEvents::apply(const event::PingMeasured& ping) const
{
    if (Player* local = services.world().getLocalPlayer())
        local->setPing(static_cast<irr::s32>(std::min<uint32_t>(ping.pingMs, std::numeric_limits<irr::s32>::max())));
}
