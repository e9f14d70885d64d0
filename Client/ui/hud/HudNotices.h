#pragma once

#include "ui/hud/HudParts.h"

class Player;

// The HUD's texts in the middle of the screen: the big centre text, the spectator caption
// below it and the power-up notice. The areas are children of the HUD, which keeps them.
// Made and owned by the HUD; main thread only.
class HudNotices
{
public:
    static const char* const centerFontPath;

    HudNotices(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent, irr::s32 width, irr::s32 height);
    HudNotices(const HudNotices&) = delete;
    HudNotices& operator=(const HudNotices&) = delete;

    TextArea* getCenterTextArea() const { return centerArea; }
    TextArea* getCaptionTextArea() const { return captionArea; }
    TextArea* getPowerUpTextArea() const { return powerUpArea; }
    // The one white line of the centre text, shown.
    void setCentreText(const wchar_t* text);
    // The spectator's caption in place of the one before: "Following" the player in red,
    // its kills and its deaths in white.
    void showCaption(const Player& followed);
    // All three hidden and disabled until the post-render pass or their users show them.
    void hideAndDisable();

private:
    void fillPowerUpNotice();

    TextArea* centerArea = nullptr;
    TextArea* captionArea = nullptr;
    TextArea* powerUpArea = nullptr;
};
