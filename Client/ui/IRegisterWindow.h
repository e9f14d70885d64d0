#pragma once

#include "ui/IWindow.h"

#include <irrString.h>

// The start menu's window that registers a new account.
class IRegisterWindow : public virtual IWindow
{
public:
    enum Field
    {
        kUserName,
        kPassword,
        kPasswordRepeat,
        kEmail,
        kFieldCount
    };

    virtual void setErrorText(const irr::core::stringw& text) = 0;
    virtual void setErrorVisible(bool visible) = 0;
    // Empties the user name, password, repeated password and e-mail boxes.
    virtual void clearFields() = 0;
    virtual irr::core::stringw getFieldText(Field field) const = 0;
    virtual void setFieldText(Field field, const irr::core::stringw& text) = 0;
};

// Stands in while no registration window is built.
class NoRegisterWindow final : public IRegisterWindow, public NoWindow
{
public:
    void setErrorText(const irr::core::stringw&) override {}
    void setErrorVisible(bool) override {}
    void clearFields() override {}
    irr::core::stringw getFieldText(Field) const override { return {}; }
    void setFieldText(Field, const irr::core::stringw&) override {}
};
