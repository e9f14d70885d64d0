#include "ui/menus/InGameOptionsMenu.h"

#include "core/Config.h"
#include "core/EngineRef.h"
#include "core/Logger.h"
#include "core/SettingsReset.h"
#include "core/SettingsSchema.h"
#include "ui/UserInterface.h"
#include "ui/menus/MenuImageButton.h"
#include "ui/widgets/CGUIFixedTabControl.h"

#include "core/IrrIni.h"
#include <IGUIEnvironment.h>

using irr::core::recti;

InGameOptionsMenu::InGameOptionsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
    : IMenuView(parent, environment)
{
    addInGameBackground();
    createBackButton();
    createDefaultButton();
    createSaveButton();
    createUI();
    IMenuView::hide();
}

void InGameOptionsMenu::createBackButton()
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    addMenuImageButton(Environment, this, recti(w / 2 + w / 4 - 48, h - 72, w / 2 + w / 4 + 48, h - 24), kGuiBackToGame,
                       "InGameOptionsMenu Back Button Sprite Bank", "media/textures/menu/btn_back.png");
}

void InGameOptionsMenu::createDefaultButton()
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    addMenuImageButton(Environment, this, recti(w / 2 - 64, h - 72, w / 2 + 64, h - 24), kGuiRestoreDefaultOptions,
                       "InGame Options Default Button Sprite Bank", "media/textures/menu/btn_default.png");
}

void InGameOptionsMenu::createSaveButton()
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    addMenuImageButton(Environment, this, recti(w / 2 - w / 4 - 48, h - 72, w / 2 - w / 4 + 48, h - 24),
                       kGuiSaveInGameOptions, "InGame Options Save Button Sprite Bank",
                       "media/textures/menu/btn_save.png");
}

void InGameOptionsMenu::createUI()
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    tabs = keptByParent(new irr::gui::CGUIFixedTabControl(
        Environment, this, recti(w / 2 - 330, h / 2 - 250, w / 2 + 330, h / 2 + 190), true, true, -1));
    tabs->setTabExtraWidth(219);
    tabs->setTabHeight(40);
    irr::gui::IGUITab* controls = tabs->addTab(L"CONTROLS");
    irr::gui::IGUITab* audio = tabs->addTab(L"AUDIO");
    pages.buildControls(Environment, controls);
    pages.buildVolumes(Environment, audio, 20);
}

void InGameOptionsMenu::show()
{
    IMenuView::show();
    load();
}

void InGameOptionsMenu::load()
{
    Logger::getInstance().log(0, "InGameOptionsMenu::load()");
    Config* config = Config::getInstance();
    irr::io::IrrIni* settings = config->open();
    if (!settings)
        return;
    bool repair = false;
    pages.load(*settings, repair);
    config->close();
    if (repair)
        save();
}

bool InGameOptionsMenu::save()
{
    Logger::getInstance().log(0, "InGameOptionsMenu::save()");
    Config* config = Config::getInstance();
    irr::io::IrrIni* settings = config->open();
    if (!settings)
        return true;
    for (const char* section : {kDeviceSection, kAudioSection, kControlsSection})
        if (!settings->getSection(section))
            settings->addSection(section);
    pages.save(*settings);
    settings->save();
    config->close();
    return true;
}

void InGameOptionsMenu::standard()
{
    Logger::getInstance().log(0, "InGameOptionsMenu::standard()");
    resetSettingsToDefaults();
    load();
}

bool InGameOptionsMenu::OnEvent(const irr::SEvent& event)
{
    if (isEnabled() && event.EventType == irr::EET_GUI_EVENT)
        pages.handle(event);
    return Parent ? Parent->OnEvent(event) : false;
}
