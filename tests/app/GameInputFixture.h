#pragma once

#include "../view/ViewFixture.h"
#include "support/RecordingUserInterface.h"

#include "app/Controller.h"
#include "app/InputController.h"
#include "app/SoundController.h"
#include "network/Connection.h"
#include "ui/hud/HUD.h"
#include "ui/menus/Menu.h"

#include <ICursorControl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A game link that keeps every message it is given instead of writing it.
class RecordingConnection : public Connection
{
public:
    explicit RecordingConnection(IOServicePool& pool) : Connection(pool) {}
    void sendBytes(const void* packet, size_t available) override
    {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        sent.emplace_back(bytes, bytes + available);
    }

    std::vector<std::vector<uint8_t>> sent;
};

// The mouse cursor, where the test puts it; the game input's re-centring is counted.
class FakeCursor : public irr::gui::ICursorControl
{
public:
    void setVisible(bool) override {}
    bool isVisible() const override { return true; }
    void setPosition(const irr::core::position2d<irr::f32>& pos) override { setPosition(pos.X, pos.Y); }
    void setPosition(irr::f32 x, irr::f32 y) override
    {
        relative = irr::core::position2d<irr::f32>(x, y);
        if (x == 0.5f && y == 0.5f)
            ++centred;
    }
    void setPosition(const irr::core::position2d<irr::s32>&) override {}
    void setPosition(irr::s32, irr::s32) override {}
    const irr::core::position2d<irr::s32>& getPosition() override { return pixels; }
    irr::core::position2d<irr::f32> getRelativePosition() override { return relative; }
    void setReferenceRect(irr::core::rect<irr::s32>*) override {}

    irr::core::position2d<irr::f32> relative{0.5f, 0.5f};
    irr::core::position2d<irr::s32> pixels{640, 360};
    int centred = 0;
};

// One message as it would have gone out: its type and bytes.
struct SentMessage
{
    uint16_t type;
    std::vector<uint8_t> bytes;

    uint32_t u32At(size_t offset) const;
    float f32At(size_t offset) const;
    irr::core::vector3df vectorAt(size_t offset) const;
};

// The game input as the program runs it, on the null device: the real View with its HUD and
// menus, the World with the local player (id 7, listed, the World active) and a catalogue
// tank set long ago, a Controller whose network controller has a recording game link (the
// player's own note of its link stays empty: the input asks the network), recording menu
// actions, a silent sound controller, the
// default key bindings and a fake cursor. Frames are 20 ms unless given.
// Public, so that the cases of a table can reach it.
class GameInputFixture : public ViewFixture
{
public:
    static constexpr irr::s32 kLocalId = 7;
    using ViewFixture::addPlayerWithTank;
    using ViewFixture::attachedAnimators;
    using ViewFixture::indices;
    using ViewFixture::settingsPath;
    using ViewFixture::smgr;
    using ViewFixture::view;
    using ViewFixture::world;

    void SetUp() override;
    void TearDown() override;

    // The local tank from the catalogue (secondary 3: none; kit 0: none).
    Tank& giveTank(irr::u32 secondary = 0, irr::u32 kit = 0);
    Tank& tank();
    void dropLink();
    // The local player's kills since its last power-up request, all long ago.
    void killsSinceLastPowerUp(irr::u32 kills);

    void frame(float ms = 20.0f);
    void keyDown(irr::s32 key);
    void keyUp(irr::s32 key);
    // Down and up before the next frame: released in it.
    void tap(irr::s32 key);
    void tapBinding(InputController::Binding binding) { tap(input.getBinding(binding)); }
    void mouse(irr::EMOUSE_INPUT_EVENT event);

    std::vector<SentMessage> sent() const;
    std::vector<SentMessage> sent(uint16_t type) const;
    std::vector<uint16_t> sentTypes() const;
    void clearSent() { link->sent.clear(); }
    HUD& hud() { return *view->getHud(); }
    irr::u32 menuId() { return view->getMenu()->getCurrentMenuId(); }

    Journal journal;
    std::unique_ptr<Controller> controller;
    InputController input;
    std::unique_ptr<SoundController> sound;
    boost::shared_ptr<RecordingConnection> link;
    FakeCursor cursor;
};
