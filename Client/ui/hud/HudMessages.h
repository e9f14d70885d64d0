#pragma once

#include "ui/IHudMessages.h"
#include "ui/hud/PlayerNameColour.h"

#include <memory>

namespace irr::video
{
class ITexture;
class IVideoDriver;
} // namespace irr::video

class HudChat;
class Line;
class MiniMap;
class TextArea;
class World;

// The HUD's message lines, told as facts. It words every line, colours the names by the one
// rule of playerNameColour and picks the area:
// - the chat area: joins, leaves, team changes, chat, server lines, the own power-ups and
//   the screenshot; chat, server lines and the own repair light the chat tab while the
//   damage tab is shown (the lines worth reading);
// - the kill feed, for 12 seconds: every kill and the power-ups of others;
// - the damage area: the local player's hits, kills and deaths.
// The icons of damage and kills come from the catalogue and the driver's cache. Borrows the
// World (whose local player is "You"), the HUD's areas and minimap; made and owned by the
// HUD; main thread only.
class HudMessages final : public IHudMessages
{
public:
    HudMessages(const World* world, HudChat& chat, TextArea& killFeed, MiniMap& miniMap,
                irr::video::IVideoDriver* driver);
    HudMessages(const HudMessages&) = delete;
    HudMessages& operator=(const HudMessages&) = delete;

    void playerJoined(const Player& player) override;
    // The minimap stops following the player, too.
    void playerLeft(const Player& player, const std::string& reason) override;
    void playerJoinedTeam(const Player& player, const Team& team, bool autoBalanced) override;
    void chatLine(const Player& sender, const Team* team, const std::string& text) override;
    void serverLine(const std::string& text, const Player* about) override;
    void damage(const Player& victim, const Player& attacker, uint32_t amount, SourceKind kind,
                uint32_t weaponIndex) override;
    void kill(const Player& killer, const Player& victim, SourceKind kind, uint32_t weaponIndex) override;
    void powerUpUsed(const Player& player, irr::s32 kind, bool applied) override;
    void screenshotTaken() override;
    void clearMessages() override;

private:
    const Player* localPlayer() const;
    irr::video::SColor nameColour(const Player& player, NameLine line) const;
    // The icon of a damage or kill source; none without one.
    irr::video::ITexture* sourceIcon(SourceKind kind, uint32_t weaponIndex) const;
    void addToChat(std::unique_ptr<Line> line);
    // A chat-area line the player wants to read: behind the damage tab, the chat tab lights.
    void addWorthReading(std::unique_ptr<Line> line);
    void addToDamage(std::unique_ptr<Line> line);
    void addToKillFeed(std::unique_ptr<Line> line);

    const World* world;
    HudChat& chat;
    TextArea& killFeed;
    MiniMap& miniMap;
    irr::video::IVideoDriver* driver;
};
