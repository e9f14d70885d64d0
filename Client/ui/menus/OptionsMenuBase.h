#pragma once

#include "ui/IOptionsPage.h"
#include "ui/menus/ControlsAudioPages.h"
#include "ui/menus/IMenuView.h"

#include <initializer_list>
#include <vector>

namespace irr
{
namespace gui
{
class CGUIFixedTabControl;
class IGUITab;
} // namespace gui
namespace io
{
class IrrIni;
}
} // namespace irr

// What the options menu and the in-game options menu share: Back, Default and Save along
// the bottom, the tab control that opens on the CONTROLS page, and the reading and writing
// of the CONTROLS and AUDIO pages in "client.ini". A menu adds its own values through
// loadMore, storeMore and handleMore.
class OptionsMenuBase : public IMenuView, public IOptionsPage
{
public:
    bool OnEvent(const irr::SEvent& event) override;

    // The pages from the settings file; values that needed repair are written back at once.
    void load();
    // Restores the built-in defaults and loads them.
    void standard() override;

    const ControlsAudioPages& getPages() const { return pages; }
    irr::gui::CGUIFixedTabControl* getTabControl() const { return tabs; }

protected:
    // The ids of the Back and Save buttons and the sprite bank names of the three buttons.
    struct Buttons
    {
        irr::s32 backId;
        irr::s32 saveId;
        const char* backBank;
        const char* defaultBank;
        const char* saveBank;
    };

    // name prefixes the log lines of load, save and standard.
    OptionsMenuBase(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment, const char* name);

    void addButtons(const Buttons& buttons);
    // The tab control with one page per title, in order; the first page gets the controls.
    std::vector<irr::gui::IGUITab*> addTabs(std::initializer_list<const wchar_t*> titles);
    // Writes the pages and the menu's own values; false when the menu refused a value.
    bool store(bool mayRestart);

    // The menu's own values, read after the pages (set repair for a value out of range).
    virtual void loadMore(const irr::io::IrrIni& settings, bool& repair);
    // The menu's own values, written after the pages; false when one was refused.
    virtual bool storeMore(irr::io::IrrIni& settings, bool mayRestart) = 0;
    // A GUI event the pages did not take.
    virtual void handleMore(const irr::SEvent& event);

    ControlsAudioPages pages;

private:
    const char* name;
    irr::gui::CGUIFixedTabControl* tabs = nullptr;
};
