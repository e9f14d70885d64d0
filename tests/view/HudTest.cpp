// The least HUD: its four text areas where the match expects them, and what show, hide,
// enable and disable do to them. Built by View::init as the program builds it.
#include "ViewFixture.h"

#include "ui/hud/HUD.h"
#include "ui/widgets/TextArea.h"

#include <irrlicht.h>

namespace
{
class HudTest : public ViewFixture
{
protected:
    HUD& hud() { return *view->getHud(); }
    static irr::core::recti rect(irr::s32 x, irr::s32 y, irr::s32 width, irr::s32 height)
    {
        return irr::core::recti(x, y, x + width, y + height);
    }
    irr::gui::IGUISkin* skin() { return device->getGUIEnvironment()->getSkin(); }
};

TEST_F(HudTest, TextAreasSitWhereTheMatchExpectsThem)
{
    ASSERT_NE(view->getHud(), nullptr);
    struct AreaCase
    {
        const char* name;
        TextArea* area;
        irr::core::recti rectangle;
        irr::u32 lines;
    };
    const AreaCase cases[] = {
        {"chat", hud().getChatTextArea(), rect(5, 580, 370, 135), 6},
        {"kill feed", hud().getKillFeedTextArea(), rect(775, 5, 500, 140), 7},
        {"damage", hud().getDamageTextArea(), rect(5, 580, 370, 135), 6},
        {"caption", hud().getCaptionTextArea(), rect(565, 645, 150, 70), 4},
    };
    for (const AreaCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.area, nullptr);
        EXPECT_EQ(c.area->getParent(), view->getHud());
        EXPECT_EQ(c.area->getAbsolutePosition(), c.rectangle);
        EXPECT_EQ(c.area->getMaxLines(), c.lines);
    }
    TextArea* killFeed = hud().getKillFeedTextArea();
    EXPECT_EQ(killFeed->getBorderWidth(), 0u);
    EXPECT_EQ(killFeed->getBackgroundColor(), irr::video::SColor(0x00FFFFFF));
    EXPECT_FALSE(killFeed->getWordWrap());
    EXPECT_EQ(killFeed->getTextAlignment(), TextArea::kAlignRight);
    EXPECT_EQ(killFeed->getLineSpacing(), 5);
    TextArea* caption = hud().getCaptionTextArea();
    EXPECT_EQ(caption->getTextAlignment(), TextArea::kAlignCentre);
    EXPECT_FALSE(caption->getWordWrap());
    // The chat area keeps the text area's own settings.
    EXPECT_TRUE(hud().getChatTextArea()->getWordWrap());
    EXPECT_EQ(hud().getChatTextArea()->getTextAlignment(), TextArea::kAlignLeft);
}

TEST_F(HudTest, SkinFontIsLucidaAndTheHudIsHandedOutHidden)
{
    irr::gui::IGUIFont* lucida = device->getGUIEnvironment()->getFont(HUD::skinFontPath);
    ASSERT_NE(lucida, nullptr);
    EXPECT_EQ(skin()->getFont(irr::gui::EGDF_DEFAULT), lucida);
    EXPECT_FALSE(hud().isVisible());
    IHud& handedOut = view->getUserInterface().hud();
    EXPECT_EQ(&handedOut, static_cast<IHud*>(view->getHud()));
    EXPECT_EQ(&handedOut.getChatArea(), static_cast<ITextArea*>(hud().getChatTextArea()));
    EXPECT_EQ(&handedOut.getKillFeedArea(), static_cast<ITextArea*>(hud().getKillFeedTextArea()));
    EXPECT_EQ(&handedOut.getDamageArea(), static_cast<ITextArea*>(hud().getDamageTextArea()));
    EXPECT_EQ(&handedOut.getCaptionArea(), static_cast<ITextArea*>(hud().getCaptionTextArea()));
}

TEST_F(HudTest, ShowHideEnableAndDisableSetTheAreasAsTheMatchNeeds)
{
    struct State
    {
        bool visible;
        bool enabled;
    };
    struct StepCase
    {
        const char* step;
        State hudState, chat, killFeed, damage, caption;
    };
    const StepCase cases[] = {
        {"show", {true, true}, {true, true}, {true, true}, {false, false}, {false, false}},
        {"disable", {true, false}, {true, false}, {true, false}, {false, false}, {false, false}},
        {"enable", {true, true}, {true, true}, {true, true}, {false, true}, {false, true}},
        {"hide", {false, false}, {false, false}, {false, false}, {false, false}, {false, false}},
    };
    auto expectState = [](irr::gui::IGUIElement* element, State state, const char* name) {
        EXPECT_EQ(element->isVisible(), state.visible) << name;
        EXPECT_EQ(element->isEnabled(), state.enabled) << name;
    };
    for (const StepCase& c : cases)
    {
        SCOPED_TRACE(c.step);
        skin()->setColor(irr::gui::EGDC_3D_HIGH_LIGHT, irr::video::SColor(0x65FFFFFF));
        const std::string step = c.step;
        if (step == "show")
            hud().show();
        else if (step == "disable")
            hud().disable();
        else if (step == "enable")
            hud().enable();
        else
            hud().hide();
        expectState(view->getHud(), c.hudState, "hud");
        expectState(hud().getChatTextArea(), c.chat, "chat");
        expectState(hud().getKillFeedTextArea(), c.killFeed, "kill feed");
        expectState(hud().getDamageTextArea(), c.damage, "damage");
        expectState(hud().getCaptionTextArea(), c.caption, "caption");
        // Over the match the skin's highlight would outline the HUD's elements.
        const bool clearsHighlight = step == "show" || step == "enable";
        EXPECT_EQ(skin()->getColor(irr::gui::EGDC_3D_HIGH_LIGHT),
                  irr::video::SColor(clearsHighlight ? 0x00000000 : 0x65FFFFFF));
    }
}

} // namespace
