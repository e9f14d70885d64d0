/*
 * A tab page that draws an optional background rectangle under its children and holds the caption
 * colour its CGUIFixedTabControl draws the tab with. The colour follows the skin's button text
 * colour on each refreshSkinColours call until setTextColor pins it. Reading attributes restores
 * the settings and then adds the page to a CGUIFixedTabControl parent, making it active if it is
 * visible.
 */
#include "ui/widgets/CGUIFixedTab.h"

#include "ui/widgets/CGUIFixedTabControl.h"

#include <IAttributes.h>
#include <IGUIEnvironment.h>
#include <IGUISkin.h>
#include <IVideoDriver.h>

namespace irr
{
namespace gui
{

CGUIFixedTab::CGUIFixedTab(s32 tabNumber, IGUIEnvironment* environment, IGUIElement* parent,
                           const core::recti& rectangle, s32 id)
    : IGUITab(environment, parent, id, rectangle), number(tabNumber)
{
    refreshSkinColours();
}

void CGUIFixedTab::refreshSkinColours()
{
    // Once setTextColor has run, the stored colour stays; the control calls this for every tab it
    // draws, so captions that are not pinned follow skin changes.
    if (overrideTextColour)
        return;
    if (IGUISkin* skin = Environment->getSkin())
        textColour = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUIFixedTab::setTextColor(video::SColor c)
{
    overrideTextColour = true;
    textColour = c;
}

void CGUIFixedTab::draw()
{
    if (!IsVisible)
        return;
    if (drawBackground)
        Environment->getVideoDriver()->draw2DRectangle(backgroundColour, AbsoluteRect, &AbsoluteClippingRect);
    IGUIElement::draw();
}

void CGUIFixedTab::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUITab::serializeAttributes(out, options);
    out->addInt("TabNumber", number);
    out->addBool("DrawBackground", drawBackground);
    out->addColor("BackColor", backgroundColour);
    out->addBool("OverrideTextColorEnabled", overrideTextColour);
    out->addColor("TextColor", textColour);
}

void CGUIFixedTab::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUITab::deserializeAttributes(in, options);
    setNumber(in->getAttributeAsInt("TabNumber"));
    setDrawBackground(in->getAttributeAsBool("DrawBackground"));
    setBackgroundColor(in->getAttributeAsColor("BackColor"));
    // setTextColor always sets the override flag, so the flag is cleared again when the saved one
    // was false; the loaded colour then lasts only until the next refresh.
    setTextColor(in->getAttributeAsColor("TextColor"));
    if (!in->getAttributeAsBool("OverrideTextColorEnabled"))
        overrideTextColour = false;
    // A page under a CGUIFixedTabControl joins its tab array; addTab skips a page that is already
    // there.
    auto* control = dynamic_cast<CGUIFixedTabControl*>(Parent);
    if (!control)
        return;
    control->addTab(this);
    if (isVisible())
        control->setActiveTab(this);
}

} // namespace gui
} // namespace irr
