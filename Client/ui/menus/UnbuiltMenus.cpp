/*
 * Placeholder menu view: showing it logs at level 1 that the named menu is not built, then shows
 * it empty.
 */
#include "ui/menus/UnbuiltMenus.h"

#include "core/Logger.h"

UnbuiltMenu::UnbuiltMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment, const char* menuName)
    : IMenuView(parent, environment), name(menuName)
{
}

void UnbuiltMenu::show()
{
    Logger::getInstance().logf(1, "%s is not built yet: showing an empty screen", name);
    IMenuView::show();
}
