/*
 * Sets up the options for a running match on top of the base options menu: the in-game buttons,
 * CONTROLS and AUDIO tabs with the volumes on the second, and a fresh load on every show.
 */
#include "ui/menus/InGameOptionsMenu.h"

#include "core/IrrIni.h"
#include "ui/UserInterface.h"

#include <IGUITabControl.h>

InGameOptionsMenu::InGameOptionsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
    : OptionsMenuBase(parent, environment, "InGameOptionsMenu")
{
    addInGameBackground();
    addButtons({kGuiBackToGame, kGuiSaveInGameOptions, "InGameOptionsMenu Back Button Sprite Bank",
                "InGame Options Default Button Sprite Bank", "InGame Options Save Button Sprite Bank"});
    const std::vector<irr::gui::IGUITab*> tabs = addTabs({L"CONTROLS", L"AUDIO"});
    // tabs[1] is the AUDIO tab, and the Master row sits 20 pixels from its top.
    pages.buildVolumes(Environment, tabs[1], 20);
    IMenuView::hide();
}

void InGameOptionsMenu::show()
{
    IMenuView::show();
    load();
}

// Nothing of its own to add: the file is written as the pages left it.
bool InGameOptionsMenu::storeMore(irr::io::IrrIni& settings, bool)
{
    settings.save();
    return true;
}
