/*
 * Builds the login dialog as a fixed window whose two buttons report their ids to the GUI. It
 * keeps the edit boxes, check box and error text so that the accessors below read and write them
 * directly. show() later resets the error and puts the focus in the user name box.
 */
#include "ui/menus/LoginWindow.h"

#include "ui/UserInterface.h"

#include <IGUIButton.h>
#include <IGUICheckBox.h>
#include <IGUIEditBox.h>
#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>

LoginWindow::LoginWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                         const irr::core::recti& rectangle)
    : IWindowView(rectangle, parent, environment)
{
    setText(L"Login");
    fixInPlace();
    const irr::s32 cw = clientWidth();
    const irr::s32 ch = clientHeight();
    // Both buttons sit across the client area's bottom edge, 30 pixels tall from ch-15 to ch+15;
    // Login is 10 pixels from the left and Register 10 pixels from the right.
    environment->addButton(irr::core::recti(10, ch - 15, 110, ch + 15), this, kGuiLogin, L"Login", L"Login");
    environment->addButton(irr::core::recti(cw - 110, ch - 15, cw - 10, ch + 15), this, kGuiShowRegister, L"Register",
                           L"Go to Register Window");
    userName = addLabelledEditBox(80, L"Username: ", 30, false);
    password = addLabelledEditBox(120, L"Password: ", 40, true);
    autoLogin = environment->addCheckBox(false, irr::core::recti(100, 160, 300, 180), this, -1, L"Auto login");
    errorText = addErrorText();
    // The dialog is built hidden; nothing of it appears until show() is called.
    IWindowView::hide();
}

void LoginWindow::show()
{
    IWindowView::show();
    errorText->setVisible(false);
    Environment->setFocus(userName);
    hideTitleButtons(true);
}

void LoginWindow::setUserNameText(const irr::core::stringw& text) { userName->setText(text.c_str()); }
void LoginWindow::setPasswordText(const irr::core::stringw& text) { password->setText(text.c_str()); }
void LoginWindow::setErrorText(const irr::core::stringw& text) { errorText->setText(text.c_str()); }
void LoginWindow::setErrorVisible(bool visible) { errorText->setVisible(visible); }
irr::core::stringw LoginWindow::getUserNameText() const { return userName->getText(); }
irr::core::stringw LoginWindow::getPasswordText() const { return password->getText(); }
irr::core::stringw LoginWindow::getErrorText() const { return errorText->getText(); }
bool LoginWindow::isErrorVisible() const { return errorText->isVisible(); }
bool LoginWindow::isAutoLogin() const { return autoLogin->isChecked(); }
void LoginWindow::setAutoLogin(bool ticked) { autoLogin->setChecked(ticked); }
