#pragma once

#include <irrTypes.h>
#include <rect.h>

namespace irr
{
namespace gui
{
class IGUIButton;
class IGUIElement;
class IGUIEnvironment;
} // namespace gui
} // namespace irr

// A caption-less menu button whose look comes from a sprite bank named bankName holding
// the normal image and the active image (the same file name with "_a" before ".png"):
// normal while up and unfocused, active while pressed or under the mouse. A missing
// image leaves that state blank; a bank name already taken reuses that bank's images.
irr::gui::IGUIButton* addMenuImageButton(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                                         const irr::core::recti& rectangle, irr::s32 id, const char* bankName,
                                         const char* normalImage, bool singleImage = false);

// "name.png" -> "name_a.png".
const char* activeImagePath(const char* normalImage, char* buffer, unsigned bufferSize);
