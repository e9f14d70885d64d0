/*
 * Helpers the HUD's parts share. They look up textures through the environment's video driver,
 * create sized and positioned text areas under a parent, hide and disable an element, and give a
 * texture's full source rectangle.
 */
#include "ui/hud/HudParts.h"

#include "core/EngineRef.h"
#include "ui/widgets/TextArea.h"

#include <IGUIElement.h>
#include <IGUIEnvironment.h>
#include <ITexture.h>
#include <IVideoDriver.h>

namespace hudparts
{
irr::video::ITexture* texture(irr::gui::IGUIEnvironment* environment, const char* path)
{
    return environment->getVideoDriver()->getTexture(path);
}

TextArea* addTextArea(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent, irr::s32 x, irr::s32 y,
                      irr::s32 width, irr::s32 height, irr::u32 lines)
{
    // The new area goes through keptByParent, so the parent element is what keeps it alive.
    TextArea* area = keptByParent(new TextArea(environment, parent));
    area->setSize(width, height);
    area->setPosition(x, y);
    area->setMaxLines(lines);
    return area;
}

void hideAndDisable(irr::gui::IGUIElement* element)
{
    // Disabling as well as hiding keeps the element from taking input.
    element->setVisible(false);
    element->setEnabled(false);
}

irr::core::recti wholeImage(const irr::video::ITexture* texture)
{
    // Uses the original image size, not the size the driver may have scaled the texture to.
    const irr::core::dimension2du size = texture->getOriginalSize();
    return irr::core::recti(0, 0, static_cast<irr::s32>(size.Width), static_cast<irr::s32>(size.Height));
}
} // namespace hudparts
