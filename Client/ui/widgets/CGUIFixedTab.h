#pragma once

#include <IGUITabControl.h>

namespace irr
{
namespace gui
{

// A page of CGUIFixedTabControl: the children shown while its tab is active, on an
// optional background.
class CGUIFixedTab : public IGUITab
{
public:
    CGUIFixedTab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::recti& rectangle, s32 id);

    s32 getNumber() const override { return number; }
    void setNumber(s32 value) { number = value; }
    void draw() override;
    void setDrawBackground(bool draw = true) override { drawBackground = draw; }
    void setBackgroundColor(video::SColor c) override { backgroundColour = c; }
    bool isDrawingBackground() const override { return drawBackground; }
    video::SColor getBackgroundColor() const override { return backgroundColour; }
    void setTextColor(video::SColor c) override;
    video::SColor getTextColor() const override { return textColour; }
    bool isTextColourOverridden() const { return overrideTextColour; }
    // The skin's button text colour, unless a text colour was set.
    void refreshSkinColours();

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
    s32 number;
    video::SColor backgroundColour{0};
    bool overrideTextColour = false;
    video::SColor textColour{255, 0, 0, 0};
    bool drawBackground = false;
};

} // namespace gui
} // namespace irr
