#pragma once

#include "app/GameInput.h"
#include "app/InputTargets.h"
#include "ui/UserInterface.h"

#include <IEventReceiver.h>
#include <irrTypes.h>

#include <array>

namespace irr
{
namespace gui
{
class ICursorControl;
}
namespace io
{
class IrrIni;
}
} // namespace irr

class Controller;
class SoundController;
class World;

// The engine device's event receiver. It keeps a state per key and mouse button that the
// game input reads during the frame and ages at its end, sums the mouse wheel, holds the
// key bindings of the settings and routes the menus' button clicks and the workshop's keys
// to the menu actions as they come.
//
// Once per frame of the active window, update has its GameInput turn those states into
// the player's actions (menus, chat, HUD and cameras; its TankInput: the local tank), then
// ages them.
//
// Main thread only: the engine delivers events from its device run, between frames.
class InputController : public irr::IEventReceiver
{
public:
    // State of a key or mouse button.
    enum KeyState : irr::s32
    {
        kPressed = 0, // went down since it was last up
        kHeld = 1, // the keyboard repeated it, or a button stayed down a frame
        kReleased = 2, // went up this frame
        kUp = 3
    };

    // The bindings in the order the game input uses them.
    enum Binding
    {
        kMoveForward,
        kMoveBackward,
        kMoveLeft,
        kMoveRight,
        kBrake,
        kUseKit,
        kReload,
        kShootPrimary,
        kShootSecondary,
        kChangeCamera,
        kChangeTank,
        kProjectileCamera,
        kScreenshot,
        kTextAreaSize,
        kDamageBox,
        kChat,
        kTeamChat,
        kStats,
        kToggleHud,
        kBindingCount
    };

    enum MouseButton
    {
        kLeftButton,
        kRightButton,
        kMiddleButton,
        kButtonCount
    };

    static constexpr size_t kKeyCount = 256; // the engine's key codes stop at 0xFF
    static constexpr irr::s32 kProjectileCameraKey = 80; // P, not configurable

    InputController();
    ~InputController() override = default;
    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;

    void setController(Controller* value) { targets.controller = value; }
    void setSoundController(SoundController* value) { targets.soundController = value; }
    // The View's live user interface, asked at every use.
    void setUserInterface(UserInterface& value) { targets.userInterface = &value; }
    // The mouse cursor the aim reads and puts back in the middle of the window.
    void setCursorControl(irr::gui::ICursorControl* value) { targets.cursor = value; }

    // One frame of game input, only while the window is active; ends with endFrame.
    void update(irr::f32 deltaMs, World& world);

    // Always false: the GUI and the camera see every event too.
    bool OnEvent(const irr::SEvent& event) override;

    bool isKeyDown(irr::s32 keyCode) const;
    KeyState getKeyState(irr::s32 keyCode) const;
    KeyState getMouseLeft() const { return buttons[kLeftButton]; }
    KeyState getMouseRight() const { return buttons[kRightButton]; }
    KeyState getMouseMiddle() const { return buttons[kMiddleButton]; }
    // Went down since the last frame, even when it came up again before this one: at a low
    // frame rate a quick tap or click falls between two frames and must still act once.
    bool wasPressed(irr::s32 keyCode) const;
    bool wasPressed(MouseButton button) const { return buttonsPressedInFrame[button]; }
    // Down in this frame: held, or clicked since the last frame (a quick click fires once).
    bool isDownInFrame(MouseButton button) const { return isDown(buttons[button]) || wasPressed(button); }
    // Wheel steps received this frame.
    irr::f32 getWheel() const { return wheel; }
    irr::s32 getBinding(Binding binding) const { return bindings[binding]; }
    irr::f32 getMouseYSign() const { return mouseYSign; }
    // Pressed or held.
    static bool isDown(KeyState state) { return state == kPressed || state == kHeld; }
    bool isReleased(irr::s32 keyCode) const { return getKeyState(keyCode) == kReleased; }
    bool isBindingDown(Binding binding) const { return isKeyDown(bindings[binding]); }
    bool isBindingReleased(Binding binding) const { return isReleased(bindings[binding]); }

    // Ages the states: once at the end of every input frame.
    void endFrame();
    // Reads the "controls" section; a missing or unknown name binds nothing (code 0).
    void loadKeyBindings(irr::io::IrrIni* settings);

private:
    void onKey(const irr::SEvent::SKeyInput& key);
    bool isTakenByKeyBox(const irr::SEvent::SKeyInput& key);
    void workshopKey(irr::EKEY_CODE key);
    void onMouse(const irr::SEvent& event);
    void pressButton(MouseButton button);
    void onGui(const irr::SEvent::SGUIEvent& gui);
    void routeButton(irr::s32 id);
    void serverListDoubleClick(const irr::SEvent& release);

    std::array<KeyState, kKeyCount> keyStates;
    // Keys a key box took while capturing: their presses and release are not the game's
    // (binding Escape must not also close the menu, binding F10 must not take a picture).
    std::array<bool, kKeyCount> keysTakenByKeyBox{};
    // Keys that went down since the last frame: the state alone loses a press whose
    // release came before the frame.
    std::array<bool, kKeyCount> keysPressedInFrame{};
    std::array<KeyState, kButtonCount> buttons{kUp, kUp, kUp};
    std::array<bool, kButtonCount> buttonsPressedInFrame{};
    irr::f32 wheel = 0.0f;
    std::array<irr::s32, kBindingCount> bindings{};
    irr::f32 mouseYSign = 1.0f;
    InputTargets targets;
    // Reads the states through the public queries and acts on the targets: declared last,
    // so that both exist before it.
    GameInput game{*this, targets};
};
