#pragma once

#include "core/EngineRef.h"
#include "ui/widgets/RenderTargetCache.h"

#include <IGUIElement.h>
#include <SColor.h>

namespace irr
{
namespace gui
{
class IGUIFont;
}
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

// A gauge from 0 to 100 percent, filled from the left or (vertical) from the bottom, with
// colours or textures, a border outside its rectangle and optionally its value as "n %".
// It is drawn into its own render-target texture only when a setter changed something, and
// that texture is shown every frame; without render-target support it draws directly.
//
// Holds one reference on each image texture; the render target belongs to the driver and
// is removed from it when replaced or when the bar goes. Main thread only.
class ProgressBar : public irr::gui::IGUIElement
{
public:
    ProgressBar(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent);
    ~ProgressBar() override;

    // Values of 100 and more store 100.
    void setValue(irr::u32 percent);
    void setFont(irr::gui::IGUIFont* newFont);
    void setShowText(bool on);
    void setVertical(bool on);
    void setBorderWidth(irr::u32 pixels);
    // The colour setters mark the bar for redrawing only when the colour changes.
    void setFillColor(irr::video::SColor colour);
    void setBackgroundColor(irr::video::SColor colour);
    void setBorderColor(irr::video::SColor colour);
    void setTextColor(irr::video::SColor colour);
    // Each grabs the new texture and drops the old one; none uses the colour.
    void setFillTexture(irr::video::ITexture* texture);
    void setBackgroundTexture(irr::video::ITexture* texture);

    irr::u32 getValue() const { return value; }
    bool getShowText() const { return showText; }
    bool isVertical() const { return vertical; }
    irr::u32 getBorderWidth() const { return borderWidth; }
    irr::video::SColor getFillColor() const { return fillColor; }
    irr::video::SColor getBackgroundColor() const { return backgroundColor; }
    irr::video::SColor getTextColor() const { return textColor; }
    irr::video::ITexture* getFillTexture() const { return fillTexture.get(); }
    irr::video::ITexture* getBackgroundTexture() const { return backgroundTexture.get(); }
    irr::video::ITexture* getRenderTarget() const { return renderTarget.getTexture(); }
    bool isDirty() const { return dirty; }

    // The filled part of a box (L, T)-(R, B) at the current value.
    irr::core::recti filledPart(const irr::core::recti& box) const;

    void draw() override;

private:
    void renderToTarget();
    void drawContent(const irr::core::recti& box);
    void drawBorder(const irr::core::recti& box);
    void setColour(irr::video::SColor& slot, irr::video::SColor colour);

    EngineRef<irr::video::IVideoDriver> driver;
    irr::gui::IGUIFont* font = nullptr;
    bool showText = true;
    irr::u32 value = 100;
    bool vertical = false;
    irr::u32 borderWidth = 1;
    irr::video::SColor fillColor{0xFF00FFFF};
    irr::video::SColor backgroundColor{0xFFFFFFFF};
    irr::video::SColor borderColor{0xFF000000};
    irr::video::SColor textColor{0xFFFFFF00};
    EngineRef<irr::video::ITexture> fillTexture;
    EngineRef<irr::video::ITexture> backgroundTexture;
    RenderTargetCache renderTarget{driver.get()}; // goes before the driver it borrows
    bool dirty = true;
};
