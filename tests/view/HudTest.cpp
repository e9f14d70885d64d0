// The HUD as View::init builds it on a 1280 x 720 screen: where every element sits and how
// it is set, what show, hide, enable and disable do, the game input's operations (text-area
// size, tabs, chat), what the match reaches through IHud and where its facts land, and the
// spectator's caption.
#include "ViewFixture.h"

#include "ui/Line.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/GameStats.h"
#include "ui/hud/HUD.h"
#include "ui/hud/MiniMap.h"
#include "ui/hud/ProgressBar.h"
#include "ui/hud/TankDirection.h"
#include "ui/widgets/TextArea.h"
#include "world/Player.h"

#include <irrlicht.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using irr::core::recti;

// Builds nothing beyond ViewFixture; tests look at the HUD as View::init left it, on the null
// driver.
class HudTest : public ViewFixture
{
protected:
    HUD& hud() { return *view->getHud(); }
    // Turns position plus size into corners: rect(5, 580, 370, 135) is (5, 580) to (375, 715).
    static recti rect(irr::s32 x, irr::s32 y, irr::s32 width, irr::s32 height)
    {
        return recti(x, y, x + width, y + height);
    }
    irr::gui::IGUIEnvironment* gui() { return device->getGUIEnvironment(); }
    irr::gui::IGUISkin* skin() { return gui()->getSkin(); }
    // Typing into the chat box as the engine delivers key presses to it.
    void type(wchar_t character, irr::u32 times)
    {
        // Zero-initialised, so shift, control and the other fields stay false or zero.
        irr::SEvent event{};
        event.EventType = irr::EET_KEY_INPUT_EVENT;
        event.KeyInput.Char = character;
        // A plain letter key, so the edit box inserts Char instead of treating the press as an
        // editing key.
        event.KeyInput.Key = irr::KEY_KEY_A;
        event.KeyInput.PressedDown = true;
        // Each pass is one press with no matching release.
        for (irr::u32 i = 0; i < times; ++i)
            hud().getChat().getChatBox()->OnEvent(event);
    }
    std::wstring chatText() { return hud().getChat().getChatBox()->getText(); }
};

// The null driver's pictures measure 0 x 0: the direction gauge and the panel, sized by
// their pictures, are checked on OpenGL (HudScreenTest).
TEST_F(HudTest, ElementsSitWhereTheMatchExpectsThem)
{
    // Checked first, since every hud() call below dereferences it.
    ASSERT_NE(view->getHud(), nullptr);
    struct PlaceCase
    {
        const char* name;
        irr::gui::IGUIElement* element;
        recti rectangle;
    };
    // Worked placement: the centre starts at (1280 - 400) / 2 = 440, the caption at (1280 - 150) /
    // 2 = 565 and the score table at (1280 - 700) / 2 = 290. The chat area and the chat box share
    // the bottom edge 715, and the minimap ends 5 pixels from the right and bottom.
    const PlaceCase cases[] = {
        {"health bar", hud().getGauges().getHealthBar(), recti(954, 690, 1070, 712)},
        {"primary reload bar", hud().getGauges().getPrimaryReloadBar(), recti(1020, 580, 1040, 680)},
        {"secondary reload bar", hud().getGauges().getSecondaryReloadBar(), recti(1050, 580, 1070, 680)},
        {"chat", hud().getChat().getChatTextArea(), rect(5, 580, 370, 135)},
        {"chat box", hud().getChat().getChatBox(), recti(5, 695, 374, 715)},
        {"kill feed", hud().getKillFeedTextArea(), rect(775, 5, 500, 140)},
        {"damage", hud().getChat().getDamageTextArea(), rect(5, 580, 370, 135)},
        {"score table", hud().getGameStats(), recti(290, 150, 990, 570)},
        {"minimap", hud().getMiniMap(), recti(1075, 515, 1275, 715)},
        {"centre", hud().getNotices().getCenterTextArea(), rect(440, 338, 400, 45)},
        {"caption", hud().getNotices().getCaptionTextArea(), rect(565, 645, 150, 70)},
        {"power-up notice", hud().getNotices().getPowerUpTextArea(), rect(490, 260, 300, 200)},
    };
    for (const PlaceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.element, nullptr);
        // Absolute positions, so a parent's offset is part of what is compared.
        EXPECT_EQ(c.element->getAbsolutePosition(), c.rectangle);
    }
    // The chat box hangs under the GUI root; everything else under the HUD, the score table
    // in front of the others.
    EXPECT_EQ(hud().getChat().getChatBox()->getParent(), gui()->getRootGUIElement());
    EXPECT_EQ(hud().getChat().getChatTextArea()->getParent(), view->getHud());
    // Irrlicht draws children in list order, so the last child is drawn over the rest.
    EXPECT_EQ(*hud().getChildren().getLast(), static_cast<irr::gui::IGUIElement*>(hud().getGameStats()));
}

TEST_F(HudTest, ElementsAreSetAsTheMatchNeedsThem)
{
    // These are the settings as built, before any frame.
    EXPECT_EQ(hud().getGauges().getCrosshair()->getSize(), 30);
    EXPECT_NE(hud().getGauges().getCrosshair()->getTexture(), nullptr);
    EXPECT_NE(hud().getGauges().getCrosshair()->getHitSideTexture(), nullptr);
    EXPECT_NE(hud().getGauges().getCrosshair()->getHitConfirmTexture(), nullptr);
    EXPECT_NE(hud().getGauges().getHealthBar()->getFillTexture(), nullptr);
    EXPECT_NE(hud().getGauges().getHealthBar()->getBackgroundTexture(), nullptr);
    EXPECT_EQ(hud().getGauges().getHealthBar()->getTextColor(), irr::video::SColor(0xFFFFFFFF));
    EXPECT_TRUE(hud().getGauges().getHealthBar()->getShowText());
    for (ProgressBar* bar : {hud().getGauges().getPrimaryReloadBar(), hud().getGauges().getSecondaryReloadBar()})
    {
        EXPECT_TRUE(bar->isVertical());
        EXPECT_FALSE(bar->getShowText());
        // Both reload bars share one background colour and show no text.
        EXPECT_EQ(bar->getBackgroundColor(), irr::video::SColor(0x28FFFFFF));
    }
    // These fills are the colours as built; BarsShowHealthAndReloadsInTheirColours shows the
    // post-render pass replacing them with colours that follow the value.
    EXPECT_EQ(hud().getGauges().getPrimaryReloadBar()->getFillColor(), irr::video::SColor(0xFF64FF64));
    EXPECT_EQ(hud().getGauges().getSecondaryReloadBar()->getFillColor(), irr::video::SColor(0xFFFFFF64));

    TextArea* killFeed = hud().getKillFeedTextArea();
    EXPECT_EQ(killFeed->getBorderWidth(), 0u);
    EXPECT_EQ(killFeed->getBackgroundColor(), irr::video::SColor(0x00FFFFFF));
    EXPECT_FALSE(killFeed->getLayout().getWordWrap());
    EXPECT_EQ(killFeed->getLayout().getTextAlignment(), TextArea::kAlignRight);
    EXPECT_EQ(killFeed->getLayout().getLineSpacing(), 5);
    // At most seven kill lines are kept, right-aligned and unwrapped.
    EXPECT_EQ(killFeed->getLayout().getMaxLines(), 7u);
    TextArea* centre = hud().getNotices().getCenterTextArea();
    // The environment caches fonts by path, so equal pointers mean the centre uses that very font.
    EXPECT_EQ(centre->getLayout().getFont(), gui()->getFont(HudNotices::centerFontPath));
    EXPECT_EQ(centre->getLayout().getPadding(), 10);
    EXPECT_EQ(centre->getLayout().getTextAlignment(), TextArea::kAlignCentre);
    EXPECT_EQ(centre->getBorderWidth(), 0u);
    // A fully transparent background with no border: only the text shows over the scene.
    EXPECT_EQ(centre->getBackgroundColor(), irr::video::SColor(0x00000000));
    EXPECT_EQ(hud().getNotices().getCaptionTextArea()->getLayout().getMaxLines(), 4u);
    EXPECT_EQ(hud().getNotices().getPowerUpTextArea()->getLayout().getMaxLines(), 10u);
    EXPECT_TRUE(hud().getChat().getChatTextArea()->getLayout().getWordWrap());
    // Six lines in the small chat size; TogglingTheTextAreaSizeTwice shows 15 in the large one.
    EXPECT_EQ(hud().getChat().getChatTextArea()->getLayout().getMaxLines(), 6u);

    irr::gui::IGUIEditBox* chatBox = hud().getChat().getChatBox();
    // The same 255 that closeChat cuts a message to.
    EXPECT_EQ(chatBox->getMax(), 255u);
    // The ID stays -1 until openChat, which sets it to the chat mode (2 after openChat(2) below).
    EXPECT_EQ(chatBox->getID(), -1);
    EXPECT_FALSE(chatBox->isEnabled());
    EXPECT_FALSE(chatBox->isVisible());
    // The HUD starts on the chat tab.
    EXPECT_EQ(hud().getTabState(), static_cast<irr::u32>(kTabChat));
    EXPECT_FALSE(hud().getChat().getShowFps());
}

TEST_F(HudTest, PowerUpNoticeListsTheCataloguesPowerUps)
{
    // Nine lines: a heading, a blank line, six power-up lines and the instruction naming keys 1-6.
    const auto& lines = hud().getNotices().getPowerUpTextArea()->getLayout().getLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(irr::core::stringw(lines[0]->getTexts()[0]), irr::core::stringw(L"PowerUp available"));
    EXPECT_TRUE(lines[1]->getTexts().empty());
    for (size_t i = 2; i < 8; ++i)
        EXPECT_EQ(lines[i]->getColors()[0], irr::video::SColor(0xFFFFFFFF));
    ASSERT_EQ(lines[8]->getTexts().size(), 1u);
    EXPECT_EQ(irr::core::stringw(lines[8]->getTexts()[0]), irr::core::stringw(L"Press key 1-6 to enable the power up"));
    EXPECT_EQ(lines[8]->getColors()[0], irr::video::SColor(0xFF191970));
}

TEST_F(HudTest, SkinFontIsLucidaAndTheHudIsHandedOutHidden)
{
    irr::gui::IGUIFont* lucida = gui()->getFont(HUD::skinFontPath);
    ASSERT_NE(lucida, nullptr);
    EXPECT_EQ(skin()->getFont(irr::gui::EGDF_DEFAULT), lucida);
    // The HUD is handed out hidden; nothing shows until show is called.
    EXPECT_FALSE(hud().isVisible());
    IHud& handedOut = view->getUserInterface().hud();
    // Casting to the interface adjusts the pointer to that base, so equal addresses mean the
    // interface is this same HUD.
    EXPECT_EQ(&handedOut, static_cast<IHud*>(view->getHud()));
    EXPECT_EQ(&view->getUserInterface().chat(), static_cast<IChatBox*>(&hud().getChat()));
    // The facts the match tells land in the HUD's own areas.
    IHudMessages& messages = view->getUserInterface().messages();
    EXPECT_EQ(&messages, static_cast<IHudMessages*>(&hud().getMessages()));
    // Between them the join and the suicide leave exactly one line in each of the three areas, and
    // clearMessages empties them all.
    messages.playerJoined(*world->getLocalPlayer());
    messages.kill(*world->getLocalPlayer(), *world->getLocalPlayer(), SourceKind::Suicide, 0);
    ASSERT_EQ(hud().getChat().getChatTextArea()->getLayout().getLines().size(), 1u);
    EXPECT_EQ(hud().getKillFeedTextArea()->getLayout().getLines().size(), 1u);
    EXPECT_EQ(hud().getChat().getDamageTextArea()->getLayout().getLines().size(), 1u);
    messages.clearMessages();
    EXPECT_TRUE(hud().getChat().getChatTextArea()->getLayout().getLines().empty());
    EXPECT_TRUE(hud().getKillFeedTextArea()->getLayout().getLines().empty());
    EXPECT_TRUE(hud().getChat().getDamageTextArea()->getLayout().getLines().empty());
}

struct State
{
    // One element's expected visible and enabled flags.
    bool visible;
    bool enabled;
};

TEST_F(HudTest, ShowHideEnableAndDisableSetTheElementsAsTheMatchNeeds)
{
    struct StepCase
    {
        const char* step;
        // Expected states of the HUD and of each element it manages after one step.
        State hudState, chat, killFeed, damage, caption, powerUp, scoreTable, miniMap, centre, chatBox;
        bool gaugesVisible;
    };
    // Steps run in order on one HUD, so each starts where the last left off: disable follows show,
    // enable follows disable. No frame runs, so the gauges stay hidden in every step.
    const StepCase cases[] = {
        {"show",
         {true, true},
         {true, true},
         {true, true},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         false},
        {"disable",
         {true, false},
         {true, false},
         {true, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         false},
        {"enable",
         {true, true},
         {true, true},
         {true, true},
         {false, true},
         {false, true},
         {false, true},
         {false, false},
         {false, true},
         {false, true},
         {false, false},
         false},
        {"hide",
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         {false, false},
         false},
    };
    // Each element's name goes out with the failure message.
    auto expectState = [](irr::gui::IGUIElement* element, State state, const char* name) {
        EXPECT_EQ(element->isVisible(), state.visible) << name;
        EXPECT_EQ(element->isEnabled(), state.enabled) << name;
    };
    for (const StepCase& c : cases)
    {
        SCOPED_TRACE(c.step);
        // Set before every step, so each step's own effect on the highlight is what is checked.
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
        expectState(hud().getChat().getChatTextArea(), c.chat, "chat");
        expectState(hud().getKillFeedTextArea(), c.killFeed, "kill feed");
        expectState(hud().getChat().getDamageTextArea(), c.damage, "damage");
        expectState(hud().getNotices().getCaptionTextArea(), c.caption, "caption");
        expectState(hud().getNotices().getPowerUpTextArea(), c.powerUp, "power-up notice");
        expectState(hud().getGameStats(), c.scoreTable, "score table");
        expectState(hud().getMiniMap(), c.miniMap, "minimap");
        expectState(hud().getNotices().getCenterTextArea(), c.centre, "centre");
        expectState(hud().getChat().getChatBox(), c.chatBox, "chat box");
        // The table inside the score element stays hidden in every step; it only shows while the
        // score element draws.
        EXPECT_FALSE(hud().getGameStats()->getTable()->isVisible());
        for (irr::gui::IGUIElement* gauge :
             {static_cast<irr::gui::IGUIElement*>(hud().getGauges().getCrosshair()),
              static_cast<irr::gui::IGUIElement*>(hud().getGauges().getHealthBar()),
              static_cast<irr::gui::IGUIElement*>(hud().getGauges().getPrimaryReloadBar()),
              static_cast<irr::gui::IGUIElement*>(hud().getGauges().getSecondaryReloadBar()),
              static_cast<irr::gui::IGUIElement*>(hud().getGauges().getTankDirection())})
            EXPECT_EQ(gauge->isVisible(), c.gaugesVisible);
        // Over the match the skin's highlight would outline the HUD's elements.
        const bool clearsHighlight = step == "show" || step == "enable";
        // Show and enable clear the highlight; disable and hide leave the colour set at the top of
        // the loop.
        EXPECT_EQ(skin()->getColor(irr::gui::EGDC_3D_HIGH_LIGHT),
                  irr::video::SColor(clearsHighlight ? 0x00000000 : 0x65FFFFFF));
    }
}

TEST_F(HudTest, ChatBeingTypedComesBackWithTheHud)
{
    hud().show();
    // Mode 1 chat; typing then goes to the chat box.
    hud().getChat().openChat(1);
    type(L'x', 3);
    hud().hide();
    // Hiding the HUD hides the open box too.
    EXPECT_FALSE(hud().getChat().getChatBox()->isVisible());
    hud().show();
    EXPECT_TRUE(hud().getChat().getChatBox()->isVisible());
    EXPECT_TRUE(hud().getChat().getChatBox()->isEnabled());
    // Coming back gives the box the focus again, so typing goes on where it stopped.
    EXPECT_EQ(gui()->getFocus(), hud().getChat().getChatBox());
    hud().disable();
    EXPECT_FALSE(hud().getChat().getChatBox()->isVisible());
    hud().enable();
    EXPECT_TRUE(hud().getChat().getChatBox()->isVisible());
    // The text typed before hide and disable survives both.
    EXPECT_EQ(chatText(), L"xxx");
}

TEST_F(HudTest, TogglingTheTextAreaSizeTwiceComesBackSmallerByTheChatBox)
{
    struct SizeCase
    {
        recti area;
        irr::u32 lines;
        recti chatBox;
    };
    // Two toggles: large, then back to small. Worked: rect(5, 405, 470, 310) is 5..475 by
    // 405..715, the same bottom as the small size, and the chat box follows each area's width.
    const SizeCase steps[] = {
        {rect(5, 405, 470, 310), 15, recti(5, 695, 470, 715)},
        {rect(5, 580, 370, 135), 6, recti(5, 695, 370, 715)}, // 4 narrower than at construction
    };
    for (const SizeCase& step : steps)
    {
        hud().getChat().toggleTextAreaSize();
        for (TextArea* area : {hud().getChat().getChatTextArea(), hud().getChat().getDamageTextArea()})
        {
            EXPECT_EQ(area->getAbsolutePosition(), step.area);
            EXPECT_EQ(area->getLayout().getMaxLines(), step.lines);
            // Each toggle marks both areas dirty so the next draw lays them out at the new size.
            EXPECT_TRUE(area->isDirty());
        }
        EXPECT_EQ(hud().getChat().getChatBox()->getAbsolutePosition(), step.chatBox);
    }
}

// A join behind the damage tab leaves the tabs as they are; a chat line lights the chat tab
// (tests/hud/HudMessagesTest.cpp has every kind of line), and the highlight stays until the
// chat tab is shown again.
TEST_F(HudTest, TabsFollowSwapsChatAndTheHighlightChatLinesGive)
{
    // Steps run in order on one HUD, each from the state the last one left.
    hud().show();
    IHudMessages& messages = view->getUserInterface().messages();
    const Player& me = *world->getLocalPlayer();
    struct TabStep
    {
        const char* step;
        irr::u32 tab;
        bool chatShown;
        bool damageShown;
    };
    // Only a chat line behind the damage tab lights the chat tab; joins change nothing, and
    // showing the chat tab again clears the highlight.
    const TabStep steps[] = {
        {"chat line on the chat tab", kTabChat, true, false},
        {"swap", kTabDamage, false, true},
        {"join behind the damage tab", kTabDamage, false, true},
        {"chat line behind the damage tab", kTabChatHighlighted, false, true},
        {"another join", kTabChatHighlighted, false, true},
        {"swap", kTabChat, true, false},
        {"swap", kTabDamage, false, true},
        // Showing the HUD again (a respawn, Back from the options) shows the chat area: its
        // tab with it, whichever showed before.
        {"show", kTabChat, true, false},
        {"swap", kTabDamage, false, true},
        {"chat line behind the damage tab", kTabChatHighlighted, false, true},
        {"show", kTabChat, true, false},
        {"swap", kTabDamage, false, true},
        {"open team chat", kTabChat, true, false},
    };
    for (const TabStep& s : steps)
    {
        SCOPED_TRACE(s.step);
        const std::string step = s.step;
        if (step == "swap")
            hud().getChat().swapTabs();
        else if (step == "open team chat")
            hud().getChat().openChat(2);
        else if (step == "show")
            hud().show();
        else if (step.rfind("chat line", 0) == 0)
            messages.chatLine(me, nullptr, "line");
        else
            messages.playerJoined(me);
        EXPECT_EQ(hud().getTabState(), s.tab);
        EXPECT_EQ(hud().getChat().getChatTextArea()->isVisible(), s.chatShown);
        EXPECT_EQ(hud().getChat().getDamageTextArea()->isVisible(), s.damageShown);
    }
    // The last step, opening team chat, leaves the chat open in mode 2 with the box focused.
    EXPECT_TRUE(hud().getChat().isChatOpen());
    EXPECT_EQ(hud().getChat().getChatBox()->getID(), 2);
    EXPECT_EQ(gui()->getFocus(), hud().getChat().getChatBox());
}

TEST_F(HudTest, SwappingToTheDamageTabHidesAnOpenChatBox)
{
    hud().show();
    hud().getChat().openChat(1);
    hud().getChat().swapTabs();
    // The box belongs with the chat area, so showing the damage area hides it.
    EXPECT_FALSE(hud().getChat().getChatBox()->isVisible());
}

TEST_F(HudTest, ChatInputStopsAt255CharactersAndClosingHandsItBack)
{
    hud().show();
    hud().getChat().openChat(1);
    // 300 presses, but the box holds only 255 characters.
    type(L'a', 300);
    EXPECT_EQ(chatText().size(), 255u);
    // closeChat returns the text and the mode, then empties and hides the box and marks the chat
    // closed.
    const ChatEntry entry = hud().getChat().closeChat();
    EXPECT_EQ(entry.text.size(), 255u);
    EXPECT_EQ(entry.mode, 1);
    EXPECT_TRUE(chatText().empty());
    EXPECT_FALSE(hud().getChat().getChatBox()->isVisible());
    EXPECT_FALSE(hud().getChat().isChatOpen());

    // A longer text set from elsewhere is still cut to what a chat message holds.
    hud().getChat().openChat(2);
    // Text set directly rather than typed; what closeChat returns is still at most 255 characters.
    hud().getChat().getChatBox()->setText(std::wstring(300, L'b').c_str());
    EXPECT_EQ(hud().getChat().closeChat().text.size(), 255u);
}

TEST_F(HudTest, FpsCommandTogglesTheFpsBoxInAnyCaseAndIsNotHandedBack)
{
    struct CommandCase
    {
        const wchar_t* typed;
        const char* handedBack;
        bool fps;
    };
    // Cases run in order, each toggling from the state the last one left. Any case of "/fps" flips
    // the box and hands back "", an empty entry changes nothing, and "/fps now" is not the
    // command, so it goes back whole.
    const CommandCase cases[] = {
        {L"/fps", "", true},
        {L"/FPS", "", false},
        {L"/Fps", "", true},
        {L"", "", true},
        {L"/fps now", "/fps now", true},
    };
    hud().show();
    for (const CommandCase& c : cases)
    {
        hud().getChat().openChat(1);
        hud().getChat().getChatBox()->setText(c.typed);
        const ChatEntry entry = hud().getChat().closeChat();
        EXPECT_STREQ(entry.text.c_str(), c.handedBack);
        EXPECT_EQ(hud().getChat().getShowFps(), c.fps) << irr::core::stringc(c.typed).c_str();
    }
}

// The size key brings both areas to their newest lines, and they follow the lines that come
// from then on, whichever way it turned them and wherever the wheel held them before.
TEST_F(HudTest, TextAreaSizeKeyGoesToTheNewestLinesAndTheAreasFollowTheNewOnes)
{
    struct SizeKeyCase
    {
        const char* name;
        bool startLarge;
        int linesBefore;
        int newLines;
    };
    const SizeKeyCase cases[] = {
        {"small to large, every line fits", false, 10, 5},
        {"small to large, then more than fit", false, 10, 12},
        {"large to small", true, 20, 5},
    };
    hud().show();
    TextArea* chat = hud().getChat().getChatTextArea();
    // Two draws per check, so a later draw cannot undo what an earlier one set.
    auto drawFrames = [this] {
        for (int frame = 0; frame < 2; ++frame)
            gui()->drawAll();
    };
    auto lastingLine = [](const std::wstring& text) {
        auto line = std::make_unique<Line>(0);
        line->addText(text.c_str(), irr::video::SColor(0xFFFFFFFF));
        return line;
    };
    // The texts the last draw placed, top to bottom.
    auto shown = [chat] {
        std::vector<std::wstring> texts;
        for (const GlyphBatches::PlacedPiece& piece : chat->getLayout().getPlacedPieces())
            texts.emplace_back(piece.text.c_str());
        return texts;
    };
    for (const SizeKeyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The large size is the one with 15 lines.
        const bool large = chat->getLayout().getMaxLines() == 15;
        if (large != c.startLarge)
            hud().getChat().toggleTextAreaSize();
        // Cleared so each case counts only its own lines.
        chat->clear();
        for (int i = 0; i < c.linesBefore; ++i)
            chat->addLine(lastingLine(L"old" + std::to_wstring(i)));
        drawFrames();
        hud().getChat().scrollTextArea(1); // one notch of the wheel towards older lines
        drawFrames();
        hud().getChat().toggleTextAreaSize();
        drawFrames();
        // After the size key the newest old line is at the bottom, however the wheel had scrolled.
        EXPECT_EQ(shown().back(), L"old" + std::to_wstring(c.linesBefore - 1)) << "the size key shows the newest";
        for (int i = 0; i < c.newLines; ++i)
        {
            const std::wstring text = L"new" + std::to_wstring(i);
            chat->addLine(lastingLine(text));
            drawFrames();
            ASSERT_FALSE(shown().empty());
            EXPECT_EQ(shown().back(), text);
        }
        const std::vector<std::wstring> texts = shown();
        const size_t rows = chat->getLayout().getMaxLines();
        // Worked rows: 10 + 5 = 15 lines fill the 15 large rows, 10 + 12 = 22 are cut to 15, and
        // 20 + 5 in the small size are cut to 6.
        ASSERT_EQ(texts.size(), std::min<size_t>(rows, static_cast<size_t>(c.linesBefore + c.newLines)));
        for (int i = 0; i < c.newLines && static_cast<size_t>(i) < rows; ++i)
            EXPECT_EQ(texts[texts.size() - 1 - static_cast<size_t>(i)], L"new" + std::to_wstring(c.newLines - 1 - i));
    }
}

TEST_F(HudTest, WheelScrollsTheShownArea)
{
    hud().show();
    // Twenty lines in each area, more than the six small rows.
    for (TextArea* area : {hud().getChat().getChatTextArea(), hud().getChat().getDamageTextArea()})
        for (int i = 0; i < 20; ++i)
        {
            auto line = std::make_unique<Line>(0);
            line->addText(L"line", irr::video::SColor(0xFFFFFFFF));
            area->addLine(std::move(line));
        }
    // Each scroll is checked after the frames that draw it (the GUI draws the shown area):
    // the draw must not undo it.
    auto drawFrames = [this] {
        for (int frame = 0; frame < 2; ++frame)
            gui()->drawAll();
    };
    drawFrames();
    hud().getChat().scrollTextArea(3);
    drawFrames();
    // Worked: 20 lines in 6 rows put the newest at offset 14, the 20 lines less the 6 rows, and
    // three notches towards older lines take it to 11.
    EXPECT_EQ(hud().getChat().getChatTextArea()->getLayout().getScrollOffset(), 11);
    hud().getChat().swapTabs();
    drawFrames();
    // The wheel moved only the area shown then, so the damage area is still at 14.
    EXPECT_EQ(hud().getChat().getDamageTextArea()->getLayout().getScrollOffset(), 14);
    hud().getChat().scrollTextArea(1);
    drawFrames();
    EXPECT_EQ(hud().getChat().getDamageTextArea()->getLayout().getScrollOffset(), 13);
    // Scrolling the damage area leaves the chat area's offset as it was.
    EXPECT_EQ(hud().getChat().getChatTextArea()->getLayout().getScrollOffset(), 11);
}

TEST_F(HudTest, NetworkCodeReachesCrosshairMinimapScoreTableAndCentreThroughIHud)
{
    IHud& face = view->getUserInterface().hud();
    Crosshair* crosshair = hud().getGauges().getCrosshair();
    face.startHitConfirm();
    face.startHitSide(180.f);
    // Starting an indicator sets it to its full duration at once, before any frame.
    EXPECT_EQ(crosshair->getHitConfirmRemaining(), Crosshair::kHitConfirmMs);
    EXPECT_EQ(crosshair->getHitSideRemaining(), Crosshair::kHitSideMs);
    EXPECT_FLOAT_EQ(crosshair->getHitSideAngle(), 180.f);
    // resetIndicators zeroes both countdowns.
    face.resetIndicators(); // respawn
    EXPECT_EQ(crosshair->getHitConfirmRemaining(), 0);
    EXPECT_EQ(crosshair->getHitSideRemaining(), 0);

    face.setCrosshairVisible(true);
    face.setCrosshairVerticalOffset(-15.f);
    EXPECT_TRUE(crosshair->isVisible());
    EXPECT_FLOAT_EQ(crosshair->getVerticalOffset(), -15.f);

    irr::video::ITexture* image = driver->getTexture("media/textures/hud/bg.png");
    face.setMapTexture(image);
    EXPECT_EQ(hud().getMiniMap()->getMapTexture(), image);

    world->addLocalPlayer();
    face.setTrackedPlayer(world->getLocalPlayer());
    EXPECT_EQ(hud().getTrackedPlayer(), world->getLocalPlayer());
    Player* other = world->addPlayer(std::make_unique<Player>());
    face.setTrackedPlayer(other);
    world->removePlayer(other); // leaves: the minimap never follows a deleted player
    // Removing the followed player from the world clears the HUD's tracked player.
    EXPECT_EQ(hud().getTrackedPlayer(), nullptr);

    face.setScoreTableVisible(true);
    EXPECT_TRUE(hud().isScoreTableVisible());
    // setScoreTableVisible shows the score element itself; its inner table still shows only while
    // drawn.
    EXPECT_TRUE(hud().getGameStats()->isVisible());
    face.setCenterTextVisible(true);
    EXPECT_TRUE(hud().getNotices().getCenterTextArea()->isVisible());
    face.setCaptionVisible(true);
    EXPECT_TRUE(hud().getNotices().getCaptionTextArea()->isVisible());
    // The caption can be hidden again through the same call.
    face.setCaptionVisible(false);
    EXPECT_FALSE(hud().getNotices().getCaptionTextArea()->isVisible());
}

// The spectator's caption: "Following" the player in red, its kills and deaths in white,
// lines that stay, in place of the caption before.
TEST_F(HudTest, TheCaptionNamesThePlayerAndCountsKillsAndDeaths)
{
    Player& carl = *world->addPlayer(std::make_unique<Player>());
    carl.setName("Carl");
    for (irr::u32 t : {10u, 20u, 30u})
        carl.getStats()->addKill(t);
    for (irr::u32 t : {11u, 21u, 31u, 41u, 51u})
        carl.getStats()->addDeath(t);
    IHud& face = view->getUserInterface().hud();
    // Carl's caption must replace this one: three lines in all, not six.
    face.showCaption(*world->getLocalPlayer()); // a caption from before
    face.showCaption(carl);

    const auto& lines = hud().getNotices().getCaptionTextArea()->getLayout().getLines();
    ASSERT_EQ(lines.size(), 3u);
    const char* texts[] = {"Following Carl", "3 kills", "5 deaths"};
    const irr::u32 colours[] = {0xFFC80000, 0xFFFFFFFF, 0xFFFFFFFF};
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        ASSERT_EQ(lines[i]->getTexts().size(), 1u);
        EXPECT_EQ(irr::core::stringc(lines[i]->getTexts()[0]), texts[i]);
        EXPECT_EQ(lines[i]->getColors()[0].color, colours[i]);
        // A lifetime of 0 marks lines that stay instead of fading out.
        EXPECT_EQ(lines[i]->getLifetime(), 0u);
    }
}

// A name is bytes off the wire: each byte is one character, as the kill feed and the chat
// show it, also from 0x80 on (where a signed char would turn into a code past Unicode).
TEST_F(HudTest, TheCaptionWidensTheNameByteByByte)
{
    Player& named = *world->addPlayer(std::make_unique<Player>());
    // Non-ASCII bytes 0xF6, 0x80 and 0xFF; each must widen to the code point of the same value.
    named.setName("J\xF6rg \x80\xFF");
    view->getUserInterface().hud().showCaption(named);

    const auto& lines = hud().getNotices().getCaptionTextArea()->getLayout().getLines();
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines[0]->getTexts().size(), 1u);
    EXPECT_EQ(std::wstring(lines[0]->getTexts()[0].c_str()), L"Following J\u00F6rg \u0080\u00FF");
}

// What hangs under the GUI root goes with the HUD: a rebuilt View leaves nothing behind.
TEST_F(HudTest, ChatBoxAndScoreTableGoWithTheHud)
{
    irr::gui::IGUIElement* root = gui()->getRootGUIElement();
    // The root's child count before the rebuild, to compare once init has run again.
    const irr::u32 children = root->getChildren().size();
    // cleanup must take the chat box and the score table off the GUI root, since they hang there
    // rather than under the HUD.
    view->cleanup();
    for (irr::gui::IGUIElement* child : root->getChildren())
    {
        EXPECT_NE(child->getType(), irr::gui::EGUIET_EDIT_BOX);
        EXPECT_NE(child->getType(), irr::gui::EGUIET_TABLE);
    }
    // Rebuilding on the same device must bring the root back to the same number of children, with
    // no duplicate left behind.
    view->init(DeviceLease{device});
    EXPECT_EQ(root->getChildren().size(), children);
}

} // namespace
