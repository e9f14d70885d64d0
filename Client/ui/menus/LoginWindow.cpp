#include "ui/menus/LoginWindow.h"

#include "ui/UserInterface.h"

#include <IGUIButton.h>
#include <IGUICheckBox.h>
#include <IGUIEditBox.h>
#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>

irr::gui::IGUIStaticText* addErrorText(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                                       irr::s32 clientWidth)
{
    irr::gui::IGUIStaticText* text =
        environment->addStaticText(L"", irr::core::recti(100, 30, clientWidth - 10, 70), true, true, parent, -1, true);
    text->setBackgroundColor(irr::video::SColor(0xFFC83232));
    text->setOverrideColor(irr::video::SColor(0xFF000000));
    text->setVisible(false);
    text->setTabStop(false);
    return text;
}

irr::gui::IGUIEditBox* addLabelledEditBox(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                                          irr::s32 top, const wchar_t* label, irr::u32 maxCharacters,
                                          bool passwordBox)
{
    irr::gui::IGUIEditBox* box = environment->addEditBox(L"", irr::core::recti(100, top, 300, top + 20), true, parent);
    box->setMax(maxCharacters);
    box->setOverrideColor(irr::video::SColor(0xFF141414));
    if (passwordBox)
        box->setPasswordBox(true, L'*');
    environment->addStaticText(label, irr::core::recti(10, top, 100, top + 20), false, false, parent, -1, false);
    return box;
}

LoginWindow::LoginWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                         const irr::core::recti& rectangle)
    : IWindowView(rectangle, parent, environment)
{
    setText(L"Login");
    setDraggable(false);
    setMinSize(irr::core::dimension2du(rectangle.getWidth(), rectangle.getHeight()));
    setMaxSize(irr::core::dimension2du(rectangle.getWidth(), rectangle.getHeight()));
    const irr::s32 cw = clientWidth();
    const irr::s32 ch = clientHeight();
    environment->addButton(irr::core::recti(10, ch - 15, 110, ch + 15), this, kGuiLogin, L"Login", L"Login");
    environment->addButton(irr::core::recti(cw - 110, ch - 15, cw - 10, ch + 15), this, kGuiShowRegister, L"Register",
                           L"Go to Register Window");
    userName = addLabelledEditBox(environment, this, 80, L"Username: ", 30, false);
    password = addLabelledEditBox(environment, this, 120, L"Password: ", 40, true);
    autoLogin = environment->addCheckBox(false, irr::core::recti(100, 160, 300, 180), this, -1, L"Auto login");
    errorText = addErrorText(environment, this, cw);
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
