/*
 * Builds the start menu view: a background, three image buttons along the bottom, four dialog
 * windows centred on the screen and a one-line disconnect notice, and the view ends construction
 * hidden. show and hide switch the view itself and always hide the four windows, so each visit
 * starts with only the buttons. show keeps the disconnect notice up only when it was already
 * visible and its display time has not yet run out.
 */
#include "ui/menus/StartMenu.h"

#include "core/EngineRef.h"
#include "ui/UserInterface.h"
#include "ui/menus/AddServerWindow.h"
#include "ui/menus/LoginWindow.h"
#include "ui/menus/MenuImageButton.h"
#include "ui/menus/RegisterWindow.h"
#include "ui/menus/ServerListWindow.h"
#include "ui/Line.h"
#include "ui/widgets/Notification.h"
#include "ui/UiClock.h"

using irr::core::recti;
using irr::s32;

namespace
{
// Integer halves on both sides, e.g. a 1024x768 screen and a 700x400 window give (162, 184, 862,
// 584); an odd width or height loses one pixel.
recti centred(s32 screenWidth, s32 screenHeight, s32 width, s32 height)
{
    return recti(screenWidth / 2 - width / 2, screenHeight / 2 - height / 2, screenWidth / 2 + width / 2,
                 screenHeight / 2 + height / 2);
}
} // namespace

StartMenu::StartMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
    : IMenuView(parent, environment)
{
    const s32 w = screenWidth();
    const s32 h = screenHeight();
    addBackground();
    addButtons();
    // Irrlicht draws children in the order they were added, so the windows, added after the
    // background and buttons, draw over them, and the notice, added last, draws over everything.
    serverListWindow = keptByParent(new ServerListWindow(environment, this, centred(w, h, 700, 400)));
    addServerWindow = keptByParent(new AddServerWindow(environment, this, centred(w, h, 300, 190)));
    loginWindow = keptByParent(new LoginWindow(environment, this, centred(w, h, 460, 400)));
    registerWindow = keptByParent(new RegisterWindow(environment, this, centred(w, h, 460, 400)));
    addDisconnectNotice();
    // Only the base hide runs here, not StartMenu::hide.
    IMenuView::hide();
}

void StartMenu::addButtons()
{
    const s32 w = screenWidth();
    const s32 h = screenHeight();
    // All three buttons span y from h-72 to h-24; they are centred at a quarter, a half and three
    // quarters of the width, the middle one 128 wide and the outer two 96.
    addMenuImageButton(Environment, this, recti(w / 2 - w / 4 - 48, h - 72, w / 2 - w / 4 + 48, h - 24), kGuiPlay,
                       "StartMenu Play Button Sprite Bank", "media/textures/menu/btn_play.png");
    addMenuImageButton(Environment, this, recti(w / 2 - 64, h - 72, w / 2 + 64, h - 24), kGuiOptions,
                       "StartMenu Options Button Sprite Bank", "media/textures/menu/btn_options.png");
    // The third button carries the kGuiCredits id while showing the quit sprite.
    addMenuImageButton(Environment, this, recti(w / 2 + w / 4 - 48, h - 72, w / 2 + w / 4 + 48, h - 24), kGuiCredits,
                       "StartMenu Quit Button Sprite Bank", "media/textures/menu/btn_quit.png");
}

void StartMenu::addDisconnectNotice()
{
    disconnectNotice = keptByParent(new Notification(0, Environment, this));
    disconnectNotice->setSize(230, 40);
    disconnectNotice->centerOnScreen();
    disconnectNotice->setBackgroundColor(irr::video::SColor(0xAFC8C8C8));
    disconnectNotice->setBorderColor(irr::video::SColor(0xFFFFFFFF));
    disconnectNotice->setDisplayTime(7);
    disconnectNotice->setMaxLines(1);
    disconnectNotice->setPadding(10);
    disconnectNotice->setVisible(false);
    disconnectNotice->setWordWrap(false);
    disconnectNotice->setTextAlignment(TextArea::kAlignCentre);
    disconnectNotice->clear();
    auto line = std::make_unique<Line>(0u);
    line->addText(L"You have been disconnected from the server", irr::video::SColor(0xFFFFFF00));
    disconnectNotice->addLine(std::move(line));
}

void StartMenu::hideWindows()
{
    serverListWindow->hide();
    addServerWindow->hide();
    loginWindow->hide();
    registerWindow->hide();
}

void StartMenu::show()
{
    // Read before IMenuView::show so the decision below rests on the notice's state as it was
    // before this call.
    const bool noticeWasVisible = disconnectNotice->isVisible();
    IMenuView::show();
    hideWindows();
    const irr::u32 duration = disconnectNotice->getDisplayTime();
    // A display time of 0 never runs out; the sum is taken in 64 bits so it cannot wrap, e.g.
    // shown at 100 with 7 seconds runs out once the clock reads 107.
    const bool runOut = duration != 0 && static_cast<irr::u64>(uiClockSeconds()) >=
                                             static_cast<irr::u64>(disconnectNotice->getShowTime()) + duration;
    if (!noticeWasVisible || runOut)
    {
        disconnectNotice->setEnabled(false);
        disconnectNotice->setVisible(false);
    }
}

void StartMenu::hide()
{
    IMenuView::hide();
    hideWindows();
}
