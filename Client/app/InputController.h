#pragma once

#include "ui/UserInterface.h"

#include <IEventReceiver.h>
#include <irrTypes.h>

#include <array>

namespace irr
{
namespace io
{
class IrrIni;
}
} // namespace irr

class Controller;
class SoundController;

// The engine device's event receiver. It keeps a state per key and mouse button that the
// game input reads during the frame and ages at its end, sums the mouse wheel, holds the
// key bindings of the settings and routes the menus' button clicks to the menu actions.
//
// Main thread only: the engine delivers events from its device run, between frames.
class InputController : public irr::IEventReceiver
{
public:
    // State of a key or mouse button.
    enum KeyState : irr::s32
    {
        kPressed = 0,  // went down since it was last up
        kHeld = 1,     // the keyboard repeated it, or a button stayed down a frame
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

    static constexpr size_t kKeyCount = 256; // the engine's key codes stop at 0xFF
    static constexpr irr::s32 kProjectileCameraKey = 80; // P, not configurable

    InputController();
    ~InputController() override = default;
    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;

    void setController(Controller* value) { controller = value; }
    void setSoundController(SoundController* value) { soundController = value; }
    // The View's live user interface, asked at every use.
    void setUserInterface(UserInterface& value) { userInterface = &value; }

    // Always false: the GUI and the camera see every event too.
    bool OnEvent(const irr::SEvent& event) override;

    bool isKeyDown(irr::s32 keyCode) const;
    KeyState getKeyState(irr::s32 keyCode) const;
    KeyState getMouseLeft() const { return mouseLeft; }
    KeyState getMouseRight() const { return mouseRight; }
    KeyState getMouseMiddle() const { return mouseMiddle; }
    // Wheel steps received this frame.
    irr::f32 getWheel() const { return wheel; }
    irr::s32 getBinding(Binding binding) const { return bindings[binding]; }
    irr::f32 getMouseYSign() const { return mouseYSign; }

    // Ages the states: once at the end of every input frame.
    void endFrame();
    // Reads the "controls" section; a missing or unknown name binds nothing (code 0).
    void loadKeyBindings(irr::io::IrrIni* settings);

private:
    void onKey(const irr::SEvent::SKeyInput& key);
    void onMouse(const irr::SEvent& event);
    void onGui(const irr::SEvent::SGUIEvent& gui);
    void routeButton(irr::s32 id);
    void serverListDoubleClick(const irr::SEvent& release);

    std::array<KeyState, kKeyCount> keyStates;
    Controller* controller = nullptr;
    SoundController* soundController = nullptr;
    UserInterface* userInterface = &UserInterface::none();
    KeyState mouseLeft = kUp;
    KeyState mouseRight = kUp;
    KeyState mouseMiddle = kUp;
    irr::f32 wheel = 0.0f;
    std::array<irr::s32, kBindingCount> bindings{};
    irr::f32 mouseYSign = 1.0f;
};
