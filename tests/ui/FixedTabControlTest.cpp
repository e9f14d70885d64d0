/*
 * Tests CGUIFixedTabControl inside a null-driver GUI: each of its tabs takes the set extra width
 * whatever its caption. A TabEventRecorder parent collects every GUI event the control sends, so
 * EGET_TAB_CHANGED events from the control can be counted. The fixture places the control at (70,
 * 80)-(730, 520) with 219-px tabs 40 px high. release() sends a left-button release at a chosen x
 * on the strip's middle row. The checks cover boundary hits, clamping of a negative width, change
 * events, the maximum-width attribute, scroll buttons, and the engine's own tab control.
 */
#include "support/NullDeviceFixture.h"
#include "ui/widgets/CGUIFixedTab.h"
#include "ui/widgets/CGUIFixedTabControl.h"

#include <irrlicht.h>

#include <vector>

namespace
{
using irr::gui::CGUIFixedTabControl;

class TabEventRecorder : public irr::gui::IGUIElement
{
public:
    TabEventRecorder(irr::gui::IGUIEnvironment* environment)
        : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, environment->getRootGUIElement(), -1,
                      irr::core::recti(0, 0, 800, 600))
    {
    }
    bool OnEvent(const irr::SEvent& event) override
    {
        if (event.EventType == irr::EET_GUI_EVENT)
            events.push_back(event.GUIEvent);
        // Returning false leaves every event unhandled, so recording changes nothing about its
        // further handling.
        return false;
    }
    std::vector<irr::SEvent::SGUIEvent> events;
};

// The options menus' control: 660 x 440 at (70, 80), 219-px tabs 40 px high.
class FixedTabControlTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        gui = device->getGUIEnvironment();
        parent = new TabEventRecorder(gui);
        // Irrlicht's parent grabs each child it is given, so the root keeps this element alive
        // after the creator's reference is dropped.
        parent->drop();
        control = new CGUIFixedTabControl(gui, parent, irr::core::recti(70, 80, 730, 520), true, true, -1);
        // The recorder parent holds its own reference to the control.
        control->drop();
        control->setTabExtraWidth(219);
        control->setTabHeight(40);
    }
    // The strip runs from y = 82 (2 px below the top) to 122, so 102 is its middle row.
    irr::s32 stripY() const { return 80 + 2 + 20; }
    void release(irr::s32 x)
    {
        irr::SEvent event{};
        event.EventType = irr::EET_MOUSE_INPUT_EVENT;
        event.MouseInput.Event = irr::EMIE_LMOUSE_LEFT_UP;
        event.MouseInput.X = x;
        event.MouseInput.Y = stripY();
        control->OnEvent(event);
    }
    int tabChanges() const
    {
        int count = 0;
        for (const irr::SEvent::SGUIEvent& event : parent->events)
            if (event.EventType == irr::gui::EGET_TAB_CHANGED && event.Caller == control)
                ++count;
        return count;
    }

    irr::gui::IGUIEnvironment* gui = nullptr;
    TabEventRecorder* parent = nullptr;
    CGUIFixedTabControl* control = nullptr;
};

TEST_F(FixedTabControlTest, EveryTabIsTheExtraWidthWhateverItsCaption)
{
    control->addTab(L"A");
    control->addTab(L"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
    control->addTab(L"VIDEO");
    // Tabs start 2 px inside the control's left edge at 70.
    const irr::s32 left = 70 + 2;
    // Each tab spans [left + 219 i, left + 219 (i + 1)]; a boundary belongs to the left tab.
    const struct
    {
        irr::s32 x;
        irr::s32 tab;
    } hits[] = {
        {left - 1, -1},  {left, 0},       {left + 219, 0}, {left + 220, 1},
        {left + 438, 1}, {left + 439, 2}, {left + 657, 2}, {left + 658, -1},
    };
    for (const auto& hit : hits)
        EXPECT_EQ(control->getTabAt(hit.x, stripY()), hit.tab) << hit.x;
    // y = 123 lies just past the strip, which ends at 82 + 40 = 122.
    EXPECT_EQ(control->getTabAt(left + 10, 80 + 2 + 41), -1) << "below the strip";
    // Three 219-px tabs (657 px) fit in the 660-px width, so no scroll buttons are needed.
    EXPECT_FALSE(control->areScrollButtonsShown());
}

TEST_F(FixedTabControlTest, ANegativeWidthIsStoredAsZeroAndOnlyTheFirstColumnHits)
{
    control->addTab(L"CONTROLS");
    control->addTab(L"AUDIO");
    control->setTabExtraWidth(-5);
    EXPECT_EQ(control->getTabExtraWidth(), 0);
    // At zero width, tab 0 spans only x = 72, and a shared boundary goes to the left tab, so the
    // second tab has no column of its own.
    EXPECT_EQ(control->getTabAt(72, stripY()), 0);
    EXPECT_EQ(control->getTabAt(73, stripY()), -1);
    EXPECT_FALSE(control->areScrollButtonsShown());
}

TEST_F(FixedTabControlTest, OnlyAChangeOfTheActiveTabIsReported)
{
    control->addTab(L"CONTROLS");
    control->addTab(L"AUDIO");
    ASSERT_EQ(control->getActiveTab(), 0);
    // x = 80 is in tab 0's span [72, 291], so re-selecting the active tab reports nothing.
    release(80); // the active tab again
    EXPECT_EQ(tabChanges(), 0);
    // x = 299 falls in tab 1's span [292, 510].
    release(80 + 219);
    EXPECT_EQ(control->getActiveTab(), 1);
    EXPECT_EQ(tabChanges(), 1);
    // Switching hides the old tab's page and shows the new one.
    EXPECT_FALSE(control->getTab(0)->isVisible());
    EXPECT_TRUE(control->getTab(1)->isVisible());
    // Releasing again on the already active tab 1 leaves the count at 1.
    release(80 + 219);
    EXPECT_EQ(tabChanges(), 1);
}

TEST_F(FixedTabControlTest, TheMaximumWidthIsWrittenButChangesNothing)
{
    control->addTab(L"CONTROLS");
    control->setTabMaxWidth(50);
    // x = 272 still hits tab 0, so the 50-px maximum does not narrow the 219-px tab.
    EXPECT_EQ(control->getTabAt(72 + 200, stripY()), 0);
    irr::io::IAttributes* attributes = device->getFileSystem()->createEmptyAttributes();
    control->serializeAttributes(attributes);
    // The value is still written by serializeAttributes, next to the 40-px height.
    EXPECT_EQ(attributes->getAttributeAsInt("TabMaxWidth"), 50);
    EXPECT_EQ(attributes->getAttributeAsInt("TabHeight"), 40);
    attributes->drop();
}

TEST_F(FixedTabControlTest, TabsBeyondTheWidthBringTheScrollButtons)
{
    for (int i = 0; i < 4; ++i)
        control->addTab(L"T");
    // Four tabs need 4 x 219 = 876 px, more than the control's 660-px width.
    EXPECT_TRUE(control->areScrollButtonsShown());
}

TEST_F(FixedTabControlTest, TheEnginesOwnTabControlStillWorks)
{
    // A class of ours named as the engine's would replace its code and break this.
    irr::gui::IGUITabControl* stock = gui->addTabControl(irr::core::recti(0, 0, 300, 200), parent);
    ASSERT_NE(stock, nullptr);
    // The stock control must be the engine's own type, not an instance of ours.
    EXPECT_EQ(dynamic_cast<CGUIFixedTabControl*>(stock), nullptr);
    irr::gui::IGUITab* tab = stock->addTab(L"Stock");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(stock->getTabCount(), 1);
    // Drawing the stock control with a tab runs the engine's own drawing code; reaching the end
    // without a crash is the check.
    gui->drawAll();
}
} // namespace
