/*
 * Shared frame of the options menus. It lays out the Back, Default and Save image buttons and the
 * tab control, and runs the reading and writing of the settings file through Config. load reads
 * the CONTROLS and AUDIO pages, then the subclass's values, all from one opened file. It closes
 * the file and, if any step flagged a repair, writes everything back with store(false). store
 * first makes sure the device, audio and controls sections exist. GUI events go to the pages
 * first, then to handleMore, and are always passed on to the parent.
 */
#include "ui/menus/OptionsMenuBase.h"

#include "core/Config.h"
#include "core/EngineRef.h"
#include "core/IrrIni.h"
#include "core/Logger.h"
#include "core/SettingsReset.h"
#include "core/SettingsSchema.h"
#include "ui/UserInterface.h"
#include "ui/menus/MenuImageButton.h"
#include "ui/widgets/CGUIFixedTabControl.h"

#include <IGUIEnvironment.h>

using irr::core::recti;

OptionsMenuBase::OptionsMenuBase(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment,
                                 const char* menuName)
    : IMenuView(parent, environment), name(menuName)
{
}

// Save on the left, Default in the middle, Back on the right.
void OptionsMenuBase::addButtons(const Buttons& buttons)
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    // Each button is 48 pixels high and ends 24 above the bottom. On a 1024-wide screen, Back
    // spans x 720..816, Default spans 448..576 and Save spans 208..304. Default's id is the same
    // for every options menu.
    addMenuImageButton(Environment, this, recti(w / 2 + w / 4 - 48, h - 72, w / 2 + w / 4 + 48, h - 24), buttons.backId,
                       buttons.backBank, "media/textures/menu/btn_back.png");
    addMenuImageButton(Environment, this, recti(w / 2 - 64, h - 72, w / 2 + 64, h - 24), kGuiRestoreDefaultOptions,
                       buttons.defaultBank, "media/textures/menu/btn_default.png");
    addMenuImageButton(Environment, this, recti(w / 2 - w / 4 - 48, h - 72, w / 2 - w / 4 + 48, h - 24), buttons.saveId,
                       buttons.saveBank, "media/textures/menu/btn_save.png");
}

std::vector<irr::gui::IGUITab*> OptionsMenuBase::addTabs(std::initializer_list<const wchar_t*> titles)
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    // A 660 by 440 control, centred horizontally and placed 30 pixels above the vertical middle.
    tabs = keptByParent(new irr::gui::CGUIFixedTabControl(
        Environment, this, recti(w / 2 - 330, h / 2 - 250, w / 2 + 330, h / 2 + 190), true, true, -1));
    tabs->setTabExtraWidth(219);
    tabs->setTabHeight(40);
    std::vector<irr::gui::IGUITab*> added;
    for (const wchar_t* title : titles)
        added.push_back(tabs->addTab(title));
    // The controls page goes onto the first tab, so titles must not be empty.
    pages.buildControls(Environment, added.front());
    return added;
}

void OptionsMenuBase::load()
{
    Logger::getInstance().logf(0, "%s::load()", name);
    Config* config = Config::getInstance();
    irr::io::IrrIni* settings = config->open();
    // When the file cannot be opened, the controls keep whatever they showed before.
    if (!settings)
        return;
    bool repair = false;
    pages.load(*settings, repair);
    loadMore(*settings, repair);
    // The file is closed before store opens it again for the repair.
    config->close();
    // The repair store passes mayRestart as false, so values corrected during a load never trigger
    // a device restart.
    if (repair)
        store(false);
}

bool OptionsMenuBase::store(bool mayRestart)
{
    Logger::getInstance().logf(0, "%s::save()", name);
    Config* config = Config::getInstance();
    irr::io::IrrIni* settings = config->open();
    // A file that cannot be opened counts as accepted: nothing is written, and the caller goes on
    // as after a successful save.
    if (!settings)
        return true;
    for (const char* section : {kDeviceSection, kAudioSection, kControlsSection})
        if (!settings->getSection(section))
            settings->addSection(section);
    pages.save(*settings);
    const bool accepted = storeMore(*settings, mayRestart);
    config->close();
    return accepted;
}

void OptionsMenuBase::standard()
{
    Logger::getInstance().logf(0, "%s::standard()", name);
    resetSettingsToDefaults();
    load();
}

void OptionsMenuBase::loadMore(const irr::io::IrrIni&, bool&) {}

void OptionsMenuBase::handleMore(const irr::SEvent&) {}

bool OptionsMenuBase::OnEvent(const irr::SEvent& event)
{
    // Only GUI events of an enabled menu are handled here, and handleMore runs only for events the
    // pages did not take.
    if (isEnabled() && event.EventType == irr::EET_GUI_EVENT && !pages.handle(event))
        handleMore(event);
    // Every event is passed on to the parent, and the parent's answer becomes this method's
    // result.
    return Parent ? Parent->OnEvent(event) : false;
}
