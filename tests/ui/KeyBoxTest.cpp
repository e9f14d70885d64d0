/*
 * Tests CGUIEditKey, a key-binding box that shows a caption and the name of its bound key,
 * recording what it passes to its parent. Capture follows a fixed order: the box gets the focus,
 * then a left release on it starts capturing. The next key press or mouse button release then
 * binds that code, tells the parent once and drops the focus. RecordingParent logs GUI events with
 * their caller and counts the key events that reach it. The fixture builds a parent, a box bound
 * to 87 (shown as W) and another button, and the case tables rebuild them for every case.
 */
#include "support/NullDeviceFixture.h"
#include "ui/widgets/CGUIEditKey.h"

#include <irrlicht.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using irr::gui::CGUIEditKey;

// The parent of the box: records every event the box passes on or sends.
class RecordingParent : public irr::gui::IGUIElement
{
public:
    RecordingParent(irr::gui::IGUIEnvironment* environment)
        : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, environment->getRootGUIElement(), -1,
                      irr::core::recti(0, 0, 640, 480))
    {
    }
    bool OnEvent(const irr::SEvent& event) override
    {
        if (event.EventType == irr::EET_GUI_EVENT)
            guiEvents.push_back({event.GUIEvent.EventType, event.GUIEvent.Caller});
        if (event.EventType == irr::EET_KEY_INPUT_EVENT)
            ++keyEvents;
        return false;
    }
    struct GuiEvent
    {
        irr::gui::EGUI_EVENT_TYPE type;
        irr::gui::IGUIElement* caller;
    };
    std::vector<GuiEvent> guiEvents;
    int keyEvents = 0;
};

class KeyBoxTest : public NullDeviceFixture
{
public: // the case tables drive the fixture
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        gui = device->getGUIEnvironment();
        parent = new RecordingParent(gui);
        // The root's child reference keeps the parent alive after this drop.
        parent->drop();
        // Bound to 87, shown as W; the caption takes the left part of this rectangle, as the
        // layout test shows.
        box = new CGUIEditKey(87, L"Move Forward", gui, parent, irr::core::recti(20, 20, 300, 40));
        box->drop();
        // A second element, so a case can move the focus away from the box.
        other = gui->addButton(irr::core::recti(400, 400, 450, 420), parent);
    }

    void mouse(irr::EMOUSE_INPUT_EVENT kind)
    {
        irr::SEvent event{};
        event.EventType = irr::EET_MOUSE_INPUT_EVENT;
        event.MouseInput.Event = kind;
        // (200, 30) lies inside the box's field, which spans 170-300 by 20-40.
        event.MouseInput.X = 200;
        event.MouseInput.Y = 30;
        box->OnEvent(event);
    }
    void key(irr::EKEY_CODE code)
    {
        irr::SEvent event{};
        event.EventType = irr::EET_KEY_INPUT_EVENT;
        event.KeyInput.Key = code;
        // Only presses are sent; no key-up follows.
        event.KeyInput.PressedDown = true;
        box->OnEvent(event);
    }
    // Focus, then the left release that starts the capture.
    void startCapture()
    {
        // Focus alone does not start a capture; the typing-while-focused case shows a key then
        // goes on to the parent.
        gui->setFocus(box);
        mouse(irr::EMIE_LMOUSE_LEFT_UP);
    }
    std::vector<irr::gui::EGUI_EVENT_TYPE> eventsFromBox() const
    {
        std::vector<irr::gui::EGUI_EVENT_TYPE> types;
        for (const RecordingParent::GuiEvent& event : parent->guiEvents)
            if (event.caller == box)
                types.push_back(event.type);
        return types;
    }

    irr::gui::IGUIEnvironment* gui = nullptr;
    RecordingParent* parent = nullptr;
    CGUIEditKey* box = nullptr;
    irr::gui::IGUIElement* other = nullptr;
};

using irr::gui::EGET_EDITBOX_MARKING_CHANGED;
using irr::gui::EGET_ELEMENT_FOCUS_LOST;
using irr::gui::EGET_ELEMENT_FOCUSED;

TEST_F(KeyBoxTest, CaptureTakesTheNextKeyOrButtonTellsTheParentOnceThenDropsTheFocus)
{
    struct Case
    {
        const char* name;
        std::function<void(KeyBoxTest&)> input;
        irr::u32 key;
        const wchar_t* text;
    };
    // Mouse releases bind codes 1, 2 and 4 for left, right and middle, and escape binds like any
    // other key instead of cancelling.
    const Case cases[] = {
        {"key", [](KeyBoxTest& t) { t.key(irr::KEY_KEY_I); }, 73, L"I"},
        {"escape", [](KeyBoxTest& t) { t.key(irr::KEY_ESCAPE); }, 27, L"ESCAPE"},
        {"left release", [](KeyBoxTest& t) { t.mouse(irr::EMIE_LMOUSE_LEFT_UP); }, 1, L"Left Mouse"},
        {"right release", [](KeyBoxTest& t) { t.mouse(irr::EMIE_RMOUSE_LEFT_UP); }, 2, L"Right Mouse"},
        {"middle release", [](KeyBoxTest& t) { t.mouse(irr::EMIE_MMOUSE_LEFT_UP); }, 4, L"Middle Mouse"},
        {"wheel and move, then a key",
         [](KeyBoxTest& t) {
             // Wheel, move and a right press bind nothing; only the F10 press that follows binds,
             // giving code 121.
             t.mouse(irr::EMIE_MOUSE_WHEEL);
             t.mouse(irr::EMIE_MOUSE_MOVED);
             t.mouse(irr::EMIE_RMOUSE_PRESSED_DOWN);
             EXPECT_EQ(t.box->getKey(), 87u) << "nothing but a release or a key binds";
             t.key(irr::KEY_F10);
         },
         121, L"F10"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown(); // a fresh box and parent for each case
        SetUp();
        startCapture();
        ASSERT_TRUE(box->isCapturing());
        // While capturing, the pane is the lighter grey; ending the capture restores the darker
        // one.
        EXPECT_EQ(box->getPaneColour(), irr::video::SColor(255, 180, 180, 180));
        c.input(*this);
        EXPECT_EQ(box->getKey(), c.key);
        EXPECT_EQ(std::wstring(box->getText()), c.text);
        // Exactly three events come from the box: focused, the marking change sent on binding,
        // then focus lost.
        const std::vector<irr::gui::EGUI_EVENT_TYPE> expected = {EGET_ELEMENT_FOCUSED, EGET_EDITBOX_MARKING_CHANGED,
                                                                 EGET_ELEMENT_FOCUS_LOST};
        EXPECT_EQ(eventsFromBox(), expected);
        // No element holds the focus afterwards; the box does not hand it on.
        EXPECT_EQ(gui->getFocus(), nullptr);
        EXPECT_FALSE(box->isCapturing());
        EXPECT_EQ(box->getPaneColour(), irr::video::SColor(255, 140, 140, 140));
    }
}

TEST_F(KeyBoxTest, WithoutACaptureKeysAndClicksLeaveTheKeyAndReachTheParent)
{
    struct Case
    {
        const char* name;
        std::function<void(KeyBoxTest&)> input;
        int keyEventsAtParent;
    };
    const Case cases[] = {
        // Armed by the focus, but the left release that starts the capture has not come.
        {"typing while focused",
         [](KeyBoxTest& t) {
             t.gui->setFocus(t.box);
             t.key(irr::KEY_KEY_X);
         },
         1},
        // Capturing, then a click on another element moves the focus away.
        {"click elsewhere",
         [](KeyBoxTest& t) {
             t.startCapture();
             // Moving the focus ends the capture, so the later X goes to the parent instead of
             // binding.
             t.gui->setFocus(t.other);
             t.key(irr::KEY_KEY_X);
         },
         1},
        {"disabled",
         [](KeyBoxTest& t) {
             // A disabled box ignores the focus and both releases, and the one key press reaches
             // the parent.
             t.box->setEnabled(false);
             t.gui->setFocus(t.box);
             t.mouse(irr::EMIE_LMOUSE_LEFT_UP);
             t.key(irr::KEY_KEY_X);
             t.mouse(irr::EMIE_LMOUSE_LEFT_UP);
         },
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown(); // a fresh box and parent for each case
        SetUp();
        c.input(*this);
        // In every case 87 stays bound and is still shown as W.
        EXPECT_EQ(box->getKey(), 87u);
        EXPECT_EQ(std::wstring(box->getText()), L"W");
        EXPECT_FALSE(box->isCapturing());
        // Each case sends exactly one key press, and the box passes it to the parent.
        EXPECT_EQ(parent->keyEvents, c.keyEventsAtParent);
        for (irr::gui::EGUI_EVENT_TYPE type : eventsFromBox())
            EXPECT_NE(type, EGET_EDITBOX_MARKING_CHANGED);
        EXPECT_EQ(box->getPaneColour(), irr::video::SColor(255, 140, 140, 140));
    }
}

TEST(KeyBoxNames, DisplayNamesDifferFromTheSettingsSpellingAndUnknownCodesShowNone)
{
    // Codes without a name, such as 58, 94, 124, 160 and the out-of-range 100000, give NONE. Code
    // 3 shows as MOUSE_M, unlike Middle Mouse for 4.
    const std::pair<irr::u32, const char*> names[] = {
        {0, "NONE"},       {1, "Left Mouse"}, {3, "MOUSE_M"}, {4, "Middle Mouse"}, {27, "ESCAPE"},
        {57, "9"},         {58, "NONE"},      {90, "Z"},      {94, "NONE"},        {96, "NUMPAD 0"},
        {105, "NUMPAD 9"}, {123, "F12"},      {124, "NONE"},  {144, "NUMLOCK"},    {160, "NONE"},
        {187, "+"},        {190, "PERIOD"},   {251, "ZOOM"},  {252, "NONE"},       {100000, "NONE"},
    };
    for (const auto& [code, name] : names)
        EXPECT_STREQ(CGUIEditKey::getKeyName(code), name) << code;
}

TEST_F(KeyBoxTest, AKeyWithoutANameIsKeptButShownAsNone)
{
    auto* unnamed = new CGUIEditKey(160, L"Chat", gui, parent, irr::core::recti(20, 60, 300, 80));
    unnamed->drop();
    // The code is stored unchanged even though its displayed name is NONE.
    EXPECT_EQ(unnamed->getKey(), 160u);
    EXPECT_EQ(std::wstring(unnamed->getText()), L"NONE");
}

TEST_F(KeyBoxTest, CaptionTakesTheFirst140PixelsAndTheFieldStartsAt150)
{
    // Given (20, 20, 300, 40), the box itself is moved to start at 20 + 150 = 170.
    EXPECT_EQ(box->getRelativePosition(), irr::core::recti(170, 20, 300, 40));
    irr::gui::IGUIStaticText* caption = nullptr;
    for (irr::gui::IGUIElement* child : parent->getChildren())
        if (child->getType() == irr::gui::EGUIET_STATIC_TEXT)
            caption = static_cast<irr::gui::IGUIStaticText*>(child);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(std::wstring(caption->getText()), L"Move Forward");
    // The caption covers x = 20 to 160 (140 px), leaving a 10-px gap before the field at 170.
    EXPECT_EQ(caption->getRelativePosition(), irr::core::recti(20, 20, 160, 40));
    EXPECT_EQ(box->getHorizontalAlignment(), irr::gui::EGUIA_UPPERLEFT);
    EXPECT_EQ(box->getVerticalAlignment(), irr::gui::EGUIA_CENTER);
}

TEST_F(KeyBoxTest, AttributesRoundTripTheLayoutButNotTheKey)
{
    box->setOverrideColor(irr::video::SColor(255, 1, 2, 3));
    box->setPasswordBox(true, L'#');
    box->setTextAlignment(irr::gui::EGUIA_CENTER, irr::gui::EGUIA_LOWERRIGHT);
    irr::io::IAttributes* attributes = device->getFileSystem()->createEmptyAttributes();
    box->serializeAttributes(attributes);
    // The copy is bound to 65 and keeps 65 after deserializing, which shows the key is not among
    // the attributes.
    auto* copy = new CGUIEditKey(65, L"Copy", gui, parent, irr::core::recti(20, 60, 300, 80));
    copy->drop();
    copy->deserializeAttributes(attributes);
    attributes->drop();
    EXPECT_TRUE(copy->isOverrideColorEnabled());
    EXPECT_EQ(copy->getOverrideColor(), irr::video::SColor(255, 1, 2, 3));
    EXPECT_TRUE(copy->isPasswordBox());
    EXPECT_EQ(copy->getHorizontalAlignment(), irr::gui::EGUIA_CENTER);
    EXPECT_EQ(copy->getVerticalAlignment(), irr::gui::EGUIA_LOWERRIGHT);
    EXPECT_EQ(copy->getKey(), 65u);
}
} // namespace
