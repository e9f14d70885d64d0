#pragma once

#include "world/Player.h"

#include <SColor.h>
#include <aabbox3d.h>
#include <irrString.h>
#include <irrTypes.h>
#include <vector3d.h>

#include <memory>
#include <string>

class Game;
class ICameraDirector;
class Line;
class Player;
class Tank;
class UserInterface;
class World;

// The steps that the player, tank and score messages share: how a player's name is
// coloured in the kill feed, how a death is counted and announced, the camera that shows
// the own tank's death, and turning a new or respawned tank towards the map's middle.
// Main thread only, like the match code that uses them.

// Colours of the texts these messages show.
constexpr irr::u32 kWhiteText = 0xFFFFFFFF;
constexpr irr::u32 kNameGreyText = 0xFFC8C8C8;
constexpr irr::u32 kBlackText = 0xFF000000;
// Kill-feed lines disappear after this many seconds; chat and damage lines stay.
constexpr irr::u32 kKillFeedLifetimeSec = 12;
constexpr const char* kSuicideIcon = "./media/textures/icons/suicide.png";

// Text that came as bytes off the wire, shown widened byte by byte.
irr::core::stringw widenText(const std::string& text);
irr::core::stringw widenText(const irr::core::stringc& text);

// The player's colour in kill-feed and damage lines: its team's, else black for the local
// player, else the top colour of its name tag, else black.
irr::video::SColor displayColour(const Player& player, const World& world);

// A chat-area line the player wants to read (chat, team chat, a server line, the own
// repair): while the damage tab is shown, the chat tab lights up to say it is there. The
// other chat-area lines (joins, leaves, team changes) are added without it.
void addLineWorthReading(UserInterface& ui, std::unique_ptr<Line> line);

// A death at nowSec (calendar seconds): one more death time and death, and the player's
// death time (from which the respawn countdown runs).
void recordDeath(Player& player, irr::u32 nowSec);

// The kill-feed line of a player who destroyed the own tank (name in its display colour
// and the suicide icon, for 12 s) and, for the local player, the damage line "You
// committed suicide" with the same icon.
void announceSuicide(const Player& player, const World& world, UserInterface& ui);

// Where the shaking death camera of the own tank starts and what it looks at: behind and
// above the platform, looking along the barrel.
struct KillCameraPlacement
{
    irr::core::vector3df start;
    irr::core::vector3df lookAt;
};
KillCameraPlacement killCameraPlacement(const Tank& tank);

// The own tank was destroyed: no mode to return to, camera mode 4 with the death camera for
// the game's respawn delay (at most 4 s), after which the spectator camera takes over -
// following the killer when one is given (another player destroyed the tank).
void startDeathCamera(const Tank& tank, const Game& game, ICameraDirector& view, Player* killer = nullptr);

// Turns the tank's platform node and body about the vertical axis to face the middle of
// the terrain's bounds; positions stay.
void faceTerrainCentre(Tank& tank, const irr::core::aabbox3df& terrainBounds);

// The player's tank while its armor has hit points left, else none (also for no player).
inline Tank* livingTank(const Player* player)
{
    return player ? player->getLivingTank() : nullptr;
}
