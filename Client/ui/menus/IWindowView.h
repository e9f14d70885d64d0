#pragma once

#include "ui/IWindow.h"
#include "ui/widgets/DialogWindow.h"

namespace irr::gui
{
class IGUIEditBox;
class IGUIStaticText;
} // namespace irr::gui

// Base of the dialog windows inside the start menu. Starts hidden; show and hide act on
// the window and its direct children as a menu's do. The title bar's close button hides
// the window (it is never removed).
class IWindowView : public DialogWindow, public virtual IWindow
{
public:
    IWindowView(const irr::core::recti& rectangle, irr::gui::IGUIElement* parent,
                irr::gui::IGUIEnvironment* environment);

    void show() override;
    void hide() override;
    bool isVisible() const override { return DialogWindow::isVisible(); }
    bool isEnabled() const override { return DialogWindow::isEnabled(); }
    void raise() override;

protected:
    void onCloseClicked() override { hide(); }
    // Hides and disables the title bar's minimise and restore buttons (and close when asked).
    void hideTitleButtons(bool alsoClose);
    irr::s32 clientWidth() const { return getClientRect().getWidth(); }
    irr::s32 clientHeight() const { return getClientRect().getHeight(); }

    // The parts the account dialogs (login, register) share.
    // Neither dragged nor resized: the window stays where and as large as it was made.
    void fixInPlace();
    // The error text: a red box with word wrap under the title bar, hidden until needed.
    irr::gui::IGUIStaticText* addErrorText();
    // An edit box `top` pixels down with its label to the left.
    irr::gui::IGUIEditBox* addLabelledEditBox(irr::s32 top, const wchar_t* label, irr::u32 maxCharacters,
                                              bool passwordBox);
};
