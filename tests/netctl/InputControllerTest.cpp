/*
 * Tests the input controller, which turns engine events into per-frame state and menu actions. Key
 * and mouse-button events between frames move each entry through pressed, held, released and up,
 * and endFrame advances those states and clears the summed wheel steps. Settings from the controls
 * section set the bindings. GUI button clicks are routed by element id to menu actions, and the
 * workshop's Return key and the server list's second click on a row act on the spot. Each fixture
 * wires controller, input and a recording user interface through ObjectGraph, so every menu action
 * shows up as a line in ui.journal.
 */
#include "support/RecordingUserInterface.h"

#include "app/Controller.h"
#include "app/InputController.h"
#include "app/ObjectGraph.h"
#include "core/CIrrIniStub.h"
#include "support/NullDeviceFixture.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
irr::SEvent keyEvent(irr::EKEY_CODE key, bool down)
{
    // Value-initialising zeroes the fields this helper does not set, such as Char, Shift and
    // Control.
    irr::SEvent event{};
    event.EventType = irr::EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = key;
    event.KeyInput.PressedDown = down;
    return event;
}

irr::SEvent mouseEvent(irr::EMOUSE_INPUT_EVENT kind, irr::s32 x = 0, irr::s32 y = 0, irr::f32 wheel = 0)
{
    irr::SEvent event{};
    event.EventType = irr::EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = kind;
    event.MouseInput.X = x;
    event.MouseInput.Y = y;
    event.MouseInput.Wheel = wheel;
    return event;
}
} // namespace

class InputControllerTest : public ::testing::Test
{
protected:
    InputControllerTest()
    {
        // The recording menu controller writes each menu action it receives into ui.journal, which
        // the tests compare against.
        auto menu = std::make_unique<RecordingMenuController>(ui.journal);
        controller.setMenuController(std::move(menu));
        ObjectGraph graph;
        graph.controller = &controller;
        graph.input = &input;
        graph.userInterface = &ui.seam();
        // The graph is a local; the tests rely on wire() having linked controller, input and user
        // interface to each other before it goes out of scope.
        graph.wire();
    }

    InputController::KeyState key(irr::EKEY_CODE code) const { return input.getKeyState(code); }

    RecordingUserInterface ui;
    Controller controller;
    InputController input;
};

// Events between two frames, then the state seen during the next frame and after its end.
struct KeyCase
{
    const char* name;
    // Events are applied in order to the W key before the frame ends.
    std::vector<bool> events; // true: down, false: up
    InputController::KeyState duringFrame;
    InputController::KeyState afterFrame;
};

class KeyStateTest : public InputControllerTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyStateTest, EventsThenOneFrame)
{
    // OnEvent returns false for every key event, so the GUI still receives it.
    for (bool down : GetParam().events)
        EXPECT_FALSE(input.OnEvent(keyEvent(irr::KEY_KEY_W, down))) << "events always go on to the GUI";
    EXPECT_EQ(key(irr::KEY_KEY_W), GetParam().duringFrame);
    input.endFrame();
    EXPECT_EQ(key(irr::KEY_KEY_W), GetParam().afterFrame);
}

// A press and a release in the same gap read as released for that frame, then up after endFrame. A
// lone up on an untouched key leaves it up.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyStateTest,
    ::testing::Values(
        KeyCase{"UntouchedIsUp", {}, InputController::kUp, InputController::kUp},
        KeyCase{"PressedWithoutRepeatStaysPressed", {true}, InputController::kPressed, InputController::kPressed},
        KeyCase{"RepeatMakesItHeld", {true, true}, InputController::kHeld, InputController::kHeld},
        KeyCase{"PressAndReleaseBetweenFramesIsReleasedOnce",
                {true, false},
                InputController::kReleased,
                InputController::kUp},
        KeyCase{"AnUpWithoutDownChangesNothing", {false}, InputController::kUp, InputController::kUp},
        KeyCase{"PressedAgainAfterReleaseIsPressed",
                {true, false, true},
                InputController::kPressed,
                InputController::kPressed}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(InputControllerTest, APressedKeyIsDownAndKeyCodesOutsideTheTableAreUp)
{
    input.OnEvent(keyEvent(irr::KEY_SPACE, true));
    EXPECT_TRUE(input.isKeyDown(irr::KEY_SPACE));
    // A repeated down keeps the key down.
    input.OnEvent(keyEvent(irr::KEY_SPACE, true));
    EXPECT_TRUE(input.isKeyDown(irr::KEY_SPACE));
    // Only codes 0 to 255 have entries; codes outside that range read as up.
    EXPECT_FALSE(input.isKeyDown(-1));
    EXPECT_FALSE(input.isKeyDown(256));
    input.OnEvent(keyEvent(irr::KEY_NONE, true)); // 0xFF still has its entry
    EXPECT_TRUE(input.isKeyDown(irr::KEY_NONE));
}

TEST_F(InputControllerTest, AMouseButtonIsPressedForOneFrameThenHeldAndReleasedForOneFrame)
{
    // Mouse buttons differ from keys: a press reads as held after one endFrame, without needing a
    // repeat.
    input.OnEvent(mouseEvent(irr::EMIE_RMOUSE_PRESSED_DOWN));
    EXPECT_EQ(input.getMouseRight(), InputController::kPressed);
    input.endFrame();
    EXPECT_EQ(input.getMouseRight(), InputController::kHeld);
    input.OnEvent(mouseEvent(irr::EMIE_RMOUSE_LEFT_UP));
    EXPECT_EQ(input.getMouseRight(), InputController::kReleased);
    input.endFrame();
    EXPECT_EQ(input.getMouseRight(), InputController::kUp);

    input.OnEvent(mouseEvent(irr::EMIE_MMOUSE_PRESSED_DOWN));
    // Left pressed and released in the same gap reads as released for this frame. Middle, never
    // released, stays pressed.
    input.OnEvent(mouseEvent(irr::EMIE_LMOUSE_PRESSED_DOWN));
    input.OnEvent(mouseEvent(irr::EMIE_LMOUSE_LEFT_UP));
    EXPECT_EQ(input.getMouseMiddle(), InputController::kPressed);
    EXPECT_EQ(input.getMouseLeft(), InputController::kReleased);
    input.endFrame();
    EXPECT_EQ(input.getMouseLeft(), InputController::kUp);
}

TEST_F(InputControllerTest, WheelStepsOfOneFrameAddUpAndAreClearedAtItsEnd)
{
    input.OnEvent(mouseEvent(irr::EMIE_MOUSE_WHEEL, 0, 0, 1.0f));
    input.OnEvent(mouseEvent(irr::EMIE_MOUSE_WHEEL, 0, 0, 1.0f));
    // A move event leaves the summed wheel steps alone.
    input.OnEvent(mouseEvent(irr::EMIE_MOUSE_MOVED));
    EXPECT_EQ(input.getWheel(), 2.0f);
    input.endFrame();
    EXPECT_EQ(input.getWheel(), 0.0f);
}

TEST_F(InputControllerTest, BindingsComeFromTheControlsSection)
{
    irr::io::CIrrIniStub settings("unused.ini");
    settings.addSection("controls");
    settings.setValue("controls", "move_forward", "W");
    // The MOUSE_L name maps to the engine's left-button key code.
    settings.setValue("controls", "shoot_primary", "MOUSE_L");
    settings.setValue("controls", "toggle_hud", "F12");
    settings.setValue("controls", "chat", "NO_SUCH_KEY");
    settings.setValue("controls", "invert_mouse", "true");
    input.loadKeyBindings(&settings);

    EXPECT_EQ(input.getBinding(InputController::kMoveForward), irr::KEY_KEY_W);
    EXPECT_EQ(input.getBinding(InputController::kShootPrimary), irr::KEY_LBUTTON);
    EXPECT_EQ(input.getBinding(InputController::kToggleHud), irr::KEY_F12);
    EXPECT_EQ(input.getBinding(InputController::kChat), 0) << "an unknown name binds nothing";
    EXPECT_EQ(input.getBinding(InputController::kBrake), 0) << "a missing key binds nothing";
    // The projectile camera has no entry in the section here, yet it is expected to come out as
    // 80, while the brake comes out as 0.
    EXPECT_EQ(input.getBinding(InputController::kProjectileCamera), 80);
    EXPECT_EQ(input.getMouseYSign(), -1.0f);

    irr::io::CIrrIniStub empty("unused.ini");
    // Loading again resets the mouse-Y sign: without invert_mouse it goes back to 1.
    input.loadKeyBindings(&empty);
    EXPECT_EQ(input.getMouseYSign(), 1.0f);
}

// The workshop between two frames, as the engine delivers the events: the receiver first,
// then the GUI. A Return pressed and let go, then a click on Next, each count once and act
// in that order: the Return refused over the budget must not see the cheaper part the
// click brings, and no frame is needed for either.
TEST_F(InputControllerTest, TheWorkshopsKeyAndAClickBetweenTwoFramesActOnceInTheirOrder)
{
    // Events posted through the device reach the receiver first and then the GUI, as they do in a
    // running game.
    irr::IrrlichtDevice* device = createNullDevice();
    device->setEventReceiver(&input);
    irr::gui::IGUIEnvironment* gui = device->getGUIEnvironment();
    // The button spans x 100 to 190 and y 100 to 145, so the clicks at (140, 120) land on it.
    gui->addButton(irr::core::recti(100, 100, 190, 145), nullptr, kGuiNextPart);
    ui.menu.current = kMenuTankWorkshop;
    input.setUserInterface(ui.seam(gui));

    for (bool down : {true, false})
        device->postEventFromUser(keyEvent(irr::KEY_RETURN, down));
    for (auto kind : {irr::EMIE_LMOUSE_PRESSED_DOWN, irr::EMIE_LMOUSE_LEFT_UP})
        device->postEventFromUser(mouseEvent(kind, 140, 120));
    // The Return acts inside the receiver, and the click acts through the GUI's button event; both
    // are recorded before any endFrame, in the order they were posted.
    EXPECT_EQ(ui.journal.lines, (std::vector<std::string>{"createTank", "nextPart"}));

    input.endFrame();
    device->postEventFromUser(keyEvent(irr::KEY_LEFT, false));
    EXPECT_EQ(ui.journal.lines.size(), 2u) << "a key let go that was not pressed does nothing";
    ui.menu.current = kMenuNone;
    gui->setFocus(nullptr); // the clicked button would take Return as a click of its own
    for (bool down : {true, false})
        device->postEventFromUser(keyEvent(irr::KEY_RETURN, down));
    EXPECT_EQ(ui.journal.lines.size(), 2u) << "outside the workshop Return is the frame's";
    // The receiver is detached before the device is dropped, so the device no longer refers to the
    // input controller.
    device->setEventReceiver(nullptr);
    device->drop();
}

// Clicking a button runs the action of its id.
class ButtonRoutingTest : public InputControllerTest, public ::testing::WithParamInterface<std::pair<int, const char*>>
{
};

TEST_P(ButtonRoutingTest, AClickRunsItsAction)
{
    irr::IrrlichtDevice* device = createNullDevice();
    irr::gui::IGUIButton* button =
        device->getGUIEnvironment()->addButton(irr::core::recti(0, 0, 10, 10), nullptr, GetParam().first);
    // The click is handed straight to OnEvent with the button as caller; only the button's id
    // chooses the action.
    irr::SEvent click{};
    click.EventType = irr::EET_GUI_EVENT;
    click.GUIEvent.Caller = button;
    click.GUIEvent.EventType = irr::gui::EGET_BUTTON_CLICKED;
    EXPECT_FALSE(input.OnEvent(click));
    // An empty action string marks an id that should run nothing.
    if (GetParam().second[0])
        EXPECT_EQ(ui.journal.lines, std::vector<std::string>{GetParam().second});
    else
        EXPECT_TRUE(ui.journal.lines.empty());
    device->drop();
}

// Camouflage ids step from 1029: 1033 selects 4 and 1037 selects 8. The ids 1040, 1000 and -1,
// outside the routed range, do nothing.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonRoutingTest,
    ::testing::Values(std::make_pair(1001, "play"), std::make_pair(1002, "showOptionsMenu"),
                      std::make_pair(1003, "showInGameOptionsMenu"), std::make_pair(1004, "disconnect"),
                      std::make_pair(1005, "switchTeam"), std::make_pair(1006, "connectToSelectedServer"),
                      std::make_pair(1007, "refreshServerList"), std::make_pair(1008, "showAddServerWindow"),
                      std::make_pair(1009, "deleteSelectedServer"), std::make_pair(1010, "logout"),
                      std::make_pair(1011, "addServer"), std::make_pair(1012, "addServerWindow.hide"),
                      std::make_pair(1013, "backToStartMenu"), std::make_pair(1014, "restoreDefaultOptions"),
                      std::make_pair(1015, "saveOptions"), std::make_pair(1016, "backToGame"),
                      std::make_pair(1017, "saveInGameOptions"), std::make_pair(1018, "cancelLoading"),
                      std::make_pair(1019, "login true"), std::make_pair(1020, "registerAccount"),
                      std::make_pair(1021, "showLoginWindow"), std::make_pair(1022, "showRegisterWindow"),
                      std::make_pair(1023, "randomTank"), std::make_pair(1024, "nextPart"),
                      std::make_pair(1025, "previousPart"), std::make_pair(1026, "nextCategory"),
                      std::make_pair(1027, "previousCategory"), std::make_pair(1028, "createTank"),
                      std::make_pair(1029, "selectCamouflage 0"), std::make_pair(1033, "selectCamouflage 4"),
                      std::make_pair(1037, "selectCamouflage 8"), std::make_pair(1038, "showCreditsMenu"),
                      std::make_pair(1039, "quit"), std::make_pair(1040, ""), std::make_pair(1000, ""),
                      std::make_pair(-1, "")));

// The server list's table on the start menu: a second click on the selected row connects.
class ServerListClickTest : public InputControllerTest
{
protected:
    void SetUp() override
    {
        device = createNullDevice();
        gui = device->getGUIEnvironment();
        table = gui->addTable(irr::core::recti(0, 0, 400, 300));
        table->addColumn(L"Name");
        for (int row = 0; row < 3; ++row)
        {
            // Three rows, so the tests have a selected row and other rows to click on.
            table->addRow(row);
            table->setCellText(row, 0, L"server");
        }
        ui.serverListWindow.table = table;
        ui.menu.current = kMenuStart;
        input.setUserInterface(ui.seam(gui));
        // The table needs focus: without it, a release over a row connects nowhere.
        gui->setFocus(table);
        // The engine's table: rows as high as the font plus 2 pixels above and below, the
        // header row first.
        rowHeight = static_cast<irr::s32>(gui->getSkin()->getFont()->getDimension(L"A").Height) + 4;
    }
    void TearDown() override { device->drop(); }

    // A press and a release over a row, as the engine delivers them: the receiver first,
    // then the GUI.
    void clickRow(int row) { clickAt(rowHeight * (row + 1) + rowHeight / 2); }
    void clickHeader() { clickAt(rowHeight / 2); }
    void clickAt(irr::s32 y)
    {
        for (auto kind : {irr::EMIE_LMOUSE_PRESSED_DOWN, irr::EMIE_LMOUSE_LEFT_UP})
        {
            irr::SEvent event = mouseEvent(kind, 50, y);
            // The input controller sees the event before the table does. It can therefore compare
            // the row under the release with the selection made by the earlier click.
            input.OnEvent(event);
            gui->postEventFromUser(event);
        }
    }

    irr::IrrlichtDevice* device = nullptr;
    irr::gui::IGUIEnvironment* gui = nullptr;
    irr::gui::IGUITable* table = nullptr;
    irr::s32 rowHeight = 0;
};

TEST_F(ServerListClickTest, TheFirstClickSelectsAndASecondClickOnTheSameRowConnects)
{
    // The first click only selects the row, because it was not already selected.
    clickRow(1);
    ASSERT_EQ(table->getSelected(), 1);
    EXPECT_FALSE(ui.journal.has("connectToSelectedServer"));
    clickRow(1);
    EXPECT_EQ(ui.journal.count("connectToSelectedServer"), 1u);
}

TEST_F(ServerListClickTest, AClickOnAnotherRowOnlySelectsIt)
{
    clickRow(0);
    clickRow(2);
    EXPECT_EQ(table->getSelected(), 2);
    EXPECT_FALSE(ui.journal.has("connectToSelectedServer"));
}

TEST_F(ServerListClickTest, OutsideTheStartMenuOrWithoutFocusNothingConnects)
{
    clickRow(1);
    ui.menu.current = kMenuOptions;
    // Outside the start menu the second click still leaves row 1 selected, but nothing connects.
    clickRow(1);
    ui.menu.current = kMenuStart;
    gui->removeFocus(table);
    // Only the input controller gets this release, not the GUI. The selection stays at row 1 and
    // nothing connects, because the table has lost focus.
    input.OnEvent(mouseEvent(irr::EMIE_LMOUSE_LEFT_UP, 50, rowHeight * 2 + rowHeight / 2));
    EXPECT_EQ(table->getSelected(), 1) << "without focus the selection is left alone";
    EXPECT_FALSE(ui.journal.has("connectToSelectedServer"));
}

// A header click sorts by its column once, each click flipping the direction, and the
// selection stays with its server: Connect, or a click on that row, still reaches it.
TEST_F(ServerListClickTest, AHeaderClickSortsOnceAndTheSelectionStaysWithItsServer)
{
    // The row 0 click selects charlie. Sorted ascending, charlie moves to row 2; sorted
    // descending, it is back at row 0. The selection has to follow it each time.
    const wchar_t* names[] = {L"charlie", L"alpha", L"bravo"};
    for (int row = 0; row < 3; ++row)
        table->setCellText(row, 0, names[row]);
    // With this ordering, each header click flips between ascending and descending.
    table->setColumnOrdering(0, irr::gui::EGCO_FLIP_ASCENDING_DESCENDING);
    table->setColumnWidth(0, 300); // the clicks at x 50 land on its header
    clickRow(0);
    ASSERT_EQ(table->getSelected(), 0);
    const struct
    {
        irr::gui::EGUI_ORDERING_MODE ordering;
        std::wstring order;
    } clicks[] = {{irr::gui::EGOM_ASCENDING, L"alpha bravo charlie"},
                  {irr::gui::EGOM_DESCENDING, L"charlie bravo alpha"}};
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.ordering);
        clickHeader();
        EXPECT_EQ(table->getActiveColumnOrdering(), click.ordering);
        std::wstring order;
        for (int row = 0; row < 3; ++row)
            order += (row ? L" " : L"") + std::wstring(table->getCellText(row, 0));
        EXPECT_EQ(order, click.order);
        ASSERT_GE(table->getSelected(), 0);
        EXPECT_EQ(std::wstring(table->getCellText(table->getSelected(), 0)), L"charlie");
    }
    EXPECT_FALSE(ui.journal.has("connectToSelectedServer")) << "a header click connects nowhere";
    // One click is enough here, because the row under it already holds the selection.
    clickRow(table->getSelected());
    EXPECT_EQ(ui.journal.count("connectToSelectedServer"), 1u);
}
