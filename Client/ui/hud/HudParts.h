#pragma once

#include <irrTypes.h>
#include <rect.h>

namespace irr
{
namespace gui
{
class IGUIEditBox;
class IGUIElement;
class IGUIEnvironment;
} // namespace gui
namespace video
{
class ITexture;
}
} // namespace irr

class TextArea;

// What the HUD's parts share when they build and draw their elements.
namespace hudparts
{
// From the driver's cache, which keeps it; none when the file is missing.
irr::video::ITexture* texture(irr::gui::IGUIEnvironment* environment, const char* path);
// A text area under the parent (which keeps it) at x, y of that size, showing that many rows.
TextArea* addTextArea(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent, irr::s32 x, irr::s32 y,
                      irr::s32 width, irr::s32 height, irr::u32 lines);
void hideAndDisable(irr::gui::IGUIElement* element);
// The whole picture as a source rectangle.
irr::core::recti wholeImage(const irr::video::ITexture* texture);
} // namespace hudparts
