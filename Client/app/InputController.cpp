#include "app/InputController.h"

#include "app/Controller.h"
#include "core/IrrIni.h"
#include "core/SettingsSchema.h"
#include "ui/widgets/CGUIEditKey.h"

#include <IGUIElement.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IGUITable.h>

#include <optional>

namespace
{
using Action = void (IMenuController::*)();

struct ButtonRoute
{
    irr::s32 id;
    Action action;
};

// Buttons whose action takes no argument. Login (1019), the add-server window's close
// button (1012) and the camouflage buttons (1029..1037) are routed in routeButton.
const ButtonRoute kButtonRoutes[] = {
    {kGuiPlay, &IMenuController::play},
    {kGuiOptions, &IMenuController::showOptionsMenu},
    {kGuiInGameOptions, &IMenuController::showInGameOptionsMenu},
    {kGuiDisconnect, &IMenuController::disconnect},
    {kGuiSwitchTeam, &IMenuController::switchTeam},
    {kGuiConnectToServer, &IMenuController::connectToSelectedServer},
    {kGuiRefreshServerList, &IMenuController::refreshServerList},
    {kGuiShowAddServer, &IMenuController::showAddServerWindow},
    {kGuiDeleteServer, &IMenuController::deleteSelectedServer},
    {kGuiLogout, &IMenuController::logout},
    {kGuiAddServer, &IMenuController::addServer},
    {kGuiBackToStartMenu, &IMenuController::backToStartMenu},
    {kGuiRestoreDefaultOptions, &IMenuController::restoreDefaultOptions},
    {kGuiSaveOptions, &IMenuController::saveOptions},
    {kGuiBackToGame, &IMenuController::backToGame},
    {kGuiSaveInGameOptions, &IMenuController::saveInGameOptions},
    {kGuiCancelLoading, &IMenuController::cancelLoading},
    {kGuiRegister, &IMenuController::registerAccount},
    {kGuiShowLogin, &IMenuController::showLoginWindow},
    {kGuiShowRegister, &IMenuController::showRegisterWindow},
    {kGuiRandomTank, &IMenuController::randomTank},
    {kGuiNextPart, &IMenuController::nextPart},
    {kGuiPreviousPart, &IMenuController::previousPart},
    {kGuiNextCategory, &IMenuController::nextCategory},
    {kGuiPreviousCategory, &IMenuController::previousCategory},
    {kGuiCreateTank, &IMenuController::createTank},
    {kGuiCredits, &IMenuController::showCreditsMenu},
    {kGuiQuit, &IMenuController::quit},
};

struct KeyRoute
{
    irr::EKEY_CODE key;
    Action action;
};

const KeyRoute kWorkshopKeys[] = {
    {irr::KEY_LEFT, &IMenuController::previousPart}, {irr::KEY_RIGHT, &IMenuController::nextPart},
    {irr::KEY_UP, &IMenuController::nextCategory},   {irr::KEY_DOWN, &IMenuController::previousCategory},
    {irr::KEY_RETURN, &IMenuController::createTank},
};

// The setting of each binding, in Binding order; the projectile camera has a fixed key.
const std::optional<Setting> kBindingKeys[InputController::kBindingCount] = {
    Setting::kMoveForward,    Setting::kMoveBackward, Setting::kMoveLeft,   Setting::kMoveRight,
    Setting::kBrake,          Setting::kUseKit,       Setting::kReload,     Setting::kShootPrimary,
    Setting::kShootSecondary, Setting::kChangeCamera, Setting::kChangeTank, std::nullopt,
    Setting::kScreenshot,     Setting::kTextAreaSize, Setting::kDamageBox,  Setting::kChat,
    Setting::kTeamChat,       Setting::kStats,        Setting::kToggleHud};

// Whether a release lands on the table's rows: not on its header (the engine's header row is
// as high as a row, the skin font's height plus 2 pixels above and below) nor outside it.
bool overTableRows(const irr::gui::IGUITable& table, irr::gui::IGUIEnvironment& gui, const irr::SEvent& release)
{
    const irr::core::vector2di point(release.MouseInput.X, release.MouseInput.Y);
    const irr::core::recti& area = table.getAbsolutePosition();
    irr::gui::IGUIFont* font = gui.getSkin() ? gui.getSkin()->getFont() : nullptr;
    const irr::s32 headerHeight = font ? static_cast<irr::s32>(font->getDimension(L"A").Height) + 4 : 0;
    return area.isPointInside(point) && point.Y >= area.UpperLeftCorner.Y + headerHeight;
}
} // namespace

InputController::InputController()
{
    keyStates.fill(kUp);
}

bool InputController::OnEvent(const irr::SEvent& event)
{
    switch (event.EventType)
    {
    case irr::EET_KEY_INPUT_EVENT:
        onKey(event.KeyInput);
        break;
    case irr::EET_MOUSE_INPUT_EVENT:
        onMouse(event);
        break;
    case irr::EET_GUI_EVENT:
        onGui(event.GUIEvent);
        break;
    default:
        break;
    }
    return false;
}

void InputController::onKey(const irr::SEvent::SKeyInput& key)
{
    const size_t code = static_cast<size_t>(key.Key);
    if (code >= kKeyCount)
        return;
    if (isTakenByKeyBox(key))
        return;
    KeyState& state = keyStates[code];
    if (key.PressedDown)
    {
        if (isDown(state))
        {
            state = kHeld; // the keyboard's repeat
            return;
        }
        state = kPressed;
        keysPressedInFrame[code] = true;
        return;
    }
    if (state == kUp)
        return;
    state = kReleased;
    if (targets.currentMenuId() == kMenuTankWorkshop)
        workshopKey(key.Key);
}

// The workshop's keys act when they go up, as its buttons act when clicked: in the order
// the player gave them. Read at the next frame instead, a Return refused over the budget
// would be judged after a click that came later between the same two frames (a cheaper
// part), and assemble the tank before the clicks after it.
void InputController::workshopKey(irr::EKEY_CODE key)
{
    IMenuController* menu = targets.menus();
    if (!menu)
        return;
    for (const KeyRoute& route : kWorkshopKeys)
    {
        if (route.key == key)
        {
            (menu->*route.action)();
            return;
        }
    }
}

bool InputController::isTakenByKeyBox(const irr::SEvent::SKeyInput& key)
{
    const size_t code = static_cast<size_t>(key.Key);
    irr::gui::IGUIEnvironment* gui = targets.userInterface->gui();
    const auto* box = gui ? dynamic_cast<const irr::gui::CGUIEditKey*>(gui->getFocus()) : nullptr;
    if (box && box->isCapturing())
    {
        // The input sees the key before the GUI does: the box is about to take it.
        keysTakenByKeyBox[code] = key.PressedDown;
        keyStates[code] = kUp;
        keysPressedInFrame[code] = false;
        return true;
    }
    if (!keysTakenByKeyBox[code])
        return false;
    if (!key.PressedDown)
        keysTakenByKeyBox[code] = false;
    return true;
}

void InputController::onMouse(const irr::SEvent& event)
{
    switch (event.MouseInput.Event)
    {
    case irr::EMIE_LMOUSE_PRESSED_DOWN:
        pressButton(kLeftButton);
        break;
    case irr::EMIE_RMOUSE_PRESSED_DOWN:
        pressButton(kRightButton);
        break;
    case irr::EMIE_MMOUSE_PRESSED_DOWN:
        pressButton(kMiddleButton);
        break;
    case irr::EMIE_RMOUSE_LEFT_UP:
        buttons[kRightButton] = kReleased;
        break;
    case irr::EMIE_MMOUSE_LEFT_UP:
        buttons[kMiddleButton] = kReleased;
        break;
    case irr::EMIE_LMOUSE_LEFT_UP:
        buttons[kLeftButton] = kReleased;
        serverListDoubleClick(event);
        break;
    case irr::EMIE_MOUSE_WHEEL:
        wheel += event.MouseInput.Wheel;
        break;
    default:
        break;
    }
}

void InputController::pressButton(MouseButton button)
{
    buttons[button] = kPressed;
    buttonsPressedInFrame[button] = true;
}

void InputController::onGui(const irr::SEvent::SGUIEvent& gui)
{
    if (gui.EventType == irr::gui::EGET_BUTTON_CLICKED && gui.Caller)
        routeButton(gui.Caller->getID());
}

void InputController::routeButton(irr::s32 id)
{
    if (id == kGuiCloseAddServer)
    {
        targets.userInterface->addServerWindow().hide();
        return;
    }
    IMenuController* menu = targets.menus();
    if (!menu)
        return;
    if (id == kGuiLogin)
    {
        menu->login(true);
        return;
    }
    if (id >= kGuiCamouflageFirst && id <= kGuiCamouflageLast)
    {
        menu->selectCamouflage(id - kGuiCamouflageFirst);
        return;
    }
    for (const ButtonRoute& route : kButtonRoutes)
    {
        if (route.id == id)
        {
            (menu->*route.action)();
            return;
        }
    }
}

// A second click on the row that is already selected connects to that server; the first
// click only selects it. This sees the release before the table does: cleared, the
// selection shows after a replay of the release whether the click chose that row again. A
// release on the header is left to the table alone: replayed, it would sort twice, and the
// selection, cleared, would not follow its row.
void InputController::serverListDoubleClick(const irr::SEvent& release)
{
    const UserInterface& ui = *targets.userInterface;
    irr::gui::IGUITable* table = ui.serverListWindow().getTable();
    if (!table || !ui.gui() || ui.menu().getCurrentMenuId() != kMenuStart || !ui.gui()->hasFocus(table))
        return;
    const irr::s32 selected = table->getSelected();
    if (selected < 0 || !overTableRows(*table, *ui.gui(), release))
        return;
    table->setSelected(-1);
    irr::SEvent copy = release;
    table->OnEvent(copy);
    if (table->getSelected() < 0)
    {
        table->setSelected(selected); // the release chose no row (the scroll bar)
        return;
    }
    IMenuController* menu = targets.menus();
    if (menu && table->getSelected() == selected)
        menu->connectToSelectedServer();
}

bool InputController::isKeyDown(irr::s32 keyCode) const
{
    return isDown(getKeyState(keyCode));
}

bool InputController::wasPressed(irr::s32 keyCode) const
{
    if (keyCode < 0 || static_cast<size_t>(keyCode) >= kKeyCount)
        return false;
    return keysPressedInFrame[static_cast<size_t>(keyCode)] || getKeyState(keyCode) == kPressed;
}

InputController::KeyState InputController::getKeyState(irr::s32 keyCode) const
{
    if (keyCode < 0 || static_cast<size_t>(keyCode) >= kKeyCount)
        return kUp;
    return keyStates[static_cast<size_t>(keyCode)];
}

void InputController::update(irr::f32 deltaMs, World& world)
{
    game.update(deltaMs, world);
    endFrame();
}

void InputController::endFrame()
{
    // A key stays "pressed" until the keyboard repeats it or lets it go.
    for (KeyState& state : keyStates)
        if (state == kReleased)
            state = kUp;
    for (KeyState& button : buttons)
    {
        if (button == kPressed)
            button = kHeld;
        else if (button == kReleased)
            button = kUp;
    }
    keysPressedInFrame.fill(false);
    buttonsPressedInFrame.fill(false);
    wheel = 0.0f;
}

void InputController::loadKeyBindings(irr::io::IrrIni* settings)
{
    for (size_t i = 0; i < kBindingCount; ++i)
    {
        const irr::s32 code = (settings && kBindingKeys[i]) ? getValueAsKeyCode(*settings, *kBindingKeys[i]) : 0;
        // A code no key event can carry would bind nothing anyway: keep it at 0.
        bindings[i] = (code > 0 && code < static_cast<irr::s32>(kKeyCount)) ? code : 0;
    }
    bindings[kProjectileCamera] = kProjectileCameraKey;
    mouseYSign = 1.0f;
    if (settings && getValueAsBool(*settings, Setting::kInvertMouse))
        mouseYSign *= -1.0f;
}
