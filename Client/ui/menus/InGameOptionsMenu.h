#pragma once

#include "ui/menus/ControlsAudioPages.h"
#include "ui/menus/IMenuView.h"

namespace irr
{
namespace gui
{
class CGUIFixedTabControl;
}
} // namespace irr

// The options of a running match (menu 5): the options menu's CONTROLS page and its three
// volumes, nothing of the devices. Its save writes only "controls" and the volumes, so the
// match's device and picture settings stay as they are.
class InGameOptionsMenu : public IMenuView
{
public:
    InGameOptionsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment);

    bool OnEvent(const irr::SEvent& event) override;
    void show() override;

    void load();
    bool save();
    void standard();

    const ControlsAudioPages& getPages() const { return pages; }
    irr::gui::CGUIFixedTabControl* getTabControl() const { return tabs; }

private:
    void createBackButton();
    void createDefaultButton();
    void createSaveButton();
    void createUI();

    irr::gui::CGUIFixedTabControl* tabs = nullptr;
    ControlsAudioPages pages;
};
