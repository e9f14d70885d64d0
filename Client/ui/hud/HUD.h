#pragma once

#include "ui/IHud.h"
#include "ui/hud/HudChat.h"
#include "ui/hud/HudGauges.h"
#include "ui/hud/HudMessages.h"
#include "ui/hud/HudNotices.h"

#include <IGUIElement.h>

#include <memory>

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

class GameStats;
class HudFrame;
class IViewHost;
class MiniMap;
class Player;
class TextArea;
class World;

// The in-match head-up display: one GUI element under the GUI root that owns every in-match
// element, through its parts: the gauges (crosshair, health and reload bars, direction
// gauge, minimap panel), the chat (chat and damage areas, tabs, chat input box), the
// messages (the lines of the chat, damage and kill-feed areas, worded from facts), the
// notices (centre text, spectator caption, power-up notice), and itself the kill feed, the
// minimap and the score table. The View makes it, hidden, in its init and removes it in its
// cleanup; the match, the cameras and the game input reach it through IHud, its messages
// through IHudMessages and its chat part through IChatBox. Main thread only.
//
// After each drawn GUI frame the post-render pass (HudFrame) decides from the World which
// elements show and feeds the gauges, so its decisions show from the next frame. Its own
// rectangle is empty, so it never takes the mouse; the children are placed in screen
// coordinates of the screen size at construction. The chat box and the score table's table
// hang under the GUI root; their parts take them out of the GUI when they go.
class HUD : public irr::gui::IGUIElement, public IHud
{
public:
    static const char* const skinFontPath;

    HUD(IViewHost* view, World* world, irr::gui::IGUIEnvironment* environment);
    ~HUD() override;

    // ---- IHud ----
    // The HUD and its children visible and enabled, except what the next post-render pass
    // or its own users show (damage, caption, power-up, score table, minimap, centre text,
    // crosshair, bars, gauge); the chat area under the chat tab, whichever area showed
    // before; the chat box again when it holds text.
    void show() override;
    // The HUD, its children, the score table and the chat box invisible and disabled.
    void hide() override;
    bool isShown() const override { return IsVisible; }
    // Everything enabled again (after the in-game menu) but the score table.
    void enable() override;
    // Everything disabled (the in-game menu over the match); score table and chat box hidden.
    void disable() override;
    // "Following" the player, its kills and its deaths, under the centre.
    void showCaption(const Player& followed) override;
    void setCaptionVisible(bool visible) override;
    void setCrosshairVisible(bool visible) override;
    void setCrosshairVerticalOffset(irr::f32 pixels720) override;
    void startHitConfirm() override;
    void startHitSide(irr::f32 angleDeg) override;
    void resetIndicators() override;
    void setMapTexture(irr::video::ITexture* texture) override;
    void setTrackedPlayer(Player* player) override;
    void setScoreTableVisible(bool visible) override;
    void setCenterTextVisible(bool visible) override;

    Player* getTrackedPlayer() const;
    bool isScoreTableVisible() const;
    irr::u32 getTabState() const;
    void setTabState(irr::u32 state);

    // ---- parts ----
    // The chat part carries the game input's operations (open, close, scroll, resize, tabs).
    HudChat& getChat() const { return *chat; }
    HudGauges& getGauges() const { return *gauges; }
    HudNotices& getNotices() const { return *notices; }
    HudMessages& getMessages() const { return *messages; }
    TextArea* getKillFeedTextArea() const { return killFeedArea; }
    GameStats* getGameStats() const { return gameStats; }
    MiniMap* getMiniMap() const { return miniMap; }

    // Runs the per-frame decision, then the children's passes.
    void OnPostRender(irr::u32 timeMs) override;
    // Panel, children, FPS box, speed, kit icon and tab image (HUDDraw.cpp).
    void draw() override;

private:
    void setSkinFont();
    void addKillFeed(irr::s32 width);
    void clearHighlightColour();
    void drawFps();

    World* world;
    IViewHost* view;
    std::unique_ptr<HudGauges> gauges;
    std::unique_ptr<HudChat> chat;
    TextArea* killFeedArea = nullptr;
    GameStats* gameStats = nullptr;
    MiniMap* miniMap = nullptr;
    std::unique_ptr<HudNotices> notices;
    std::unique_ptr<HudMessages> messages;
    std::unique_ptr<HudFrame> frame;
};
