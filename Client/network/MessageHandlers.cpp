// Power-up crates and their use, chat, team chat, server lines and the ping the server
// measured. Each handler decodes its message into a struct, then applies it; the
// dispatcher has checked the size and that the message came from the current game link.
// The HUD highlights the chat tab for every chat-area line itself.

#include "network/NetworkController.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "network/PacketReader.h"
#include "network/PacketTypes.h"
#include "network/PlayerEvents.h"
#include "ui/Line.h"
#include "world/Armor.h"
#include "world/Platform.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/TankWorkshop.h"
#include "world/Team.h"
#include "world/WallClock.h"
#include "world/Weapon.h"
#include "world/World.h"

#include <IBillboardTextSceneNode.h>
#include <IMeshManipulator.h>
#include <IMeshSceneNode.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
constexpr irr::u32 kPowerUpYellow = 0xFFFFFF64;
constexpr irr::u32 kServerMagenta = 0xFFFFA5FF;
constexpr irr::u32 kNoTimeLimit = 0; // lifetime of chat-area lines: they stay
constexpr irr::f32 kCrateSoundMaxDistance = 200.f;
constexpr irr::f32 kCrateSoundMinDistance = 20.f;
constexpr size_t kChatTextBytes = sizeof(ChatMessage::text);

// ---- decoded messages ----

// 81
struct NewPowerUp
{
    uint32_t powerUpId = 0;
    uint32_t kind = 0;
    irr::core::vector3df position;
    irr::core::vector3df rotation;
};

// 82
struct UsePowerUp
{
    uint32_t powerUpId = 0;
    uint32_t playerId = 0;
    uint32_t kind = 0;
    bool fromCrate = false;
};

// 501, 502, 503
struct ChatText
{
    uint32_t playerId = 0;
    std::string text;
};

NewPowerUp decodeNewPowerUp(const Packet& packet)
{
    PacketReader reader(packet);
    NewPowerUp message;
    message.powerUpId = reader.readU32();
    message.kind = reader.readU32();
    message.position = reader.readFiniteVector();
    message.rotation = reader.readFiniteVector();
    return message;
}

UsePowerUp decodeUsePowerUp(const Packet& packet)
{
    PacketReader reader(packet);
    UsePowerUp message;
    message.powerUpId = reader.readU32();
    message.playerId = reader.readU32();
    message.kind = reader.readU32();
    message.fromCrate = reader.readFlag();
    return message;
}

ChatText decodeChatText(const Packet& packet)
{
    PacketReader reader(packet);
    ChatText message;
    message.playerId = reader.readU32();
    message.text = reader.readText(kChatTextBytes);
    return message;
}

// ---- power-up effects ----

// Sums of hit points, damage and reload times stay inside the s32 range whatever the value.
irr::s32 saturatedSum(irr::s32 base, int64_t change)
{
    const int64_t sum = int64_t(base) + change;
    return static_cast<irr::s32>(
        std::clamp<int64_t>(sum, std::numeric_limits<irr::s32>::min(), std::numeric_limits<irr::s32>::max()));
}

// The value cut towards zero, as the effects on whole numbers take it.
int64_t truncated(irr::f32 value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int64_t>(std::clamp<double>(std::trunc(double(value)), -4e18, 4e18));
}

struct PowerUpTexts
{
    const wchar_t* local;
    const wchar_t* other; // none: other players see nothing
};

// Applies the effect of a power-up of that kind and value to the tank; returns the texts
// that announce it.
PowerUpTexts applyPowerUp(Tank& tank, irr::s32 kind, irr::f32 value)
{
    Armor& armor = *tank.getArmor();
    switch (kind)
    {
    case PowerUp::PLATFORM_SPEED:
        tank.getPlatform()->setEngineForce(tank.getPlatform()->getEngineForce() + value);
        tank.getPlatform()->setBoosted(true);
        return {L"Platform speed increased", L"[Speed Increase]"};
    case PowerUp::ARMOR_HIT_POINTS:
        armor.setMaxHitPoints(saturatedSum(armor.getMaxHitPoints(), truncated(value)));
        armor.setHitPoints(saturatedSum(armor.getHitPoints(), truncated(value)));
        armor.setBoosted(true);
        return {L"Armor hit points increased", L"[Armor Increase]"};
    case PowerUp::PRIMARY_DAMAGE:
    {
        Projectile* shot = tank.getPrimaryWeapon()->getTemplate();
        shot->setDamage(saturatedSum(shot->getDamage(), truncated(value)));
        tank.getPrimaryWeapon()->setBoosted(true);
        return {L"Primary weapon damage increased", L"[Primary Damage]"};
    }
    case PowerUp::PRIMARY_RELOAD:
    {
        Weapon& primary = *tank.getPrimaryWeapon();
        primary.setReloadTime(std::max(1, saturatedSum(primary.getReloadTime(), -truncated(value))));
        primary.setBoosted(true);
        return {L"Primary weapon reload time decreased", L"[Primary Reload]"};
    }
    case PowerUp::SECONDARY_DAMAGE:
    {
        Weapon* secondary = tank.getSecondaryWeapon();
        if (!secondary)
            return {L"No secondary weapon available", nullptr};
        Projectile* shot = secondary->getTemplate();
        shot->setDamage(saturatedSum(shot->getDamage(), truncated(value)));
        secondary->setBoosted(true);
        return {L"Secondary weapon damage increased", L"[Secondary Damage]"};
    }
    default: // PowerUp::REPAIR
        armor.setHitPoints(armor.getMaxHitPoints());
        return {L"Tank repaired", L"[Tank Repair]"};
    }
}

void announcePowerUp(const Player& player, const PowerUpTexts& texts, const World& world, UserInterface& ui)
{
    if (&player == world.getLocalPlayer())
    {
        auto line = std::make_unique<Line>(kNoTimeLimit);
        line->addText(L"[Power Up] ", irr::video::SColor(kPowerUpYellow));
        line->addText(texts.local, irr::video::SColor(kWhiteText));
        ui.hud().getChatArea().addLine(std::move(line));
        return;
    }
    if (!texts.other)
        return;
    auto line = std::make_unique<Line>(kKillFeedLifetimeSec);
    line->addText(widenText(player.getName()), displayColour(player, world));
    line->addText(L" acquired ", irr::video::SColor(kBlackText));
    line->addText(texts.other, irr::video::SColor(kPowerUpYellow));
    ui.hud().getKillFeedArea().addLine(std::move(line));
}

// The crate's node: the power-up model with tangents for the bump shader, its texture and
// normal map. None when the model cannot be had.
irr::scene::IMeshSceneNode* makeCrateNode(irr::scene::ISceneManager& scene)
{
    irr::scene::IAnimatedMesh* mesh = scene.getMesh(TankWorkshop::getPowerUpModelPath());
    if (!mesh)
        return nullptr;
    irr::scene::IMesh* tangents =
        scene.getMeshManipulator()->createMeshWithTangents(mesh->getMesh(0), true, false, false, true);
    if (!tangents)
        return nullptr;
    irr::scene::IMeshSceneNode* node = scene.addMeshSceneNode(tangents, nullptr, -1);
    tangents->drop(); // the node holds it now
    if (!node)
        return nullptr;
    irr::video::IVideoDriver* driver = scene.getVideoDriver();
    irr::video::ITexture* texture = driver->getTexture(TankWorkshop::getPowerUpTexturePath());
    irr::video::ITexture* normalMap = driver->getTexture(TankWorkshop::getPowerUpNormalMapPath());
    for (irr::u32 i = 0; i < node->getMaterialCount(); ++i)
    {
        node->getMaterial(i).setTexture(0, texture);
        node->getMaterial(i).setTexture(1, normalMap);
    }
    node->setMaterialType(irr::video::EMT_NORMAL_MAP_SOLID);
    node->setMaterialFlag(irr::video::EMF_GOURAUD_SHADING, true);
    node->setMaterialFlag(irr::video::EMF_ANTI_ALIASING, true);
    node->setMaterialFlag(irr::video::EMF_ANISOTROPIC_FILTER, true);
    node->setMaterialFlag(irr::video::EMF_TRILINEAR_FILTER, true);
    if (node->getMaterialCount() > 0)
        node->getMaterial(0).Shininess = 10.f;
    return node;
}

// The sender's name: grey, or the top colour of its name tag for another player's tank.
irr::video::SColor senderColour(const Player& sender, const World& world)
{
    irr::video::SColor top(kNameGreyText);
    irr::video::SColor bottom(kNameGreyText);
    if (sender.getTank() && &sender != world.getLocalPlayer())
        if (const irr::scene::IBillboardTextSceneNode* tag = sender.getNameTag())
            tag->getColor(top, bottom);
    return top;
}

void addChatLine(std::unique_ptr<Line> line, const Player& sender, const std::string& text, const World& world,
                 UserInterface& ui)
{
    line->addText(widenText(sender.getName()), senderColour(sender, world));
    line->addText(irr::core::stringw(L": ") + widenText(text), irr::video::SColor(kWhiteText));
    ui.hud().getChatArea().addLine(std::move(line));
}
} // namespace

void NetworkController::onPacketNewPowerUp(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketNewPowerUp()");
    const NewPowerUp message = decodeNewPowerUp(packet);
    const PowerUp* powerUpTemplate =
        message.kind < PowerUp::KIND_COUNT ? TankWorkshop::getInstance()->getPowerUp(message.kind) : nullptr;
    if (!world || !powerUpTemplate)
        return;
    std::unique_ptr<PowerUp> crate = powerUpTemplate->clone();
    irr::scene::IMeshSceneNode* node = makeCrateNode(*world->getDevice()->getSceneManager());
    if (!node)
    {
        // Without a node nobody could see or reach it: the clone goes again.
        Logger::getInstance().logf(1, "Power-up %u: the crate model could not be loaded", message.powerUpId);
        return;
    }
    node->setPosition(message.position);
    node->setRotation(message.rotation);
    crate->setNode(node);
    crate->setId(static_cast<irr::s32>(message.powerUpId));
    world->addPowerUp(std::move(crate));
    ui().scenery().fixSceneBumpMaps();
    Logger::getInstance().logf(0, "New PowerUp: %u in world", message.kind);
}

void NetworkController::onPacketTankUsePowerUp(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTankUsePowerUp()");
    const UsePowerUp message = decodeUsePowerUp(packet);
    if (message.kind >= PowerUp::KIND_COUNT || !world)
        return;
    Player* player = world->getPlayer(static_cast<irr::s32>(message.playerId));
    Tank* tank = livingTank(player);
    if (!tank)
        return;

    const PowerUp* source = nullptr;
    PowerUp* crate = nullptr;
    if (message.fromCrate)
    {
        crate = world->getPowerUp(static_cast<irr::s32>(message.powerUpId));
        source = crate;
        if (sound)
            if (irr::scene::ISceneNode* platform = tank->getPlatform()->getNode())
                sound->playSound(TankWorkshop::getPowerUpPickupSoundPath().c_str(), platform->getAbsolutePosition(),
                                 kCrateSoundMaxDistance, kCrateSoundMinDistance);
    }
    else
    {
        source = TankWorkshop::getInstance()->getPowerUp(message.kind);
        player->setPowerUpTime(wallClockSeconds());
    }
    if (source)
        announcePowerUp(*player, applyPowerUp(*tank, source->getKind(), source->getValue()), *world, ui());
    if (crate)
        world->removePowerUp(crate);
    Logger::getInstance().logf(0, "[Player: %d] PowerUp: %u", player->getId(), message.kind);
}

void NetworkController::PacketDeletePowerUp(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "PacketDeletePowerUp()");
    PacketReader reader(packet);
    const uint32_t powerUpId = reader.readU32();
    if (!world)
        return;
    if (PowerUp* crate = world->getPowerUp(static_cast<irr::s32>(powerUpId)))
        world->removePowerUp(crate);
}

void NetworkController::onPacketChat(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketChat()");
    const ChatText message = decodeChatText(packet);
    const Player* sender = world ? world->getPlayer(static_cast<irr::s32>(message.playerId)) : nullptr;
    if (!sender)
        return;
    addChatLine(std::make_unique<Line>(kNoTimeLimit), *sender, message.text, *world, ui());
    Logger::getInstance().log(0, "Chat");
}

void NetworkController::onPacketTeamChat(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketTeamChat()");
    const ChatText message = decodeChatText(packet);
    const Player* sender = world ? world->getPlayer(static_cast<irr::s32>(message.playerId)) : nullptr;
    const Team* team = sender ? sender->getTeam() : nullptr;
    if (!team)
        return;
    auto line = std::make_unique<Line>(kNoTimeLimit);
    line->addText(L"[TEAM] ", team->getColor());
    addChatLine(std::move(line), *sender, message.text, *world, ui());
    Logger::getInstance().log(0, "Team Chat");
}

void NetworkController::onPacketServerMessage(const Packet& packet, const ConnectionPtr&)
{
    Logger::getInstance().log(0, "onPacketServerMessage()");
    const ChatText message = decodeChatText(packet);
    // The line is shown also for a player the World does not know, without a name.
    const Player* player = world ? world->getPlayer(static_cast<irr::s32>(message.playerId)) : nullptr;
    auto line = std::make_unique<Line>(kNoTimeLimit);
    line->addText(L"[Server] ", irr::video::SColor(kServerMagenta));
    line->addText(widenText(message.text), irr::video::SColor(kWhiteText));
    if (player)
        line->addText(irr::core::stringw(L" [") + widenText(player->getName()) + L"]",
                      irr::video::SColor(kServerMagenta));
    ui().hud().getChatArea().addLine(std::move(line));
    Logger::getInstance().log(0, "Server Message");
}

void NetworkController::onPacketPing(const Packet& packet, const ConnectionPtr&)
{
    // It arrives every few seconds: the detail log only. The echo went out already.
    Logger::getInstance().logDetail("onPacketPing()");
    PacketReader reader(packet);
    reader.skip(offsetof(PingMessage, ping) - kPacketHeaderSize);
    const uint32_t pingMs = reader.readU32();
    if (Player* local = world ? world->getLocalPlayer() : nullptr)
        local->setPing(static_cast<irr::s32>(std::min<uint32_t>(pingMs, std::numeric_limits<irr::s32>::max())));
}
