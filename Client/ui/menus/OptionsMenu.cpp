/*
 * Builds and drives the options menu on top of OptionsMenuBase. The constructor adds the
 * background, the three bottom buttons, and the CONTROLS, AUDIO and VIDEO tabs, then a hidden
 * one-line message box and a hidden Quit button, and finally hides the menu. Each show hides the
 * message and Quit again and reloads every control from the settings. The base's load and store
 * call back into loadMore and storeMore. These add the audio device index and pass the VIDEO tab
 * on to OptionsMenuVideo.cpp. save returns false when the video code refused the resolution.
 */
#include "ui/menus/OptionsMenu.h"

#include "core/EngineRef.h"
#include "core/Logger.h"
#include "core/SettingsSchema.h"
#include "ui/IViewHost.h"
#include "ui/UserInterface.h"
#include "ui/widgets/Notification.h"

#include "core/IrrIni.h"
#include <IGUIButton.h>
#include <IGUIComboBox.h>
#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>
#include <IGUITabControl.h>

using irr::core::recti;

OptionsMenu::OptionsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment, IViewHost* owner)
    : OptionsMenuBase(parent, environment, "OptionsMenu"), view(owner)
{
    addBackground();
    addButtons({kGuiBackToStartMenu, kGuiSaveOptions, "OptionsMenu Back Button Sprite Bank",
                "Options Default Button Sprite Bank", "Options Save Button Sprite Bank"});
    createUI();
    IMenuView::hide();
}

void OptionsMenu::createUI()
{
    const irr::s32 w = screenWidth();
    const irr::s32 h = screenHeight();
    // The indices below depend on the order of the titles: tabs[0] is CONTROLS, which addTabs
    // fills itself.
    const std::vector<irr::gui::IGUITab*> tabs = addTabs({L"CONTROLS", L"AUDIO", L"VIDEO"});
    createAudioPage(tabs[1]);
    createVideoPage(tabs[2]);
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
    // Each device's item data is its position in the view's list. The same number is stored as the
    // audio device setting.
    audioDevices = Environment->addComboBox(recti(100, 20, 600, 40), page, -1);
    if (view)
    {
        const std::vector<irr::core::stringw>& names = view->getAudioDeviceNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            audioDevices->addItem(names[i].c_str(), static_cast<irr::u32>(i));
    }
    // Without a view, or with no devices, the list stays empty and nothing is selected.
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

void OptionsMenu::loadMore(const irr::io::IrrIni& settings, bool& repair)
{
    const irr::u32 device = static_cast<irr::u32>(getValueAsInt(settings, Setting::kAudioDevice));
    const irr::u32 count = audioDevices->getItemCount();
    // A stored index past the list selects device 0 instead; for example, 3 with two devices
    // selects device 0. repair is not set for this, so the file keeps 3 until the next save.
    if (count > 0)
        audioDevices->setSelected(static_cast<irr::s32>(device < count ? device : 0));
    loadVideo(settings, repair);
}

bool OptionsMenu::save()
{
    return store(true);
}

bool OptionsMenu::storeMore(irr::io::IrrIni& settings, bool mayRestart)
{
    // getSelected is -1 for an empty list, and that -1 is what gets stored.
    setValueAsInt(settings, Setting::kAudioDevice, audioDevices->getSelected());
    bool restart = false;
    const bool refused = saveVideo(settings, restart);
    // A restart is requested only when the video values were accepted and changed, the caller
    // allows it, and a view exists. save passes true; the repair store of a load passes false.
    if (!refused && restart && mayRestart && view)
        view->requestDeviceRestart();
    return !refused;
}

void OptionsMenu::handleMore(const irr::SEvent& event)
{
    handleVideoEvent(event);
}
