#pragma once

#include "ui/ILoginWindow.h"
#include "ui/menus/IWindowView.h"

namespace irr
{
namespace gui
{
class IGUICheckBox;
class IGUIEditBox;
class IGUIStaticText;
} // namespace gui
} // namespace irr

// The login dialog: user name, password (shown as '*'), "Auto login" and a red error text
// for input errors and the server's refusals.
class LoginWindow : public IWindowView, public ILoginWindow
{
public:
    LoginWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                const irr::core::recti& rectangle);

    // Shows the window with the error hidden and the focus in the user name box.
    void show() override;

    void setUserNameText(const irr::core::stringw& text) override;
    void setPasswordText(const irr::core::stringw& text) override;
    void setErrorText(const irr::core::stringw& text) override;
    void setErrorVisible(bool visible) override;

    irr::core::stringw getUserNameText() const override;
    irr::core::stringw getPasswordText() const override;
    bool isAutoLogin() const override;
    irr::core::stringw getErrorText() const;
    bool isErrorVisible() const;
    void setAutoLogin(bool ticked);

private:
    irr::gui::IGUIEditBox* userName;
    irr::gui::IGUIEditBox* password;
    irr::gui::IGUIStaticText* errorText;
    irr::gui::IGUICheckBox* autoLogin;
};
