/*
 * Turns game events into coloured Lines and sends each one to the chat area, the damage area or
 * the kill feed. Player names are widened from their bytes and coloured by playerNameColour,
 * depending on whether the line is a chat line or a kill line. Weapon icons come through the video
 * driver from the TankWorkshop catalogue's paths, and other kinds use fixed icon files. Chat,
 * server lines and the repair go through addWorthReading, which lights the chat tab unless the
 * chat tab is the one showing. Kill-feed lines expire after 12 seconds; the chat and damage lines
 * are given lifetime 0.
 */
#include "ui/hud/HudMessages.h"

#include "core/SourceKind.h"
#include "ui/Line.h"
#include "ui/hud/HudChat.h"
#include "ui/hud/MiniMap.h"
#include "ui/widgets/TextArea.h"
#include "world/PartInfo.h"
#include "world/Player.h"
#include "world/PowerUp.h"
#include "world/TankWorkshop.h"
#include "world/Team.h"
#include "world/World.h"

#include <IVideoDriver.h>

#include <string>

namespace
{
const irr::video::SColor kWhite(0xFFFFFFFF);
const irr::video::SColor kGrey(0xFFC8C8C8);
const irr::video::SColor kBlack(0xFF000000);
const irr::video::SColor kPowerUpYellow(0xFFFFFF64);
const irr::video::SColor kServerMagenta(0xFFFFA5FF);
const irr::video::SColor kScreenshotYellow(0xFFFFFF64);
// Kill-feed lines disappear after this many seconds; the other areas' lines stay.
constexpr irr::u32 kKillFeedLifetimeSec = 12;
constexpr irr::u32 kLasting = 0;
constexpr const char* kSplashDamageIcon = "./media/textures/icons/splash_damage.png";
constexpr const char* kLandMineIcon = "./media/textures/icons/landmine.png";
constexpr const char* kSuicideIcon = "./media/textures/icons/suicide.png";

// The icon of each kind; an unknown kind shows the suicide icon.
const char* iconPath(SourceKind kind, uint32_t weaponIndex)
{
    // Without a catalogue the weapon kinds give an empty path, and sourceIcon turns that into no
    // icon.
    const TankWorkshop* catalogue = TankWorkshop::getInstance();
    switch (kind)
    {
    case SourceKind::PrimaryWeapon:
        return catalogue ? catalogue->getPrimaryWeapon(weaponIndex)->iconPath.c_str() : "";
    case SourceKind::SecondaryWeapon:
        return catalogue ? catalogue->getSecondaryWeapon(weaponIndex)->iconPath.c_str() : "";
    case SourceKind::Splash:
        return kSplashDamageIcon;
    case SourceKind::LandMine:
        return kLandMineIcon;
    default:
        return kSuicideIcon;
    }
}

// How a power-up's use reads: to its own player, and to the others (none: they see
// nothing). The repair is the one the player wants to read while fighting: it lights the
// chat tab.
struct PowerUpWords
{
    const wchar_t* own;
    const wchar_t* others;
    bool worthReading = false;
};

PowerUpWords powerUpWords(irr::s32 kind, bool applied)
{
    switch (kind)
    {
    case PowerUp::PLATFORM_SPEED:
        return {L"Platform speed increased", L"[Speed Increase]"};
    case PowerUp::ARMOR_HIT_POINTS:
        return {L"Armor hit points increased", L"[Armor Increase]"};
    case PowerUp::PRIMARY_DAMAGE:
        return {L"Primary weapon damage increased", L"[Primary Damage]"};
    case PowerUp::PRIMARY_RELOAD:
        return {L"Primary weapon reload time decreased", L"[Primary Reload]"};
    case PowerUp::SECONDARY_DAMAGE:
        if (!applied)
            return {L"No secondary weapon available", nullptr};
        return {L"Secondary weapon damage increased", L"[Secondary Damage]"};
    default: // PowerUp::REPAIR
        // Covers the repair and any unknown kind; only this case sets worthReading.
        return {L"Tank repaired", L"[Tank Repair]", true};
    }
}

irr::core::stringw nameOf(const Player& player)
{
    const irr::core::stringc& name = player.getName();
    return widenBytes(std::string(name.c_str(), name.size()));
}

irr::core::stringw decimal(uint32_t value)
{
    return irr::core::stringw(std::to_string(value).c_str());
}

std::unique_ptr<Line> lineOf(irr::u32 lifetimeSec, const irr::core::stringw& text, irr::video::SColor colour)
{
    auto line = std::make_unique<Line>(lifetimeSec);
    line->addText(text, colour);
    return line;
}
} // namespace

HudMessages::HudMessages(const World* worldIn, HudChat& chatIn, TextArea& killFeedIn, MiniMap& miniMapIn,
                         irr::video::IVideoDriver* driverIn)
    : world(worldIn), chat(chatIn), killFeed(killFeedIn), miniMap(miniMapIn), driver(driverIn)
{
}

const Player* HudMessages::localPlayer() const
{
    return world ? world->getLocalPlayer() : nullptr;
}

irr::video::SColor HudMessages::nameColour(const Player& player, NameLine line) const
{
    return playerNameColour(player, localPlayer(), line);
}

irr::video::ITexture* HudMessages::sourceIcon(SourceKind kind, uint32_t weaponIndex) const
{
    const char* path = iconPath(kind, weaponIndex);
    // A null driver or an empty path gives no icon, and the lines are handed nullptr for their
    // image.
    if (!driver || path[0] == '\0')
        return nullptr;
    return driver->getTexture(path);
}

void HudMessages::addToChat(std::unique_ptr<Line> line)
{
    chat.getChatTextArea()->addLine(std::move(line));
}

void HudMessages::addWorthReading(std::unique_ptr<Line> line)
{
    // Lights the tab when the damage tab is showing or it is already lit; a showing chat tab needs
    // no highlight.
    if (chat.getTabState() != kTabChat)
        chat.setTabState(kTabChatHighlighted);
    addToChat(std::move(line));
}

void HudMessages::addToDamage(std::unique_ptr<Line> line)
{
    chat.getDamageTextArea()->addLine(std::move(line));
}

void HudMessages::addToKillFeed(std::unique_ptr<Line> line)
{
    killFeed.addLine(std::move(line));
}

void HudMessages::playerJoined(const Player& player)
{
    addToChat(lineOf(kLasting, nameOf(player) + L" has entered the game", kWhite));
}

void HudMessages::playerLeft(const Player& player, const std::string& reason)
{
    // Unlike the join line, the leaving player's name takes its chat colour.
    auto line = lineOf(kLasting, nameOf(player), nameColour(player, NameLine::Chat));
    line->addText(L" has left the game", kWhite);
    if (!reason.empty())
    {
        line->addText(L" (", kWhite);
        line->addText(widenBytes(reason), kWhite);
        line->addText(L")", kWhite);
    }
    addToChat(std::move(line));
    // The minimap stops tracking a player who is leaving.
    if (miniMap.getTrackedPlayer() == &player)
        miniMap.setTrackedPlayer(nullptr);
}

void HudMessages::playerJoinedTeam(const Player& player, const Team& team, bool autoBalanced)
{
    irr::core::stringw text = autoBalanced ? L"Auto balance: " : L"";
    text += nameOf(player);
    text += L" joined team ";
    auto line = lineOf(kLasting, text, kWhite);
    line->addText(team.getName(), team.getColor());
    addToChat(std::move(line));
}

void HudMessages::chatLine(const Player& sender, const Team* team, const std::string& text)
{
    auto line = std::make_unique<Line>(kLasting);
    // A team marks team chat, and the prefix takes the team's colour.
    if (team)
        line->addText(L"[TEAM] ", team->getColor());
    line->addText(nameOf(sender), nameColour(sender, NameLine::Chat));
    line->addText(irr::core::stringw(L": ") + widenBytes(text), kWhite);
    addWorthReading(std::move(line));
}

// The line is shown also about a player the World does not know, without a name.
void HudMessages::serverLine(const std::string& text, const Player* about)
{
    auto line = lineOf(kLasting, L"[Server] ", kServerMagenta);
    line->addText(widenBytes(text), kWhite);
    if (about)
        line->addText(irr::core::stringw(L" [") + nameOf(*about) + L"]", kServerMagenta);
    addWorthReading(std::move(line));
}

void HudMessages::damage(const Player& victim, const Player& attacker, uint32_t amount, SourceKind kind,
                         uint32_t weaponIndex)
{
    auto line = std::make_unique<Line>(kLasting);
    // Any victim other than the local player is written as damage the local player did.
    if (&victim == localPlayer())
    {
        line->addText(decimal(amount), kGrey);
        line->addText(L" damage from ", kWhite);
        line->addText(nameOf(attacker), nameColour(attacker, NameLine::Chat));
    }
    else
    {
        line->addText(L"You did ", kWhite);
        line->addText(decimal(amount), kGrey);
        line->addText(L" damage to ", kWhite);
        line->addText(nameOf(victim), nameColour(victim, NameLine::Chat));
    }
    line->addImage(sourceIcon(kind, weaponIndex));
    addToDamage(std::move(line));
}

void HudMessages::kill(const Player& killer, const Player& victim, SourceKind kind, uint32_t weaponIndex)
{
    irr::video::ITexture* icon = sourceIcon(kind, weaponIndex);
    auto feed = lineOf(kKillFeedLifetimeSec, nameOf(killer), nameColour(killer, NameLine::Kill));
    // A suicide shows the killer's name and the icon alone.
    if (kind != SourceKind::Suicide)
    {
        feed->addText(L" killed ", kBlack);
        feed->addText(nameOf(victim), nameColour(victim, NameLine::Kill));
    }
    feed->addImage(icon);
    addToKillFeed(std::move(feed));

    const Player* local = localPlayer();
    // Only kills that involve the local player also go to the damage area.
    if (&victim != local && &killer != local)
        return;
    std::unique_ptr<Line> line;
    // Suicide is tested first, so the local player's suicide reads "You committed suicide", not
    // "Killed by".
    if (kind == SourceKind::Suicide)
    {
        line = lineOf(kLasting, L"You committed suicide", kWhite);
    }
    else if (&victim == local)
    {
        line = lineOf(kLasting, L"Killed by ", kWhite);
        line->addText(nameOf(killer), nameColour(killer, NameLine::Kill));
    }
    else
    {
        line = lineOf(kLasting, L"You killed ", kWhite);
        line->addText(nameOf(victim), nameColour(victim, NameLine::Kill));
    }
    line->addImage(icon);
    addToDamage(std::move(line));
}

void HudMessages::powerUpUsed(const Player& player, irr::s32 kind, bool applied)
{
    // applied changes the words only for the secondary damage power-up.
    const PowerUpWords words = powerUpWords(kind, applied);
    if (&player == localPlayer())
    {
        auto line = lineOf(kLasting, L"[Power Up] ", kPowerUpYellow);
        line->addText(words.own, kWhite);
        if (words.worthReading)
            addWorthReading(std::move(line));
        else
            addToChat(std::move(line));
        return;
    }
    // A secondary damage power-up that was not applied has no words for others, so the kill feed
    // gets nothing.
    if (!words.others)
        return;
    // Other players' power-ups go to the kill feed and expire with it after 12 seconds.
    auto line = lineOf(kKillFeedLifetimeSec, nameOf(player), nameColour(player, NameLine::Kill));
    line->addText(L" acquired ", kBlack);
    line->addText(words.others, kPowerUpYellow);
    addToKillFeed(std::move(line));
}

void HudMessages::screenshotTaken()
{
    addToChat(lineOf(kLasting, L"New screenshot taken", kScreenshotYellow));
}

void HudMessages::clearMessages()
{
    // All three areas are emptied; the tab state is left as it is.
    chat.getChatTextArea()->clear();
    chat.getDamageTextArea()->clear();
    killFeed.clear();
}
