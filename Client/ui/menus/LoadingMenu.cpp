/*
 * Builds the loading screen: a scaled background picture loaded on first draw, a Cancel button in
 * the centre, and a three-line text area along the bottom for announcements. showAnnouncement
 * replaces the text with a title line and a body line, each in its own colour; clearText empties
 * it.
 */
#include "ui/menus/LoadingMenu.h"

#include "core/EngineRef.h"
#include "core/Logger.h"
#include "ui/Line.h"
#include "ui/widgets/TextArea.h"

#include <IGUIButton.h>
#include <IGUIEnvironment.h>
#include <IGUIImage.h>

#include <utility>

namespace
{
constexpr irr::u32 kAnnouncementTitleColour = 0xFFFFFF64;
constexpr irr::u32 kAnnouncementTextColour = 0xFFFFFFFF;
} // namespace

LoadingMenu::LoadingMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
    : IMenuView(parent, environment)
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    // Added before any other child, so the picture is drawn beneath the button and the text.
    irr::gui::IGUIImage* background = environment->addImage(irr::core::recti(0, 0, w, h), this, -1, nullptr, true);
    setPictureWhenFirstDrawn(background, "media/textures/menu/load_screen.jpg", "Missing loading screen picture");
    background->setScaleImage(true);

    cancelButton = environment->addButton(irr::core::recti(w / 2 - 100, h / 2 - 15, w / 2 + 100, h / 2 + 15), this,
                                          kGuiCancelLoading, L"Cancel");
    // Tab navigation skips the Cancel button.
    cancelButton->setTabStop(false);

    textArea = keptByParent(new TextArea(environment, this));
    textArea->setSize(800, 70);
    textArea->setMaxLines(3);
    textArea->setBorderWidth(0);
    textArea->setBackgroundColor(irr::video::SColor(0x00000000));
    textArea->setTextAlignment(TextArea::kAlignCentre);
    // The 800-wide area is centred horizontally and its bottom lines up with the screen's bottom.
    // At 1024 by 768 it spans x 112 to 912 and y 698 to 768.
    textArea->setPosition(w / 2 - 400, h - 70);
    IMenuView::hide();
}

void LoadingMenu::show()
{
    IMenuView::show();
    textArea->setVisible(true);
}

void LoadingMenu::hide()
{
    IMenuView::hide();
    textArea->setVisible(false);
}

void LoadingMenu::clearText()
{
    textArea->clear();
}

void LoadingMenu::showAnnouncement(const std::string& title, const std::string& text)
{
    // Clearing first means each announcement leaves exactly its two lines.
    textArea->clear();
    auto titleLine = std::make_unique<Line>(0);
    titleLine->addText(widenBytes(title), irr::video::SColor(kAnnouncementTitleColour));
    textArea->addLine(std::move(titleLine));
    auto textLine = std::make_unique<Line>(0);
    textLine->addText(widenBytes(text), irr::video::SColor(kAnnouncementTextColour));
    textArea->addLine(std::move(textLine));
}
