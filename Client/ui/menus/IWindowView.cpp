#include "ui/menus/IWindowView.h"

#include "ui/menus/IMenuView.h"

#include <IGUIButton.h>

IWindowView::IWindowView(const irr::core::recti& rectangle, irr::gui::IGUIElement* parent,
                         irr::gui::IGUIEnvironment* environment)
    : DialogWindow(environment, parent, -1, rectangle)
{
    IWindowView::hide();
}

void IWindowView::show() { showViewAndChildren(this, true); }
void IWindowView::hide() { showViewAndChildren(this, false); }

void IWindowView::hideTitleButtons(bool alsoClose)
{
    irr::gui::IGUIButton* buttons[] = {getMinimizeButton(), getMaximizeButton(), alsoClose ? getCloseButton() : nullptr};
    for (irr::gui::IGUIButton* button : buttons)
    {
        if (!button)
            continue;
        button->setVisible(false);
        button->setEnabled(false);
    }
}
