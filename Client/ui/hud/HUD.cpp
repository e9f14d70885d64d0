#include "ui/hud/HUD.h"

#include "core/EngineRef.h"
#include "core/Logger.h"
#include "ui/widgets/TextArea.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IVideoDriver.h>

const char* const HUD::skinFontPath = "./media/fonts/fontlucida.png";

namespace
{
// Every child of the element, and the element itself, shown or hidden and enabled or not.
void setAll(irr::gui::IGUIElement* element, bool visible, bool enabled)
{
    element->setVisible(visible);
    element->setEnabled(enabled);
    for (irr::gui::IGUIElement* child : element->getChildren())
    {
        child->setVisible(visible);
        child->setEnabled(enabled);
    }
}

void enableAll(irr::gui::IGUIElement* element, bool enabled)
{
    element->setEnabled(enabled);
    for (irr::gui::IGUIElement* child : element->getChildren())
        child->setEnabled(enabled);
}
} // namespace

HUD::HUD(IViewHost* viewIn, World* worldIn, irr::gui::IGUIEnvironment* environment)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, environment->getRootGUIElement(), -1,
                  irr::core::recti(0, 0, 0, 0)),
      world(worldIn), view(viewIn)
{
    setSkinFont();
    const irr::core::dimension2du screen = environment->getVideoDriver()->getScreenSize();
    const irr::s32 w = static_cast<irr::s32>(screen.Width);
    const irr::s32 h = static_cast<irr::s32>(screen.Height);

    chatArea = addTextArea(5, h - 140, 370, 135, 6);

    killFeedArea = addTextArea(w - 505, 5, 500, 140, 7);
    killFeedArea->setBorderWidth(0);
    killFeedArea->setBackgroundColor(irr::video::SColor(0x00FFFFFF));
    killFeedArea->setWordWrap(false);
    killFeedArea->setTextAlignment(TextArea::kAlignRight);
    killFeedArea->setLineSpacing(5);
    killFeedArea->setVisible(true);

    damageArea = addTextArea(5, h - 140, 370, 135, 6);
    damageArea->setVisible(false);

    // Halves of the screen are unsigned, the area's own half signed, as everywhere else.
    captionArea = addTextArea(static_cast<irr::s32>(screen.Width / 2) - 75, h - 75, 150, 70, 4);
    captionArea->setVisible(false);
    captionArea->setTextAlignment(TextArea::kAlignCentre);
    captionArea->setWordWrap(false);

    HUD::hide();
}

void HUD::setSkinFont()
{
    irr::gui::IGUIFont* font = Environment->getFont(skinFontPath);
    if (!font)
    {
        Logger::getInstance().logf(1, "Could not load font %s", skinFontPath);
        return;
    }
    Environment->getSkin()->setFont(font, irr::gui::EGDF_DEFAULT);
}

TextArea* HUD::addTextArea(irr::s32 x, irr::s32 y, irr::s32 width, irr::s32 height, irr::u32 lines)
{
    TextArea* area = keptByParent(new TextArea(Environment, this));
    area->setSize(width, height);
    area->setPosition(x, y);
    area->setMaxLines(lines);
    return area;
}

void HUD::hideAndDisable(irr::gui::IGUIElement* element)
{
    element->setVisible(false);
    element->setEnabled(false);
}

// The skin's 3D highlight is the menus' colour; over the match it would outline the HUD's
// elements.
void HUD::clearHighlightColour()
{
    Environment->getSkin()->setColor(irr::gui::EGDC_3D_HIGH_LIGHT, irr::video::SColor(0x00000000));
}

void HUD::show()
{
    setAll(this, true, true);
    hideAndDisable(damageArea);
    hideAndDisable(captionArea);
    clearHighlightColour();
}

void HUD::hide() { setAll(this, false, false); }

void HUD::enable()
{
    enableAll(this, true);
    clearHighlightColour();
}

void HUD::disable() { enableAll(this, false); }

ITextArea& HUD::getChatArea() { return *chatArea; }
ITextArea& HUD::getKillFeedArea() { return *killFeedArea; }
ITextArea& HUD::getDamageArea() { return *damageArea; }
ITextArea& HUD::getCaptionArea() { return *captionArea; }
