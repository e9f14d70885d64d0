#include "ui/menus/OptionsMenu.h"

#include "core/Config.h"
#include "core/EngineRef.h"
#include "core/Logger.h"
#include "core/SettingsReset.h"
#include "core/SettingsSchema.h"
#include "ui/IViewHost.h"
#include "ui/UserInterface.h"
#include "ui/menus/MenuImageButton.h"
#include "ui/widgets/CGUIFixedTabControl.h"
#include "ui/widgets/Notification.h"

#include "core/IrrIni.h"
#include <IGUIButton.h>
#include <IGUIComboBox.h>
#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>

using irr::core::recti;

OptionsMenu::OptionsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment, IViewHost* owner)
    : IMenuView(parent, environment), view(owner)
{
    addBackground();
    createBackButton();
    createDefaultButton();
    createSaveButton();
    createUI();
    IMenuView::hide();
}

void OptionsMenu::createBackButton()
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    addMenuImageButton(Environment, this, recti(w / 2 + w / 4 - 48, h - 72, w / 2 + w / 4 + 48, h - 24),
                       kGuiBackToStartMenu, "OptionsMenu Back Button Sprite Bank", "media/textures/menu/btn_back.png");
}

void OptionsMenu::createDefaultButton()
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    addMenuImageButton(Environment, this, recti(w / 2 - 64, h - 72, w / 2 + 64, h - 24), kGuiRestoreDefaultOptions,
                       "Options Default Button Sprite Bank", "media/textures/menu/btn_default.png");
}

void OptionsMenu::createSaveButton()
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    addMenuImageButton(Environment, this, recti(w / 2 - w / 4 - 48, h - 72, w / 2 - w / 4 + 48, h - 24),
                       kGuiSaveOptions, "Options Save Button Sprite Bank", "media/textures/menu/btn_save.png");
}

void OptionsMenu::createUI()
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    tabs = keptByParent(new irr::gui::CGUIFixedTabControl(
        Environment, this, recti(w / 2 - 330, h / 2 - 250, w / 2 + 330, h / 2 + 190), true, true, -1));
    tabs->setTabExtraWidth(219);
    tabs->setTabHeight(40);
    irr::gui::IGUITab* controls = tabs->addTab(L"CONTROLS");
    irr::gui::IGUITab* audio = tabs->addTab(L"AUDIO");
    irr::gui::IGUITab* videoPage = tabs->addTab(L"VIDEO");
    pages.buildControls(Environment, controls);
    createAudioPage(audio);
    createVideoPage(videoPage);
    createMessageBox();
    quitButton = Environment->addButton(recti(w / 2 - 70, h / 2 - 5, w / 2 + 70, h / 2 + 30), this, kGuiQuit, L"Quit",
                                        L"Quit to restart");
    quitButton->setVisible(false);
    quitButton->setEnabled(false);
}

void OptionsMenu::createMessageBox()
{
    messageBox = keptByParent(new Notification(0, Environment, this));
    messageBox->setSize(430, 90);
    messageBox->centerOnScreen();
    messageBox->setMaxLines(1);
    messageBox->setPadding(10);
    messageBox->setVisible(false);
    messageBox->setWordWrap(false);
    messageBox->setTextAlignment(2);
}

void OptionsMenu::createAudioPage(irr::gui::IGUIElement* page)
{
    irr::gui::IGUIStaticText* label =
        Environment->addStaticText(L"Device", recti(50, 20, 100, 40), false, false, page, -1, false);
    label->setTextAlignment(irr::gui::EGUIA_UPPERLEFT, irr::gui::EGUIA_CENTER);
    audioDevices = Environment->addComboBox(recti(100, 20, 600, 40), page, -1);
    if (view)
    {
        const std::vector<irr::core::stringw>& names = view->getAudioDeviceNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            audioDevices->addItem(names[i].c_str(), static_cast<irr::u32>(i));
    }
    if (audioDevices->getItemCount() > 0)
        audioDevices->setSelected(0);
    pages.buildVolumes(Environment, page, 80);
}

void OptionsMenu::show()
{
    IMenuView::show();
    messageBox->setEnabled(false);
    messageBox->setVisible(false);
    quitButton->setEnabled(false);
    quitButton->setVisible(false);
    load();
}

void OptionsMenu::load()
{
    Logger::getInstance().log(0, "OptionsMenu::load()");
    Config* config = Config::getInstance();
    irr::io::IrrIni* settings = config->open();
    if (!settings)
        return;
    bool repair = false;
    pages.load(*settings, repair);
    const irr::u32 device = static_cast<irr::u32>(getValueAsInt(*settings, Setting::kAudioDevice));
    const irr::u32 count = audioDevices->getItemCount();
    if (count > 0)
        audioDevices->setSelected(static_cast<irr::s32>(device < count ? device : 0));
    loadVideo(*settings, repair);
    config->close();
    if (repair)
        store(false);
}

bool OptionsMenu::save()
{
    return store(true);
}

bool OptionsMenu::store(bool mayRestart)
{
    Logger::getInstance().log(0, "OptionsMenu::save()");
    Config* config = Config::getInstance();
    irr::io::IrrIni* settings = config->open();
    if (!settings)
        return true;
    for (const char* section : {kDeviceSection, kAudioSection, kControlsSection})
        if (!settings->getSection(section))
            settings->addSection(section);
    pages.save(*settings);
    setValueAsInt(*settings, Setting::kAudioDevice, audioDevices->getSelected());
    bool restart = false;
    const bool refused = saveVideo(*settings, restart);
    if (!refused && restart && mayRestart && view)
        view->requestDeviceRestart();
    config->close();
    return !refused;
}

void OptionsMenu::standard()
{
    Logger::getInstance().log(0, "OptionsMenu::standard()");
    resetSettingsToDefaults();
    load();
}

bool OptionsMenu::OnEvent(const irr::SEvent& event)
{
    if (isEnabled() && event.EventType == irr::EET_GUI_EVENT)
    {
        if (!pages.handle(event))
            handleVideoEvent(event);
    }
    return Parent ? Parent->OnEvent(event) : false;
}
