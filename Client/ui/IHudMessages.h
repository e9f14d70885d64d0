#pragma once

#include "core/SourceKind.h"

#include <irrTypes.h>

#include <cstdint>
#include <string>

class Player;
class Team;

// The HUD's message lines, told as facts: the HUD words them, colours the names and picks
// the area (chat, kill feed or damage). Names are the players' own; texts are bytes off the
// wire. The source kind is what dealt the damage or made the kill, as the server named it;
// the weapon index picks the catalogue entry of a primary or secondary weapon.
class IHudMessages
{
public:
    virtual ~IHudMessages() = default;
    virtual void playerJoined(const Player& player) = 0;
    // The reason may be empty. The HUD stops following the player.
    virtual void playerLeft(const Player& player, const std::string& reason) = 0;
    // The player joined the team: with its new tank, at its own wish, or moved by the
    // server to balance the teams.
    virtual void playerJoinedTeam(const Player& player, const Team& team, bool autoBalanced) = 0;
    // A chat line of the sender; team chat names the team (none: to every player).
    virtual void chatLine(const Player& sender, const Team* team, const std::string& text) = 0;
    // A line of the server's, about the player it names (none: nobody the World knows).
    virtual void serverLine(const std::string& text, const Player* about) = 0;
    // A hit the local player took (the victim is the local player) or dealt.
    virtual void damage(const Player& victim, const Player& attacker, uint32_t amount, SourceKind kind,
                        uint32_t weaponIndex) = 0;
    // A tank destroyed, whoever's; a suicide names its player as killer and victim.
    virtual void kill(const Player& killer, const Player& victim, SourceKind kind, uint32_t weaponIndex) = 0;
    // A power-up of the kind (PowerUp's kinds) used by the player's tank; not applied: the
    // tank lacks what it works on (a secondary weapon).
    virtual void powerUpUsed(const Player& player, irr::s32 kind, bool applied) = 0;
    // The screenshot key's picture was written.
    virtual void screenshotTaken() = 0;
    // Every chat, damage and kill-feed line goes (a new map).
    virtual void clearMessages() = 0;
};

// Stands in while no HUD is built: every line goes nowhere.
class NoHudMessages final : public IHudMessages
{
public:
    void playerJoined(const Player&) override {}
    void playerLeft(const Player&, const std::string&) override {}
    void playerJoinedTeam(const Player&, const Team&, bool) override {}
    void chatLine(const Player&, const Team*, const std::string&) override {}
    void serverLine(const std::string&, const Player*) override {}
    void damage(const Player&, const Player&, uint32_t, SourceKind, uint32_t) override {}
    void kill(const Player&, const Player&, SourceKind, uint32_t) override {}
    void powerUpUsed(const Player&, irr::s32, bool) override {}
    void screenshotTaken() override {}
    void clearMessages() override {}
};
