#pragma once

#include "ui/UserInterface.h"

#include <IGUIElement.h>
#include <irrString.h>

namespace irr
{
namespace gui
{
class IGUIEditBox;
}
namespace video
{
class ITexture;
}
} // namespace irr

class Crosshair;
class GameStats;
class IViewHost;
class MiniMap;
class Player;
class ProgressBar;
class Tank;
class TankDirection;
class TextArea;
class World;

// The in-match head-up display: one GUI element under the GUI root that owns every in-match
// element: crosshair, health and reload bars, direction gauge, minimap, score table, the
// text areas (chat, kill feed, damage messages, centre text, spectator caption, power-up
// notice) and the chat input box. The View makes it, hidden, in its init and removes it in
// its cleanup; message handlers and cameras reach it through IHud, the game input through
// the operations below. Main thread only.
//
// After each drawn GUI frame the post-render pass decides from the World which elements
// show and feeds the gauges, so its decisions show from the next frame. Its own rectangle
// is empty, so it never takes the mouse; the children are placed in screen coordinates of
// the screen size at construction. The chat box (and the score table's table) hang under
// the GUI root; the HUD holds a reference on the box and takes it out of the GUI when it
// goes. Textures come from the driver's cache; a missing one skips its drawing.
class HUD : public irr::gui::IGUIElement, public IHud
{
public:
    static const char* const skinFontPath;
    static const char* const centerFontPath;
    // The longest chat line the box takes (the chat message's text field less its NUL).
    static constexpr irr::u32 kMaxChatCharacters = 255;

    // What the chat box held when it was closed: text to send (empty: nothing to send) and
    // the chat mode, the box's id (1 all players, 2 own team).
    struct ChatEntry
    {
        irr::core::stringc text;
        irr::s32 mode;
    };

    HUD(IViewHost* view, World* world, irr::gui::IGUIEnvironment* environment);
    ~HUD() override;

    // ---- IHud ----
    // The HUD and its children visible and enabled, except what the next post-render pass
    // or its own users show (damage, caption, power-up, score table, minimap, centre text,
    // crosshair, bars, gauge); the chat box again when it holds text.
    void show() override;
    // The HUD, its children, the score table and the chat box invisible and disabled.
    void hide() override;
    // Everything enabled again (after the in-game menu) but the score table.
    void enable() override;
    // Everything disabled (the in-game menu over the match); score table and chat box hidden.
    void disable() override;
    // Lines added through the chat face highlight the chat tab while it is not shown.
    ITextArea& getChatArea() override;
    ITextArea& getKillFeedArea() override;
    ITextArea& getDamageArea() override;
    ITextArea& getCaptionArea() override;
    void setCrosshairVisible(bool visible) override;
    void setCrosshairVerticalOffset(irr::f32 pixels720) override;
    void startHitConfirm() override;
    void startHitSide(irr::f32 angleDeg) override;
    void resetIndicators() override;
    void setMapTexture(irr::video::ITexture* texture) override;
    void setTrackedPlayer(Player* player) override;
    Player* getTrackedPlayer() const override;
    void setScoreTableVisible(bool visible) override;
    bool isScoreTableVisible() const override;
    void setCenterTextVisible(bool visible) override;
    irr::u32 getTabState() const override { return tabState; }
    void setTabState(irr::u32 state) override { tabState = state; }

    // ---- the game input's operations ----
    // Chat and damage areas between 370 x 135 (6 lines) and 470 x 310 (15 lines), kept at
    // the lower left of the current screen, scrolled to the newest line; the chat box
    // follows the chat area's width.
    void toggleTextAreaSize();
    // Shows the damage area in the chat area's place, or back.
    void swapTabs();
    // Opens the chat box with the mode as its id (1 chat, 2 team chat) and the focus.
    void openChat(irr::s32 mode);
    bool isChatOpen() const;
    // Empties, disables and hides the chat box. "/fps" (any case) toggles the FPS box and
    // is not handed back for sending.
    ChatEntry closeChat();
    // The mouse wheel: the chat area when shown, else the damage area.
    void scrollTextArea(irr::s32 delta);
    bool getShowFps() const { return showFps; }
    void setShowFps(bool on) { showFps = on; }

    // ---- parts ----
    Crosshair* getCrosshair() const { return crosshair; }
    ProgressBar* getHealthBar() const { return healthBar; }
    ProgressBar* getPrimaryReloadBar() const { return primaryReloadBar; }
    ProgressBar* getSecondaryReloadBar() const { return secondaryReloadBar; }
    TankDirection* getTankDirection() const { return tankDirection; }
    TextArea* getChatTextArea() const { return chatArea; }
    TextArea* getKillFeedTextArea() const { return killFeedArea; }
    TextArea* getDamageTextArea() const { return damageArea; }
    TextArea* getCenterTextArea() const { return centerArea; }
    TextArea* getCaptionTextArea() const { return captionArea; }
    TextArea* getPowerUpTextArea() const { return powerUpArea; }
    GameStats* getGameStats() const { return gameStats; }
    MiniMap* getMiniMap() const { return miniMap; }
    irr::gui::IGUIEditBox* getChatBox() const { return chatBox; }
    const irr::core::recti& getPanelBackgroundRect() const { return panelBackgroundRect; }
    // The icon of the tank's kit at nowSec (the land mines greyed while cooling down);
    // none for no kit, another type or a missing picture.
    irr::video::ITexture* kitIcon(const Tank& tank, irr::u32 nowSec) const;

    // Decides what shows in the next frame (HUDFrame.cpp).
    void OnPostRender(irr::u32 timeMs) override;
    // Panel, children, FPS box, speed, kit icon and tab image (HUDDraw.cpp).
    void draw() override;

private:
    // The chat area as handlers see it: every line added while another tab is shown
    // highlights the chat tab.
    class ChatAreaFace final : public ITextArea
    {
    public:
        explicit ChatAreaFace(HUD& hud) : hud(hud) {}
        void addLine(std::unique_ptr<Line> line) override;
        void clear() override;
        void setVisible(bool visible) override;
        bool isVisible() const override;

    private:
        HUD& hud;
    };

    // HUD.cpp: construction
    void setSkinFont();
    void addGauges(irr::s32 width, irr::s32 height);
    void addTextAreas(irr::s32 width, irr::s32 height);
    void addChatBox(irr::s32 height);
    void addCentreAreas(irr::s32 width, irr::s32 height);
    void fillPowerUpNotice();
    TextArea* addTextArea(irr::s32 x, irr::s32 y, irr::s32 width, irr::s32 height, irr::u32 lines);
    irr::video::ITexture* texture(const char* path) const;
    void hideAndDisable(irr::gui::IGUIElement* element);
    void clearHighlightColour();
    void reopenChatBoxWithText();
    // HUDFrame.cpp: the post-render pass
    void showGameStart(irr::u32 nowSec);
    void showLivingTank(const Player& player, const Tank& tank);
    void feedBars(const Tank& tank);
    void showDeadTank(const Player& player, irr::u32 nowSec);
    void showNoTank();
    void hideTankGauges();
    void setCentreText(const wchar_t* text);
    // HUDDraw.cpp
    void drawFps();
    void drawSpeed(const Tank& tank);
    void drawKitIcon(const Tank& tank);
    void drawTab();

    World* world;
    IViewHost* view;
    Crosshair* crosshair = nullptr;
    ProgressBar* healthBar = nullptr;
    ProgressBar* primaryReloadBar = nullptr;
    ProgressBar* secondaryReloadBar = nullptr;
    TankDirection* tankDirection = nullptr;
    TextArea* chatArea = nullptr;
    TextArea* killFeedArea = nullptr;
    TextArea* damageArea = nullptr;
    TextArea* centerArea = nullptr;
    TextArea* captionArea = nullptr;
    TextArea* powerUpArea = nullptr;
    GameStats* gameStats = nullptr;
    MiniMap* miniMap = nullptr;
    bool showFps = false;
    irr::video::ITexture* panelBackground = nullptr;
    irr::core::recti panelBackgroundRect;
    irr::gui::IGUIEditBox* chatBox = nullptr;
    irr::video::ITexture* chatTabTexture = nullptr;
    irr::video::ITexture* damageTabTexture = nullptr;
    irr::video::ITexture* chatHighlightTabTexture = nullptr;
    // Night vision, radar jammer, land mines, land mines cooling down.
    irr::video::ITexture* kitTextures[4] = {};
    irr::u32 tabState = kTabChat;
    ChatAreaFace chatFace{*this};
};
