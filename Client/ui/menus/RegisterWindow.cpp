/*
 * Builds and drives the registration window: two bottom buttons that carry the register and
 * back-to-login GUI ids, four labelled edit boxes kept in fields by Field index, and an error text
 * element. The constructor leaves the window hidden. show() makes it visible with the error text
 * hidden and keyboard focus in the user name box. The other methods read or write one edit box or
 * the error text by index, so callers never handle the widgets themselves.
 */
#include "ui/menus/RegisterWindow.h"

#include "ui/GuiElementId.h"

#include <IGUIButton.h>
#include <IGUIEditBox.h>
#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>

RegisterWindow::RegisterWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                               const irr::core::recti& rectangle)
    : IWindowView(rectangle, parent, environment)
{
    setText(L"Register");
    fixInPlace();
    const irr::s32 cw = clientWidth();
    const irr::s32 ch = clientHeight();
    // Both buttons are 30 pixels tall and centred on the client height, from ch - 15 to ch + 15.
    // Register sits 10 pixels from the right edge and Back to Login 10 pixels from the left.
    environment->addButton(irr::core::recti(cw - 130, ch - 15, cw - 10, ch + 15), this, kGuiRegister, L"Register",
                           L"Register New Account");
    environment->addButton(irr::core::recti(10, ch - 15, 110, ch + 15), this, kGuiShowLogin, L"Back to Login",
                           L"Return to the Login Window");
    fields[kUserName] = addLabelledEditBox(80, L"Username: ", 30, false);
    fields[kPassword] = addLabelledEditBox(120, L"Password: ", 40, true);
    fields[kPasswordRepeat] = addLabelledEditBox(160, L"Password (2): ", 40, true);
    fields[kEmail] = addLabelledEditBox(200, L"Email: ", 250, false);
    errorText = addErrorText();
    // The window starts hidden and only becomes visible through show().
    IWindowView::hide();
}

void RegisterWindow::show()
{
    IWindowView::show();
    // Any message left from an earlier attempt is hidden each time the window opens.
    errorText->setVisible(false);
    // Typing starts in the user name box.
    Environment->setFocus(fields[kUserName]);
    hideTitleButtons(true);
}

void RegisterWindow::setErrorText(const irr::core::stringw& text)
{
    errorText->setText(text.c_str());
}
void RegisterWindow::setErrorVisible(bool visible)
{
    errorText->setVisible(visible);
}
irr::core::stringw RegisterWindow::getErrorText() const
{
    return errorText->getText();
}
bool RegisterWindow::isErrorVisible() const
{
    return errorText->isVisible();
}
irr::core::stringw RegisterWindow::getFieldText(Field field) const
{
    // The field is used unchecked as an array index, so it must be below kFieldCount.
    return fields[field]->getText();
}
void RegisterWindow::setFieldText(Field field, const irr::core::stringw& text)
{
    fields[field]->setText(text.c_str());
}

void RegisterWindow::clearFields()
{
    // Every box is emptied, including both password boxes.
    for (irr::gui::IGUIEditBox* field : fields)
        field->setText(L"");
}
