#pragma once

#include <SColor.h>

class Player;

// The two kinds of line a player's name is set in. They read the player's marks
// differently, and each has its own plain colour for a name that no mark colours.
enum class NameLine
{
    // The kill feed, the own kills and deaths, the power-ups of others: a name there is set
    // against black text and takes its team's colour first.
    Kill,
    // Chat, leave and damage lines: a name there is set against grey and white text and is
    // marked only while its tank is on the field.
    Chat
};

// The one rule for a player's name on the HUD. A name takes the colour of the mark the line
// reads, else the line's plain colour:
// - in a kill line, the player's team colour, else the colour of the name tag its tank
//   carries (other players' tanks carry one; it keeps its colour after the tank is gone);
//   plain black;
// - in a chat line, the colour of the name tag while the player has a tank; plain grey.
// The own name is never read from a tag (its tank carries none). local is the local player
// (none: nobody).
irr::video::SColor playerNameColour(const Player& player, const Player* local, NameLine line);
