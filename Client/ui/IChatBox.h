#pragma once

#include <irrString.h>
#include <irrTypes.h>

// Chat tab states: which of the chat and damage areas shows, and whether the chat tab
// lights up behind the damage tab because a line worth reading arrived.
enum ChatTabState : irr::u32
{
    kTabChat = 1,
    kTabDamage = 2,
    kTabChatHighlighted = 3
};

// Chat modes: the chat box's mode while it is open, and where its line goes.
enum ChatMode : irr::s32
{
    kChatAll = 1,
    kChatTeam = 2
};

// What the chat box held when it was closed: text to send (empty: nothing to send) and the
// mode it was opened in.
struct ChatEntry
{
    irr::core::stringc text;
    irr::s32 mode = kChatAll;
};

// The HUD's lower-left corner as the game input works it: the chat box, and the chat and
// damage areas under their tabs.
class IChatBox
{
public:
    virtual ~IChatBox() = default;
    // Opens the box in the mode with the focus, the chat area shown.
    virtual void openChat(irr::s32 mode) = 0;
    virtual bool isChatOpen() const = 0;
    // Empties, hides and disables the box; "/fps" (any case) switches the frame counter and
    // is handed back as nothing to send.
    virtual ChatEntry closeChat() = 0;
    // The mouse wheel: the area shown scrolls (positive: towards older lines).
    virtual void scrollTextArea(irr::s32 delta) = 0;
    // Both areas between their small and large size.
    virtual void toggleTextAreaSize() = 0;
    // Shows the damage area in the chat area's place, or back.
    virtual void swapTabs() = 0;
};

// Stands in while no HUD is built: the box never opens.
class NoChatBox final : public IChatBox
{
public:
    void openChat(irr::s32) override {}
    bool isChatOpen() const override { return false; }
    ChatEntry closeChat() override { return {}; }
    void scrollTextArea(irr::s32) override {}
    void toggleTextAreaSize() override {}
    void swapTabs() override {}
};
