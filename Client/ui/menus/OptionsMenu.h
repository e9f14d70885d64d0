#pragma once

#include "ui/menus/OptionsMenuBase.h"
#include "ui/menus/VideoModeList.h"

#include <vector>

class IViewHost;
class Notification;

namespace irr
{
namespace gui
{
class CGUIFixedTabControl;
class IGUIButton;
class IGUICheckBox;
class IGUIComboBox;
class IGUIScrollBar;
class IGUIStaticText;
} // namespace gui
namespace io
{
class IrrIni;
}
} // namespace irr

// The options menu (menu 2): key bindings on CONTROLS, the audio device and volumes on
// AUDIO, the engine device and picture quality on VIDEO, all edited in "client.ini". Each
// show reloads the controls from the file; Save writes them and asks the View for a device
// restart when a device value changed; Default restores the built-in defaults.
class OptionsMenu : public OptionsMenuBase
{
public:
    // The VIDEO tab's controls. Bars with their label and value text.
    struct VideoControls
    {
        irr::gui::IGUIComboBox* driverList = nullptr;
        irr::gui::IGUIComboBox* resolutionList = nullptr;
        irr::gui::IGUIComboBox* settingsList = nullptr;
        irr::gui::IGUICheckBox* fullScreen = nullptr;
        irr::gui::IGUICheckBox* tankShadows = nullptr;
        irr::gui::IGUICheckBox* vSync = nullptr;
        irr::gui::IGUICheckBox* waterReflection = nullptr;
        irr::gui::IGUICheckBox* postProcess = nullptr;
        irr::gui::IGUIScrollBar* decalBar = nullptr;
        irr::gui::IGUIStaticText* decalLabel = nullptr;
        irr::gui::IGUIStaticText* decalValue = nullptr;
        irr::gui::IGUIScrollBar* particleBar = nullptr;
        irr::gui::IGUIStaticText* particleLabel = nullptr;
        irr::gui::IGUIStaticText* particleValue = nullptr;
        irr::gui::IGUIScrollBar* treeBar = nullptr;
        irr::gui::IGUIStaticText* treeLabel = nullptr;
        irr::gui::IGUIStaticText* treeValue = nullptr;
        irr::gui::IGUICheckBox* anisotropic = nullptr;
        irr::gui::IGUIScrollBar* vegetationBar = nullptr;
        irr::gui::IGUIStaticText* vegetationLabel = nullptr;
        irr::gui::IGUIStaticText* vegetationValue = nullptr;
        irr::gui::IGUIScrollBar* antialiasBar = nullptr;
        irr::gui::IGUIStaticText* antialiasLabel = nullptr;
        irr::gui::IGUIStaticText* antialiasValue = nullptr;
    };
    // Entries of the settings list, which are also their data.
    enum Preset
    {
        kVeryLow,
        kLow,
        kMedium,
        kHigh,
        kVeryHigh,
        kCustom
    };

    OptionsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment, IViewHost* view);

    void show() override;

    // Writes the controls; returns false when a windowed resolution larger than the
    // desktop was refused (the message box then says so and the old one stays stored).
    bool save() override;

    const VideoControls& getVideoControls() const { return video; }
    const std::vector<VideoModeRecord>& getVideoModes() const { return videoModes; }
    irr::gui::IGUIComboBox* getAudioDeviceList() const { return audioDevices; }
    Notification* getMessageBox() const { return messageBox; }
    irr::gui::IGUIButton* getQuitButton() const { return quitButton; }

private:
    void createUI();
    void createMessageBox();
    void createAudioPage(irr::gui::IGUIElement* page);

    // OptionsMenuVideo.cpp
    void createVideoPage(irr::gui::IGUIElement* page);
    void createVideoChecks(irr::gui::IGUIElement* page);
    void createVideoBars(irr::gui::IGUIElement* page);
    void fillResolutionList();
    void loadVideo(const irr::io::IrrIni& settings, bool& repair);
    void selectRunningDriver();
    void selectStoredResolution(const irr::io::IrrIni& settings, bool& repair);
    // Stores the VIDEO values; true when the resolution was refused.
    bool saveVideo(irr::io::IrrIni& settings, bool& restart);
    void showRefusal(irr::u32 desktopWidth, irr::u32 desktopHeight);
    void recognisePreset();
    void applyPreset(irr::s32 preset);
    void showDetailControls(bool shown);
    void updateValueTexts(bool levelsFromBars, irr::s32 storedDecal, irr::s32 storedParticle);
    bool handleVideoEvent(const irr::SEvent& event);

    // The audio device and the VIDEO page. A changed device value asks for a device restart
    // only on Save: the repair at the end of a load never restarts the device under a
    // loaded map.
    void loadMore(const irr::io::IrrIni& settings, bool& repair) override;
    bool storeMore(irr::io::IrrIni& settings, bool mayRestart) override;
    void handleMore(const irr::SEvent& event) override;

    IViewHost* view;
    Notification* messageBox = nullptr;
    irr::gui::IGUIButton* quitButton = nullptr;
    irr::gui::IGUIComboBox* audioDevices = nullptr;
    VideoControls video;
    std::vector<VideoModeRecord> videoModes;
};
