#pragma once

#include <IGUIButton.h>

namespace irr
{
namespace gui
{

// The server list's Refresh button: after a click it disables itself and counts down
// "Refresh (5)" to "Refresh (1)", then reads "Refresh" and accepts clicks again. Its id is
// always the refresh id 1007.
//
// Built on the public button interface: an engine push button fills the element and
// does the drawing and mouse handling; this element turns its click into the countdown
// and reports the click under its own id.
class CGUICountDownButton : public IGUIButton
{
public:
    static constexpr s32 elementId = 1007;
    static constexpr u32 defaultCountdownSec = 5;

    CGUICountDownButton(IGUIEnvironment* environment, IGUIElement* parent, const core::recti& rectangle);

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void setText(const wchar_t* text) override;
    void setToolTipText(const wchar_t* text) override;

    void setOverrideFont(IGUIFont* font = 0) override { inner->setOverrideFont(font); }
    IGUIFont* getOverrideFont() const override { return inner->getOverrideFont(); }
    IGUIFont* getActiveFont() const override { return inner->getActiveFont(); }
    void setImage(video::ITexture* image = 0) override { inner->setImage(image); }
    void setImage(video::ITexture* image, const core::rect<s32>& pos) override { inner->setImage(image, pos); }
    void setPressedImage(video::ITexture* image = 0) override { inner->setPressedImage(image); }
    void setPressedImage(video::ITexture* image, const core::rect<s32>& pos) override
    {
        inner->setPressedImage(image, pos);
    }
    void setSpriteBank(IGUISpriteBank* bank = 0) override { inner->setSpriteBank(bank); }
    void setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color = video::SColor(255, 255, 255, 255),
                   bool loop = false) override
    {
        inner->setSprite(state, index, color, loop);
    }
    void setIsPushButton(bool isPushButton = true) override { inner->setIsPushButton(isPushButton); }
    void setPressed(bool pressed = true) override { inner->setPressed(pressed); }
    bool isPressed() const override { return inner->isPressed(); }
    void setUseAlphaChannel(bool useAlphaChannel = true) override { inner->setUseAlphaChannel(useAlphaChannel); }
    bool isAlphaChannelUsed() const override { return inner->isAlphaChannelUsed(); }
    bool isPushButton() const override { return inner->isPushButton(); }
    void setDrawBorder(bool border = true) override { inner->setDrawBorder(border); }
    bool isDrawingBorder() const override { return inner->isDrawingBorder(); }
    void setScaleImage(bool scaleImage = true) override { inner->setScaleImage(scaleImage); }
    bool isScalingImage() const override { return inner->isScalingImage(); }

    u32 getClickTime() const { return clickTime; }
    u32 getCountdown() const { return countdown; }
    const core::stringw& getCaption() const { return caption; }

private:
    void startCountdown();

    IGUIButton* inner;
    u32 clickTime = 0;
    u32 countdown = defaultCountdownSec;
    core::stringw caption;
};

} // namespace gui
} // namespace irr
