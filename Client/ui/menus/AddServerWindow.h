#pragma once

#include "ui/IAddServerWindow.h"
#include "ui/menus/IWindowView.h"

namespace irr
{
namespace gui
{
class IGUIEditBox;
}
} // namespace irr

// The dialog that adds a server to the list by name and "host:port".
class AddServerWindow : public IWindowView, public IAddServerWindow
{
public:
    static const wchar_t* const defaultHostText;

    AddServerWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                    const irr::core::recti& rectangle);

    // Shows the window with an empty name and the host text "127.0.0.1:20000".
    void show() override;
    void focus() override;

    irr::core::stringc getServerName() const override;
    irr::core::stringc getServerHost() const override;
    void setServerName(const irr::core::stringw& text);
    void setServerHost(const irr::core::stringw& text);

private:
    irr::gui::IGUIEditBox* name;
    irr::gui::IGUIEditBox* host;
};
