#pragma once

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
class HUD;
class NetworkController;
struct PartInfo;
class Player;
class SoundController;
class Tank;
class View;
class World;

// The engine device's event receiver. It keeps a state per key and mouse button that the
// game input reads during the frame and ages at its end, sums the mouse wheel, holds the
// key bindings of the settings and routes the menus' button clicks to the menu actions.
//
// Once per frame of the active window, update turns those states into the player's
// actions (GameInput.cpp: menus, chat, HUD and cameras; TankInput.cpp: the local tank).
// What the game server decides goes out as requests on the local player's link, and only
// while it has one; what is local (menus, camera, the secondary's counters) happens anyway.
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

    static constexpr size_t kKeyCount = 256; // the engine's key codes stop at 0xFF
    static constexpr irr::s32 kProjectileCameraKey = 80; // P, not configurable
    // The aim request goes out at most once per this much frame time of moving cursor.
    static constexpr irr::f32 kAimIntervalMs = 16.0f;
    // Kills since the last request that buy a power-up.
    static constexpr irr::u32 kPowerUpKills = 3;

    InputController();
    ~InputController() override = default;
    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;

    void setController(Controller* value) { controller = value; }
    void setSoundController(SoundController* value) { soundController = value; }
    // The View's live user interface, asked at every use.
    void setUserInterface(UserInterface& value) { userInterface = &value; }
    // The View itself, for its HUD, menus and cameras; none leaves the game input to the tank.
    void setView(View* value) { view = value; }
    // The mouse cursor the aim reads and puts back in the middle of the window.
    void setCursorControl(irr::gui::ICursorControl* value) { cursor = value; }

    // One frame of game input, only while the window is active; ends with endFrame.
    void update(irr::f32 deltaMs, World& world);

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
    // What one update works on.
    struct Frame
    {
        World& world;
        Player& player; // the local player
        HUD* hud; // none before the View is initialised
        irr::f32 deltaMs;
        Tank* tank() const;
    };

    // GameInput.cpp
    bool released(irr::s32 keyCode) const { return getKeyState(keyCode) == kReleased; }
    bool bindingReleased(Binding binding) const { return released(bindings[binding]); }
    bool bindingDown(Binding binding) const { return isKeyDown(bindings[binding]); }
    irr::u32 currentMenuId() const;
    void escape(const Frame& frame);
    void escapeToInGameMenu(const Frame& frame);
    void leaveMenuForGame(const Frame& frame);
    void closeWorkshop(const Frame& frame, irr::u32 fadeMs);
    void restoreSoundVolume();
    void workshopKeys(const Frame& frame);
    void sendAssembledTank(const Frame& frame);
    void spectatorButtons();
    void sendChat(const Frame& frame);
    void inputKeys(const Frame& frame);
    void changeTank(const Frame& frame);
    void chatKeys(const Frame& frame);
    void openChat(const Frame& frame, irr::s32 mode);
    void centreCursor();
    NetworkController* network() const;
    // TankInput.cpp
    void tankInput(const Frame& frame);
    void drive(const Frame& frame, Tank& tank);
    void reloadBrakeKitPowerUp(const Frame& frame, Tank& tank);
    void useKit(const Frame& frame, Tank& tank);
    void switchNightVision(const PartInfo* kitEntry);
    void requestPowerUp(const Frame& frame, const Tank& tank);
    void firePrimary(const Frame& frame, Tank& tank);
    void fireSecondary(const Frame& frame, Tank& tank);
    void aim(const Frame& frame, Tank& tank);

    void onKey(const irr::SEvent::SKeyInput& key);
    bool isTakenByKeyBox(const irr::SEvent::SKeyInput& key);
    void onMouse(const irr::SEvent& event);
    void onGui(const irr::SEvent::SGUIEvent& gui);
    void routeButton(irr::s32 id);
    void serverListDoubleClick(const irr::SEvent& release);

    std::array<KeyState, kKeyCount> keyStates;
    // Keys a key box took while capturing: their presses and release are not the game's
    // (binding Escape must not also close the menu, binding F10 must not take a picture).
    std::array<bool, kKeyCount> keysTakenByKeyBox{};
    Controller* controller = nullptr;
    SoundController* soundController = nullptr;
    UserInterface* userInterface = &UserInterface::none();
    KeyState mouseLeft = kUp;
    KeyState mouseRight = kUp;
    KeyState mouseMiddle = kUp;
    irr::f32 wheel = 0.0f;
    std::array<irr::s32, kBindingCount> bindings{};
    irr::f32 mouseYSign = 1.0f;
    View* view = nullptr;
    irr::gui::ICursorControl* cursor = nullptr;
    // Frame time of moving cursor since the last aim request.
    irr::f32 aimAccumulator = 0.0f;
};
