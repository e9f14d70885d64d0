/*
 * Builds the add-server dialog and hands out its two fields as narrow strings. The constructor
 * lays out the labels, the name and host boxes and the Add and Close buttons, then leaves the
 * window hidden. show resets both fields each time the window opens, and the getters read whatever
 * the user has typed since.
 */
#include "ui/menus/AddServerWindow.h"

#include "ui/GuiElementId.h"

#include <IGUIButton.h>
#include <IGUIEditBox.h>
#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>

const wchar_t* const AddServerWindow::defaultHostText = L"127.0.0.1:20000";

namespace
{
irr::core::stringc narrow(const wchar_t* text)
{
    return irr::core::stringc(irr::core::stringw(text));
}
} // namespace

AddServerWindow::AddServerWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                                 const irr::core::recti& rectangle)
    : IWindowView(rectangle, parent, environment)
{
    setText(L"Add Server");
    setDraggable(true);
    const irr::s32 cw = clientWidth();
    const irr::s32 ch = clientHeight();
    environment->addStaticText(L"Server Name", irr::core::recti(15, 30, cw - 30, 50), false, false, this);
    name = environment->addEditBox(L"", irr::core::recti(15, 50, cw - 30, 70), true, this);
    // The name box takes at most 128 characters and the host box at most 32.
    name->setMax(128);
    name->setOverrideColor(irr::video::SColor(0xFF141414));
    environment->addStaticText(L"Server Host", irr::core::recti(15, 90, cw - 30, 110), false, false, this);
    host = environment->addEditBox(L"", irr::core::recti(15, 110, cw - 30, 130), true, this);
    host->setMax(32);
    host->setOverrideColor(irr::video::SColor(0xFF141414));
    // Both buttons are 30 pixels high and centred on y = ch, so with ch 200 they span y 185 to
    // 215. Add is 100 wide starting at x 15, and Close is 70 wide ending at cw - 15.
    environment->addButton(irr::core::recti(15, ch - 15, 115, ch + 15), this, kGuiAddServer, L"Add");
    environment->addButton(irr::core::recti(cw - 85, ch - 15, cw - 15, ch + 15), this, kGuiCloseAddServer, L"Close");
    IWindowView::hide();
}

void AddServerWindow::show()
{
    IWindowView::show();
    // Passing false keeps the close button, which hides the window, while the minimise and
    // maximise buttons are removed.
    hideTitleButtons(false);
    // Each opening starts with an empty name and the default host, so text from an earlier use
    // does not carry over.
    name->setText(L"");
    host->setText(defaultHostText);
}

void AddServerWindow::focus()
{
    Environment->setFocus(this);
}

irr::core::stringc AddServerWindow::getServerName() const
{
    return narrow(name->getText());
}
irr::core::stringc AddServerWindow::getServerHost() const
{
    return narrow(host->getText());
}
void AddServerWindow::setServerName(const irr::core::stringw& text)
{
    name->setText(text.c_str());
}
void AddServerWindow::setServerHost(const irr::core::stringw& text)
{
    host->setText(text.c_str());
}
