/*
 * Runs the HUD's lower-left chat corner: a chat area and a damage area at the same spot with one
 * visible at a time, the edit box lines are typed into, and the tab picture drawn over the areas.
 * tabState only picks which tab picture drawTab draws. covered and areaUnderCover remember which
 * area to bring back once the score table stops covering the corner. Every step that changes the
 * visible area ends in keepCovered, so a covered corner stays hidden while the choice is still
 * recorded. openChat enables the box and stores the chat mode as its id, and closeChat reads both
 * back and clears the box.
 */
#include "ui/hud/HudChat.h"

#include "ui/Line.h"
#include "ui/hud/HudParts.h"
#include "ui/widgets/TextArea.h"

#include <IGUIEditBox.h>
#include <IGUIEnvironment.h>
#include <ITexture.h>
#include <IVideoDriver.h>

using irr::s32;
using irr::u32;

namespace
{
constexpr s32 kSmallAreaWidth = 370;
constexpr s32 kSmallAreaHeight = 135;
constexpr u32 kSmallAreaLines = 6;
constexpr s32 kLargeAreaWidth = 470;
constexpr s32 kLargeAreaHeight = 310;
constexpr u32 kLargeAreaLines = 15;
} // namespace

HudChat::HudChat(irr::gui::IGUIEnvironment* environmentIn, irr::gui::IGUIElement* parent, s32 screenHeight)
    : environment(environmentIn)
{
    // Same placement toggleTextAreaSize computes for the small size: screenHeight - 135 - 5 =
    // screenHeight - 140.
    chatArea = hudparts::addTextArea(environment, parent, 5, screenHeight - 140, kSmallAreaWidth, kSmallAreaHeight,
                                     kSmallAreaLines);
    addChatBox(screenHeight);
    // The damage area takes the chat area's rectangle, so swapping tabs only changes which of the
    // two is visible; it starts hidden.
    damageArea = hudparts::addTextArea(environment, parent, 5, screenHeight - 140, kSmallAreaWidth, kSmallAreaHeight,
                                       kSmallAreaLines);
    damageArea->setVisible(false);
    chatTabTexture = hudparts::texture(environment, "media/textures/hud/tab_chat_active.png");
    damageTabTexture = hudparts::texture(environment, "media/textures/hud/tab_damage_active.png");
    chatHighlightTabTexture = hudparts::texture(environment, "media/textures/hud/tab_chat_highlight.png");
}

// The chat box hangs under the GUI root, so it would outlive the HUD there.
HudChat::~HudChat()
{
    if (chatBox)
        chatBox->remove();
}

// The box spans the chat area's width plus 4; it stops taking characters at the chat
// message's limit.
void HudChat::addChatBox(s32 screenHeight)
{
    chatBox = shareRef(
        environment->addEditBox(L"", irr::core::recti(5, screenHeight - 25, kSmallAreaWidth + 4, screenHeight - 5),
                                true, environment->getRootGUIElement(), -1));
    chatBox->setMax(kMaxChatCharacters);
    chatBox->setDrawBackground(false);
    chatBox->setOverrideColor(irr::video::SColor(0xFFC8C8C8));
    chatBox->setEnabled(false);
    chatBox->setVisible(false);
}

void HudChat::reopenBoxWithText()
{
    // With nothing typed the box stays hidden and disabled, so isChatOpen stays false.
    if (irr::core::stringw(chatBox->getText()).empty())
        return;
    chatBox->setEnabled(true);
    chatBox->setVisible(true);
    environment->setFocus(chatBox.get());
}

void HudChat::hideBox()
{
    hudparts::hideAndDisable(chatBox.get());
}

void HudChat::toggleTextAreaSize()
{
    // Only the small width counts as small; any other width is taken as large, and the toggle goes
    // back to small.
    const bool small = chatArea->getRelativePosition().getWidth() == kSmallAreaWidth;
    const s32 width = small ? kLargeAreaWidth : kSmallAreaWidth;
    const s32 height = small ? kLargeAreaHeight : kSmallAreaHeight;
    const u32 lines = small ? kLargeAreaLines : kSmallAreaLines;
    // The screen is read now, not taken from the constructor, so the areas follow the current
    // screen. With a 768-high screen the large areas go to y = 768 - 310 - 5 = 453.
    const s32 screenHeight = static_cast<s32>(environment->getVideoDriver()->getScreenSize().Height);
    for (TextArea* area : {chatArea, damageArea})
    {
        area->setSize(width, height);
        area->setMaxLines(lines);
        area->scrollToNewest();
        area->markDirty();
        area->setPosition(5, screenHeight - height - 5);
    }
    chatBox->setRelativePosition(irr::core::recti(5, screenHeight - 25, width, screenHeight - 5));
}

bool HudChat::chatAreaShown() const
{
    // While covered both areas are hidden, so visibility tells nothing and the recorded area
    // decides.
    return covered ? areaUnderCover == chatArea : chatArea->isVisible();
}

void HudChat::swapTabs()
{
    if (chatAreaShown())
    {
        // The box is hidden but left enabled, so chat stays open behind the damage tab.
        tabState = kTabDamage;
        chatArea->setVisible(false);
        damageArea->setVisible(true);
        chatBox->setVisible(false);
        keepCovered();
        return;
    }
    showChatArea();
}

void HudChat::showChatArea()
{
    tabState = kTabChat;
    chatArea->setVisible(true);
    damageArea->setVisible(false);
    // Runs after the area is shown, so a covered corner records the chat area and then hides it
    // again.
    keepCovered();
}

void HudChat::openChat(s32 mode)
{
    showChatArea();
    chatBox->setVisible(true);
    chatBox->setEnabled(true);
    // The id carries the mode until closeChat hands it back in the entry.
    chatBox->setID(mode);
    environment->setFocus(chatBox.get());
}

bool HudChat::isChatOpen() const
{
    // Enabled, not visible: swapTabs hides the box without disabling it.
    return chatBox->isEnabled();
}

ChatEntry HudChat::closeChat()
{
    ChatEntry entry{irr::core::stringc(), chatBox->getID()};
    irr::core::stringc typed(chatBox->getText());
    if (typed.equals_ignore_case("/fps"))
        showFps = !showFps;
    else
        entry.text = typed.subString(0, kMaxChatCharacters);
    chatBox->setText(L"");
    hideBox();
    return entry;
}

void HudChat::scrollTextArea(s32 delta)
{
    // Under cover this is the recorded area, which is null if neither area was visible when the
    // cover came.
    TextArea* shown = covered ? areaUnderCover : chatArea->isVisible() ? chatArea : damageArea;
    if (shown)
        shown->scroll(delta);
}

// The tab picture stands on the chat area's upper-left corner (a pixel further left on
// OpenGL, where the area's border otherwise shows beside it).
void HudChat::drawTab()
{
    irr::video::ITexture* tab = tabState == kTabDamage            ? damageTabTexture
                                : tabState == kTabChatHighlighted ? chatHighlightTabTexture
                                                                  : chatTabTexture;
    if (!tab || covered)
        return;
    irr::video::IVideoDriver* driver = environment->getVideoDriver();
    const irr::core::position2di areaCorner = chatArea->getRelativePosition().UpperLeftCorner;
    const s32 shift = driver->getDriverType() == irr::video::EDT_OPENGL ? 1 : 0;
    const irr::core::position2di corner(areaCorner.X - shift,
                                        areaCorner.Y - static_cast<s32>(tab->getOriginalSize().Height));
    driver->draw2DImage(tab, corner, hudparts::wholeImage(tab), nullptr, irr::video::SColor(0xFFFFFFFF), true);
}

irr::core::recti HudChat::cornerRect() const
{
    irr::core::recti corner = chatArea->getRelativePosition();
    // Without the chat tab picture the corner is the chat area alone.
    if (chatTabTexture)
        corner.UpperLeftCorner.Y -= static_cast<s32>(chatTabTexture->getOriginalSize().Height);
    return corner;
}

void HudChat::setCovered(bool on)
{
    // A repeated call does nothing, so a second cover cannot record the already hidden state.
    if (on == covered)
        return;
    if (on)
    {
        covered = true;
        keepCovered();
        return;
    }
    covered = false;
    // Only the recorded area comes back; with none recorded both stay hidden.
    if (areaUnderCover)
        areaUnderCover->setVisible(true);
    areaUnderCover = nullptr;
}

void HudChat::keepCovered()
{
    if (!covered)
        return;
    // If neither area is visible, the earlier record is kept rather than cleared.
    if (chatArea->isVisible() || damageArea->isVisible())
        areaUnderCover = chatArea->isVisible() ? chatArea : damageArea;
    chatArea->setVisible(false);
    damageArea->setVisible(false);
}
