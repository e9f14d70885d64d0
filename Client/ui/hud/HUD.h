#pragma once

#include "ui/UserInterface.h"

#include <IGUIElement.h>

class IViewHost;
class TextArea;
class World;

// The in-match head-up display: one GUI element under the GUI root that owns the match's
// on-screen elements. So far its text areas: chat (bottom left), kill feed (top right),
// damage messages (in the chat area's place) and the spectator camera's caption (bottom
// centre). The View makes it, hidden, in its init and removes it in its cleanup; message
// handlers and cameras reach it through IHud. Main thread only.
//
// Its own rectangle is empty, so it never takes the mouse; the children are placed in
// screen coordinates of the screen size at construction.
class HUD : public irr::gui::IGUIElement, public IHud
{
public:
    static const char* const skinFontPath;

    HUD(IViewHost* view, World* world, irr::gui::IGUIEnvironment* environment);

    // The HUD and its children visible and enabled, except the areas that only their users
    // show (damage, caption).
    void show() override;
    // The HUD and its children invisible and disabled.
    void hide() override;
    // The HUD and its children enabled (after the in-game menu).
    void enable() override;
    // The HUD and its children disabled (the in-game menu over the match).
    void disable() override;

    ITextArea& getChatArea() override;
    ITextArea& getKillFeedArea() override;
    ITextArea& getDamageArea() override;
    ITextArea& getCaptionArea() override;

    TextArea* getChatTextArea() const { return chatArea; }
    TextArea* getKillFeedTextArea() const { return killFeedArea; }
    TextArea* getDamageTextArea() const { return damageArea; }
    TextArea* getCaptionTextArea() const { return captionArea; }

private:
    void setSkinFont();
    TextArea* addTextArea(irr::s32 x, irr::s32 y, irr::s32 width, irr::s32 height, irr::u32 lines);
    void hideAndDisable(irr::gui::IGUIElement* element);
    void clearHighlightColour();

    World* world;
    IViewHost* view;
    TextArea* chatArea = nullptr;
    TextArea* killFeedArea = nullptr;
    TextArea* damageArea = nullptr;
    TextArea* captionArea = nullptr;
};
