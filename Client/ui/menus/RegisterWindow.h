/*
 * Declares the registration window as both a window view and an IRegisterWindow. The constructor
 * fills the Field-indexed edit box array and the error text, and the overrides read and write
 * them.
 */
#pragma once

#include "ui/IRegisterWindow.h"
#include "ui/menus/IWindowView.h"

namespace irr
{
namespace gui
{
class IGUIEditBox;
class IGUIStaticText;
} // namespace gui
} // namespace irr

// The registration dialog: user name, password twice, e-mail and the red error text.
class RegisterWindow : public IWindowView, public IRegisterWindow
{
public:
    RegisterWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                   const irr::core::recti& rectangle);

    void show() override;
    void setErrorText(const irr::core::stringw& text) override;
    void setErrorVisible(bool visible) override;
    void clearFields() override;

    irr::core::stringw getFieldText(Field field) const override;
    void setFieldText(Field field, const irr::core::stringw& text) override;
    // These two accessors are not part of IRegisterWindow and report the error text's current
    // state.
    irr::core::stringw getErrorText() const;
    bool isErrorVisible() const;

private:
    // Indexed by the Field values, with kFieldCount slots.
    irr::gui::IGUIEditBox* fields[kFieldCount];
    irr::gui::IGUIStaticText* errorText;
};
