/*
 * Builds TextArea lines piece by piece: each text or image call appends one entry to the parallel
 * texts and colours lists, and each image also goes, in order, to its own list. The lifetime
 * checks compare unsigned seconds from the UI clock.
 */
#include "ui/Line.h"

#include "ui/UiClock.h"

#include <ITexture.h>

const wchar_t* const Line::imagePlaceholder = L"[Image_placeholder]";

// Only a timed line reads the clock; a permanent line keeps created at 0.
Line::Line(irr::u32 lifetimeSec)
    : lifetime(lifetimeSec), created(lifetimeSec != 0 ? uiClockSeconds() : 0), font(nullptr)
{
}

Line::Line(irr::gui::IGUIFont* fontOverride) : lifetime(0), created(0), font(fontOverride) {}

Line::~Line() = default;

void Line::addText(const irr::core::stringw& text, irr::video::SColor colour)
{
    texts.push_back(text);
    colors.push_back(colour);
}

void Line::addImage(irr::video::ITexture* image)
{
    // No image means no placeholder either, so placeholders and images stay paired.
    if (!image)
        return;
    texts.push_back(imagePlaceholder);
    colors.push_back(irr::video::SColor(0xFFFFFFFF));
    images.push_back(shareRef(image));
}

std::unique_ptr<Line> Line::cloneAsRow() const
{
    // The font constructor gives the copy lifetime 0 and keeps the font override.
    std::unique_ptr<Line> row(new Line(font));
    row->texts = texts;
    row->colors = colors;
    row->images = images;
    return row;
}

bool Line::hasExpired(irr::u32 nowSec) const
{
    // Example: created 100 and lifetime 5 is pending up to and including 105, and expired from
    // 106.
    return lifetime != 0 && created + lifetime < nowSec;
}

bool Line::isPending(irr::u32 nowSec) const
{
    return lifetime != 0 && nowSec <= created + lifetime;
}

bool isImagePlaceholder(const irr::core::stringw& piece)
{
    return piece.equals_ignore_case(Line::imagePlaceholder);
}

irr::core::stringw widenBytes(const std::string& text)
{
    irr::core::stringw wide;
    wide.reserve(static_cast<irr::u32>(text.size()) + 1);
    // The cast through unsigned char keeps high bytes from turning negative, so byte 200 becomes
    // code point 200.
    for (char c : text)
        wide.append(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}
