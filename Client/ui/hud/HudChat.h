#pragma once

#include "core/EngineRef.h"
#include "ui/IChatBox.h"
#include "ui/hud/HudParts.h"

#include <irrString.h>

// The HUD's lower-left corner: the chat and damage areas shown one at a time under their
// tabs, the chat input box and the FPS switch typed into it. The areas are children of the
// HUD, which keeps them; the box hangs under the GUI root, so this part holds a reference
// on it and takes it out of the GUI when it goes. Made and owned by the HUD; main thread
// only.
class HudChat final : public IChatBox
{
public:
    // The longest chat line the box takes (the chat message's text field less its NUL).
    static constexpr irr::u32 kMaxChatCharacters = 255;

    HudChat(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent, irr::s32 screenHeight);
    ~HudChat() override;
    HudChat(const HudChat&) = delete;
    HudChat& operator=(const HudChat&) = delete;

    // Chat and damage areas between 370 x 135 (6 lines) and 470 x 310 (15 lines), kept at
    // the lower left of the current screen, scrolled to the newest line; the chat box
    // follows the chat area's width.
    void toggleTextAreaSize() override;
    // Shows the damage area in the chat area's place, or back.
    void swapTabs() override;
    // The chat area shown under the chat tab, whichever area showed before: the tab's
    // picture follows the area that is shown.
    void showChatArea();
    // Opens the chat box with the mode as its id (1 chat, 2 team chat) and the focus.
    void openChat(irr::s32 mode) override;
    bool isChatOpen() const override;
    // Empties, disables and hides the chat box. "/fps" (any case) toggles the FPS box and
    // is not handed back for sending.
    ChatEntry closeChat() override;
    // The mouse wheel: the chat area when shown, else the damage area.
    void scrollTextArea(irr::s32 delta) override;
    bool getShowFps() const { return showFps; }
    void setShowFps(bool on) { showFps = on; }

    // A line added to either area leaves the tabs alone: the HUD's messages decide which
    // lines light the chat tab.
    irr::u32 getTabState() const { return tabState; }
    void setTabState(irr::u32 state) { tabState = state; }
    TextArea* getChatTextArea() const { return chatArea; }
    TextArea* getDamageTextArea() const { return damageArea; }
    irr::gui::IGUIEditBox* getChatBox() const { return chatBox.get(); }

    // A line being typed when the HUD went away is still there when it comes back.
    void reopenBoxWithText();
    void hideBox();
    // The tab picture over the chat area's upper-left corner; none while covered.
    void drawTab();

    // The corner from the tab's top to the areas' bottom edge.
    irr::core::recti cornerRect() const;
    // On short screens the score table stands over the corner: the areas give way while it
    // shows and come back as they were, tab and lines kept.
    void setCovered(bool covered);
    bool isCovered() const { return covered; }

private:
    void addChatBox(irr::s32 screenHeight);
    // What the tabs and the chat box just showed is what comes back when the cover goes.
    void keepCovered();
    // The chat area is shown, or would be without the cover.
    bool chatAreaShown() const;

    irr::gui::IGUIEnvironment* environment;
    TextArea* chatArea = nullptr;
    TextArea* damageArea = nullptr;
    EngineRef<irr::gui::IGUIEditBox> chatBox;
    irr::video::ITexture* chatTabTexture = nullptr;
    irr::video::ITexture* damageTabTexture = nullptr;
    irr::video::ITexture* chatHighlightTabTexture = nullptr;
    irr::u32 tabState = kTabChat;
    bool showFps = false;
    bool covered = false;
    TextArea* areaUnderCover = nullptr;
};
