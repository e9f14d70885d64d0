#pragma once

#include "core/EngineRef.h"

#include <SColor.h>
#include <irrString.h>
#include <irrTypes.h>

#include <memory>
#include <string>
#include <vector>

namespace irr
{
namespace gui
{
class IGUIFont;
}
namespace video
{
class ITexture;
}
} // namespace irr

// One logical line of a TextArea: coloured text pieces and inline images, in order. An
// image piece is the text "[Image_placeholder]" in white; such pieces are paired with the
// images in order, and one without an image left for it shows as text. A line with a
// lifetime disappears from its area once created + lifetime seconds have passed.
class Line
{
public:
    static const wchar_t* const imagePlaceholder;

    // lifetimeSec 0: the line never expires.
    explicit Line(irr::u32 lifetimeSec = 0);
    // A permanent line drawn in its own font instead of the area's.
    explicit Line(irr::gui::IGUIFont* fontOverride);
    virtual ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    void addText(const irr::core::stringw& text, irr::video::SColor colour);
    // Grabs the image. A missing image (none) adds nothing.
    void addImage(irr::video::ITexture* image);

    const std::vector<irr::core::stringw>& getTexts() const { return texts; }
    const std::vector<irr::video::SColor>& getColors() const { return colors; }
    const std::vector<EngineRef<irr::video::ITexture>>& getImages() const { return images; }
    irr::gui::IGUIFont* getFont() const { return font; }
    irr::u32 getLifetime() const { return lifetime; }
    irr::u32 getCreated() const { return created; }

    // A permanent copy of the pieces (images grabbed again), as a row of a text area.
    std::unique_ptr<Line> cloneAsRow() const;

    // Expired once created + lifetime < now (unsigned seconds); never for lifetime 0.
    bool hasExpired(irr::u32 nowSec) const;
    // Has a lifetime that has not run out yet at nowSec.
    bool isPending(irr::u32 nowSec) const;

private:
    irr::u32 lifetime;
    irr::u32 created;
    std::vector<irr::core::stringw> texts;
    std::vector<irr::video::SColor> colors;
    std::vector<EngineRef<irr::video::ITexture>> images;
    irr::gui::IGUIFont* font;
};

// True when the piece reads "[Image_placeholder]", ignoring ASCII case.
bool isImagePlaceholder(const irr::core::stringw& piece);

// Text that came as bytes off the wire (names, chat, announcements), widened byte by byte.
irr::core::stringw widenBytes(const std::string& text);
