#include "match/SessionEvents.h"

#include "core/Logger.h"
#include "match/MatchServices.h"
#include "match/MatchSteps.h"
#include "world/Player.h"
#include "world/PlayerStats.h"
#include "world/Team.h"
#include "world/World.h"

#include <algorithm>
#include <limits>

namespace
{
std::unique_ptr<Player> makePlayer(uint32_t id, const std::string& name)
{
    auto player = std::make_unique<Player>();
    player->setId(static_cast<irr::s32>(id));
    player->setName(name.c_str());
    return player;
}
} // namespace

void SessionEvents::apply(const event::PlayerJoined& joined) const
{
    // A repeated id is listed again: lookups find the one listed first.
    Player* player = services.world().addPlayer(makePlayer(joined.id, joined.name));
    services.ui().messages().playerJoined(*player);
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
    ui.messages().playerLeft(*player, left.reason);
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
    services.ui().messages().chatLine(*chat.sender, nullptr, chat.text);
    Logger::getInstance().log(0, "Chat");
}

void SessionEvents::apply(const event::TeamChatLine& chat) const
{
    services.ui().messages().chatLine(*chat.sender, chat.team, chat.text);
    Logger::getInstance().log(0, "Team Chat");
}

void SessionEvents::apply(const event::ServerLine& message) const
{
    // The line is shown also for a player the World does not know, without a name.
    services.ui().messages().serverLine(message.text, message.player);
    Logger::getInstance().log(0, "Server Message");
}

void SessionEvents::apply(const event::PingMeasured& ping) const
{
    if (Player* local = services.world().getLocalPlayer())
        local->setPing(static_cast<irr::s32>(std::min<uint32_t>(ping.pingMs, std::numeric_limits<irr::s32>::max())));
}
