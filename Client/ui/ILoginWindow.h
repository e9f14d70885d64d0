#pragma once

#include "ui/IWindow.h"

#include <irrString.h>

// The start menu's login window: a user name and a password, typed or filled from the
// stored account.
class ILoginWindow : public virtual IWindow
{
public:
    virtual void setUserNameText(const irr::core::stringw& text) = 0;
    virtual void setPasswordText(const irr::core::stringw& text) = 0;
    virtual void setErrorText(const irr::core::stringw& text) = 0;
    virtual void setErrorVisible(bool visible) = 0;
    // The boxes as typed (or as filled from the stored account).
    virtual irr::core::stringw getUserNameText() const = 0;
    virtual irr::core::stringw getPasswordText() const = 0;
    // The "Auto login" box: the login stores the password digest when it is ticked.
    virtual bool isAutoLogin() const = 0;
};

// Stands in while no login window is built.
class NoLoginWindow final : public ILoginWindow, public NoWindow
{
public:
    void setUserNameText(const irr::core::stringw&) override {}
    void setPasswordText(const irr::core::stringw&) override {}
    void setErrorText(const irr::core::stringw&) override {}
    void setErrorVisible(bool) override {}
    irr::core::stringw getUserNameText() const override { return {}; }
    irr::core::stringw getPasswordText() const override { return {}; }
    bool isAutoLogin() const override { return false; }
};
