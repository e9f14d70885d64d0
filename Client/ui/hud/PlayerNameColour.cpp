/*
 * Picks the colour of a player's name on a HUD line: kill lines take the team colour first, the
 * local player and tankless chat names get the line's plain colour, and otherwise the name tag's
 * top colour is used.
 */
#include "ui/hud/PlayerNameColour.h"

#include "world/Player.h"
#include "world/Team.h"

#include <IBillboardTextSceneNode.h>

namespace
{
const irr::video::SColor kKillLinePlain(0xFF000000);
const irr::video::SColor kChatLinePlain(0xFFC8C8C8);
} // namespace

irr::video::SColor playerNameColour(const Player& player, const Player* local, NameLine line)
{
    const irr::video::SColor plain = line == NameLine::Kill ? kKillLinePlain : kChatLinePlain;
    if (line == NameLine::Kill && player.getTeam())
        return player.getTeam()->getColor();
    if (&player == local || (line == NameLine::Chat && !player.getTank()))
        return plain;
    const irr::scene::IBillboardTextSceneNode* tag = player.getNameTag();
    if (!tag)
        return plain;
    irr::video::SColor top = plain;
    irr::video::SColor bottom = plain;
    // The tag's bottom colour is read but not used.
    tag->getColor(top, bottom);
    return top;
}
