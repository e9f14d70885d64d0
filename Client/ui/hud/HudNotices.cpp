/*
 * Builds the three text areas of the HUD's middle notices and fills them. The constructor places
 * each area relative to the screen's midpoint or bottom edge, hides it, and fills the power-up
 * notice once from the workshop catalogue. setCentreText and showCaption clear their area and
 * write new lines on each call. hideAndDisable hides all three together, and the parent element
 * keeps the areas.
 */
#include "ui/hud/HudNotices.h"

#include "ui/Line.h"
#include "ui/hud/HudParts.h"
#include "ui/widgets/TextArea.h"
#include "world/Player.h"
#include "world/TankWorkshop.h"

#include <string>

#include <IGUIEnvironment.h>

using irr::s32;
using irr::u32;

const char* const HudNotices::centerFontPath = "./media/fonts/stencil_big.xml";

namespace
{
const irr::video::SColor kCaptionNameColour(0xFFC80000);
const irr::video::SColor kCaptionCountColour(0xFFFFFFFF);

std::unique_ptr<Line> colouredLine(const irr::core::stringw& text, irr::video::SColor colour)
{
    auto line = std::make_unique<Line>(0);
    line->addText(text, colour);
    return line;
}

std::unique_ptr<Line> whiteLine(const irr::core::stringw& text)
{
    return colouredLine(text, irr::video::SColor(0xFFFFFFFF));
}

// The decimal count followed by the word: 3 and " kills" give "3 kills". It is built as a narrow
// string first, then widened.
irr::core::stringw countText(std::size_t count, const char* what)
{
    return irr::core::stringw((std::to_string(count) + what).c_str());
}
} // namespace

HudNotices::HudNotices(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent, s32 width, s32 height)
{
    // Halving the width: 1280 gives midX 640, so the centre area's left edge is 640 - 200 = 440.
    const s32 midX = static_cast<s32>(static_cast<u32>(width) / 2);
    const s32 midY = static_cast<s32>(static_cast<u32>(height) / 2);
    // A 400×45 box centred on the screen's midpoint, holding at most 6 rows.
    centerArea = hudparts::addTextArea(environment, parent, midX - 400 / 2, midY - 45 / 2, 400, 45, 6);
    centerArea->setPadding(10);
    centerArea->setVisible(false);
    centerArea->setWordWrap(false);
    centerArea->setTextAlignment(TextArea::kAlignCentre);
    centerArea->setFont(environment->getFont(centerFontPath)); // none keeps the area's font
    centerArea->setBorderWidth(0);
    centerArea->setBackgroundColor(irr::video::SColor(0x00000000));

    // The caption sits 75 pixels above the bottom edge: a height of 720 puts its top at 645. It
    // holds at most 4 rows for its name, kill and death lines.
    captionArea = hudparts::addTextArea(environment, parent, midX - 150 / 2, height - 75, 150, 70, 4);
    captionArea->setVisible(false);
    captionArea->setTextAlignment(TextArea::kAlignCentre);
    captionArea->setWordWrap(false);

    // A 300×200 box centred on the midpoint. It holds up to 10 rows: a title, a blank line, one
    // row per power-up and the key hint.
    powerUpArea = hudparts::addTextArea(environment, parent, midX - 300 / 2, midY - 200 / 2, 300, 200, 10);
    powerUpArea->setPadding(10);
    powerUpArea->setVisible(false);
    fillPowerUpNotice();
}

void HudNotices::fillPowerUpNotice()
{
    std::vector<std::unique_ptr<Line>> notice;
    notice.push_back(whiteLine(L"PowerUp available"));
    notice.push_back(std::make_unique<Line>(0));
    const TankWorkshop* catalogue = TankWorkshop::getInstance();
    const u32 kinds = catalogue->getPowerUpCount();
    // Kinds that have no PowerUp get no row, but the key hint below still counts every kind.
    for (u32 kind = 0; kind < kinds; ++kind)
        if (const PowerUp* powerUp = catalogue->getPowerUp(kind))
            notice.push_back(whiteLine(powerUp->getName()));
    auto keys = std::make_unique<Line>(0);
    // With 3 kinds this reads "Press key 1-3 to enable the power up".
    keys->addText(irr::core::stringw(L"Press key 1-") + irr::core::stringw(kinds) + L" to enable the power up",
                  irr::video::SColor(0xFF191970));
    notice.push_back(std::move(keys));
    powerUpArea->setLines(std::move(notice));
}

void HudNotices::setCentreText(const wchar_t* text)
{
    // Clearing first leaves the new line as the only one shown.
    centerArea->clear();
    centerArea->addLine(whiteLine(text));
    centerArea->setVisible(true);
}

void HudNotices::showCaption(const Player& followed)
{
    captionArea->clear();
    captionArea->addLine(
        colouredLine(irr::core::stringw("Following ") + widenBytes(followed.getName().c_str()), kCaptionNameColour));
    // The counts are the sizes of the stats' kill and death time lists.
    captionArea->addLine(
        colouredLine(countText(followed.getStats()->getKillTimes().size(), " kills"), kCaptionCountColour));
    captionArea->addLine(
        colouredLine(countText(followed.getStats()->getDeathTimes().size(), " deaths"), kCaptionCountColour));
}

void HudNotices::hideAndDisable()
{
    for (TextArea* area : {centerArea, captionArea, powerUpArea})
        hudparts::hideAndDisable(area);
}
