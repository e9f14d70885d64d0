#pragma once

#include "ui/menus/OptionsMenuBase.h"

// The options of a running match (menu 5): the options menu's CONTROLS page and its three
// volumes, nothing of the devices. Its save writes only "controls" and the volumes, so the
// match's device and picture settings stay as they are.
class InGameOptionsMenu : public OptionsMenuBase
{
public:
    InGameOptionsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment);

    void show() override;
    bool save() override { return store(false); }

private:
    bool storeMore(irr::io::IrrIni& settings, bool mayRestart) override;
};
