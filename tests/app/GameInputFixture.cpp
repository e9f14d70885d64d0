/*
 * Builds the game input fixture: SetUp wires a Controller, the ViewFixture's World and View, the
 * InputController, a sound controller and a fake cursor through one ObjectGraph. It then gives the
 * network controller a RecordingConnection as its game link and makes the local player active with
 * the HUD shown. Tests feed synthetic Irrlicht events, call frame() for one input update, and read
 * what went out through sent(), which parses the connection's recorded packets on every call.
 */
#include "GameInputFixture.h"

#include "app/ObjectGraph.h"
#include "core/ScopedSettings.h"
#include "network/NetworkController.h"
#include "network/Networking.h"
#include "world/Tank.h"
#include "world/WallClock.h"

uint32_t SentMessage::u32At(size_t offset) const
{
    // memcpy reads four bytes in host order from any offset, so unaligned fields need no cast;
    // offset + 4 must stay within bytes.
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

float SentMessage::f32At(size_t offset) const
{
    float value = 0.0f;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

irr::core::vector3df SentMessage::vectorAt(size_t offset) const
{
    // Three consecutive floats: x at offset, y at offset + 4, z at offset + 8.
    return {f32At(offset), f32At(offset + 4), f32At(offset + 8)};
}

void GameInputFixture::SetUp()
{
    ViewFixture::SetUp();
    // Reset before the Controller is built, so the link below takes its IO service pool from a
    // fresh instance.
    Networking::reset();
    controller = std::make_unique<Controller>();
    controller->setMenuController(std::make_unique<RecordingMenuController>(journal));
    sound = std::make_unique<SoundController>(nullptr);

    ObjectGraph graph;
    graph.controller = controller.get();
    graph.world = world.get();
    graph.view = view.get();
    graph.input = &input;
    graph.sound = sound.get();
    graph.wire();
    {
        ScopedSettings settings;
        input.loadKeyBindings(settings.get());
        sound->loadAudioSettings(settings.get()); // OpenAL's null backend in tests
    }
    input.setCursorControl(&cursor);

    link.reset(new RecordingConnection(Networking::getInstance()->getIOServicePool()));
    controller->getNetworkController()->adoptLink(link, NetworkController::LinkKind::Game);
    Player& local = *world->getLocalPlayer();
    local.setId(kLocalId);
    local.setName("Me");
    world->addLocalPlayer();
    world->setActive(true);
    view->getMenu()->hideMenu(); // playing: no menu over the match
    view->getHud()->show();
}

void GameInputFixture::TearDown()
{
    // The controller goes before the link and the ViewFixture's World and View it was wired to;
    // Networking, whose pool the link was built on, is destroyed last.
    controller.reset();
    link.reset();
    sound.reset();
    ViewFixture::TearDown();
    Networking::destroyInstance();
}

Tank& GameInputFixture::giveTank(irr::u32 secondary, irr::u32 kit)
{
    TankPartIndices parts = indices(0, 0, 0, secondary);
    parts.kit = kit;
    Player& local = *world->getLocalPlayer();
    local.setTank(buildTank(parts));
    // Set long ago: the first seconds after a tank is set ignore its controls.
    local.setTankSetTime(wallClockSeconds() - 10);
    return tank();
}

Tank& GameInputFixture::tank()
{
    return *world->getLocalPlayer()->getTank();
}

// The link goes as a lost link goes, before its closed notice has run: the World still
// holds the match.
void GameInputFixture::dropLink()
{
    link->close(false, Connection::kClosedOnError);
}

void GameInputFixture::killsSinceLastPowerUp(irr::u32 kills)
{
    Player& local = *world->getLocalPlayer();
    // Power-up time 100 s back and every kill 50 s back, so each kill falls after the last
    // power-up: kills = 3 leaves three.
    local.setPowerUpTime(wallClockSeconds() - 100);
    for (irr::u32 i = 0; i < kills; ++i)
        local.getStats()->addKill(wallClockSeconds() - 50);
}

void GameInputFixture::frame(float ms)
{
    input.update(ms, *world);
}

void GameInputFixture::keyDown(irr::s32 key)
{
    // Zero-initialised, so the character and modifiers stay unset; tests pass codes such as 'W' or
    // '5', which match Irrlicht's key codes for letters and digits.
    irr::SEvent event{};
    event.EventType = irr::EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = static_cast<irr::EKEY_CODE>(key);
    event.KeyInput.PressedDown = true;
    input.OnEvent(event);
}

void GameInputFixture::keyUp(irr::s32 key)
{
    irr::SEvent event{};
    event.EventType = irr::EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = static_cast<irr::EKEY_CODE>(key);
    event.KeyInput.PressedDown = false;
    input.OnEvent(event);
}

void GameInputFixture::tap(irr::s32 key)
{
    keyDown(key);
    keyUp(key);
}

void GameInputFixture::mouse(irr::EMOUSE_INPUT_EVENT kind)
{
    irr::SEvent event{};
    event.EventType = irr::EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = kind;
    input.OnEvent(event);
}

std::vector<SentMessage> GameInputFixture::sent() const
{
    std::vector<SentMessage> messages;
    for (const std::vector<uint8_t>& bytes : link->sent)
    {
        uint16_t type = 0;
        // The type is the 16-bit value at bytes 2 and 3; the whole packet is kept beside it.
        std::memcpy(&type, bytes.data() + 2, sizeof(type));
        messages.push_back({type, bytes});
    }
    return messages;
}

std::vector<SentMessage> GameInputFixture::sent(uint16_t type) const
{
    std::vector<SentMessage> messages;
    // Filters a fresh parse of every recorded packet, keeping send order.
    for (const SentMessage& message : sent())
        if (message.type == type)
            messages.push_back(message);
    return messages;
}

std::vector<uint16_t> GameInputFixture::sentTypes() const
{
    std::vector<uint16_t> types;
    for (const SentMessage& message : sent())
        types.push_back(message.type);
    return types;
}
