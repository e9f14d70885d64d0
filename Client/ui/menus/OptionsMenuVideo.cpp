// The options menu's VIDEO tab: the engine device's settings ("device") and the picture
// quality ("video"), the presets of the settings list, and the device restart.
#include "ui/menus/OptionsMenu.h"

#include "core/DesktopMode.h"
#include "core/Logger.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "ui/IViewHost.h"
#include "ui/Line.h"
#include "ui/UiClock.h"
#include "ui/widgets/Notification.h"

#include "core/IrrIni.h"
#include <IGUICheckBox.h>
#include <IGUIComboBox.h>
#include <IGUIEnvironment.h>
#include <IGUIScrollBar.h>
#include <IGUIStaticText.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <cstdio>
#include <memory>

using irr::core::recti;

namespace
{
// The device's list of video modes, which also tells the desktop's; none without a device.
irr::video::IVideoModeList* videoModesOf(const IViewHost* view)
{
    irr::IrrlichtDevice* device = view ? view->getDevice() : nullptr;
    return device ? device->getVideoModeList() : nullptr;
}

// One preset's values, in the order of the detail controls they set.
struct PresetValues
{
    bool tankShadows;
    // A bar position, not a sample count: 2 means 4x.
    irr::s32 antialias;
    bool waterReflection;
    irr::s32 decal;
    irr::s32 particle;
    bool postProcess;
    bool anisotropic;
    // 0..3, where 0 is Off.
    irr::s32 vegetation;
    // In metres, on a bar that ends at 200.
    irr::s32 treeDistance;
};

// What each entry of the settings list applies; the bars clamp (300 m is held as 200).
const PresetValues kAppliedPresets[] = {
    {false, 0, false, 0, 0, false, false, 0, 0}, {false, 0, false, 0, 0, false, false, 1, 50},
    {false, 0, false, 1, 1, true, true, 2, 100}, {true, 0, true, 2, 2, true, true, 3, 200},
    {true, 2, true, 2, 2, true, true, 3, 300},
};
// What a load recognises as each entry. "High" is recognised only with Tank Shadows off, so
// the values it applies come back as "Custom"; "Very High" is recognised as it is applied.
const PresetValues kRecognisedPresets[] = {
    {false, 0, false, 0, 0, false, false, 0, 0}, {false, 0, false, 0, 0, false, false, 1, 50},
    {false, 0, false, 1, 1, true, true, 2, 100}, {false, 0, true, 2, 2, true, true, 3, 200},
    {true, 2, true, 2, 2, true, true, 3, 200},
};

// Maps decal and particle levels 0..2 to Low, Medium and High. Any other number, such as a stored
// 5, shows an empty text.
const wchar_t* levelText(irr::s32 level)
{
    switch (level)
    {
    case 0:
        return L"Low";
    case 1:
        return L"Medium";
    case 2:
        return L"High";
    default:
        return L"";
    }
}

// Positions 0..3; any other value shows an empty text.
const wchar_t* vegetationText(irr::s32 level)
{
    static const wchar_t* const names[] = {L"Off", L"Low", L"Medium", L"High"};
    return level >= 0 && level < 4 ? names[level] : L"";
}

// Position p shows 2^p samples: 1 gives 2x, 3 gives 8x and 5 gives 32x. Position 0 or below shows
// Off.
irr::core::stringw antialiasText(irr::s32 position)
{
    if (position <= 0)
        return L"Off";
    return irr::core::stringw(1 << position) + L"x";
}

irr::u32 antialiasFromPosition(irr::s32 position)
{
    // The number stored for a bar position, using the same mapping as the text: position 2 stores
    // 4 and position 0 stores 0.
    return position <= 0 ? 0u : (1u << position);
}

irr::gui::IGUIStaticText* addLabel(irr::gui::IGUIEnvironment* environment, const wchar_t* text, const recti& rect,
                                   irr::gui::IGUIElement* page)
{
    irr::gui::IGUIStaticText* label = environment->addStaticText(text, rect, false, false, page, -1, false);
    label->setTextAlignment(irr::gui::EGUIA_LOWERRIGHT, irr::gui::EGUIA_CENTER);
    return label;
}

irr::gui::IGUIScrollBar* addBar(irr::gui::IGUIEnvironment* environment, const recti& rect, irr::gui::IGUIElement* page,
                                irr::s32 max, irr::s32 smallStep, irr::s32 largeStep, const wchar_t* tooltip)
{
    irr::gui::IGUIScrollBar* bar = environment->addScrollBar(true, rect, page, -1);
    bar->setMin(0);
    bar->setMax(max);
    bar->setSmallStep(smallStep);
    bar->setLargeStep(largeStep);
    bar->setToolTipText(tooltip);
    return bar;
}

irr::gui::IGUICheckBox* addCheck(irr::gui::IGUIEnvironment* environment, bool checked, const recti& rect,
                                 irr::gui::IGUIElement* page, const wchar_t* text, const wchar_t* tooltip)
{
    irr::gui::IGUICheckBox* box = environment->addCheckBox(checked, rect, page, -1, text);
    // Water Reflection passes no tooltip, so none is set for it.
    if (tooltip)
        box->setToolTipText(tooltip);
    return box;
}

// Decision of the platform: only drivers this engine build can create are offered.
bool driverOffered(irr::video::E_DRIVER_TYPE type)
{
    return irr::IrrlichtDevice::isDriverSupported(type);
}

// A stored Direct3D text is created as OpenGL here, so it counts as OpenGL when the save
// decides whether the device changed.
irr::video::E_DRIVER_TYPE effectiveDriver(irr::video::E_DRIVER_TYPE stored)
{
    // For example, a file holding Direct3D 9 while the list says OpenGL compares as unchanged, so
    // the driver alone asks for no restart.
    if (stored == irr::video::EDT_DIRECT3D9 || stored == irr::video::EDT_DIRECT3D8)
        return irr::video::EDT_OPENGL;
    return stored;
}
} // namespace

void OptionsMenu::createVideoPage(irr::gui::IGUIElement* page)
{
    addLabel(Environment, L"Driver", recti(10, 20, 110, 40), page);
    video.driverList = Environment->addComboBox(recti(120, 20, 320, 40), page, -1);
    // Only drivers the engine supports are listed. Each item's data is the driver type number,
    // which selectRunningDriver and saveVideo read back.
    if (driverOffered(irr::video::EDT_OPENGL))
        video.driverList->addItem(L"OpenGL 1.2-3.x", irr::video::EDT_OPENGL);
    if (driverOffered(irr::video::EDT_DIRECT3D9))
        video.driverList->addItem(L"Direct3D 9.0c", irr::video::EDT_DIRECT3D9);
    // If neither driver is supported, the list stays empty and saveVideo falls back to OpenGL.
    if (video.driverList->getItemCount() > 0)
        video.driverList->setSelected(0);
    addLabel(Environment, L"Resolution", recti(300, 20, 400, 40), page);
    video.resolutionList = Environment->addComboBox(recti(410, 20, 610, 40), page, -1);
    // Needs the view's device for the modes. The list's item data are indices into videoModes.
    fillResolutionList();
    addLabel(Environment, L"Settings", recti(10, 60, 110, 80), page);
    video.settingsList = Environment->addComboBox(recti(120, 60, 320, 80), page, -1);
    const wchar_t* const presets[] = {L"Very Low", L"Low", L"Medium", L"High", L"Very High", L"Custom"};
    // Each item's data equals its Preset value, which handleVideoEvent passes to applyPreset.
    for (irr::u32 i = 0; i < 6; ++i)
        video.settingsList->addItem(presets[i], i);
    // Low is only the initial choice; each load replaces it with the recognised preset or Custom.
    video.settingsList->setSelected(kLow);
    createVideoChecks(page);
    createVideoBars(page);
}

void OptionsMenu::createVideoChecks(irr::gui::IGUIElement* page)
{
    video.fullScreen = addCheck(Environment, false, recti(50, 140, 200, 160), page, L"Full Screen",
                                L"Enable for fullscreen or disable for windowed mode");
    video.vSync = addCheck(Environment, true, recti(50, 170, 200, 190), page, L"V Sync",
                           L"Enabling this will cap your frame rate, possibly fixing any screen tearing issues");
    video.tankShadows = addCheck(Environment, true, recti(50, 200, 280, 220), page, L"Tank Shadows",
                                 L"Enabling will show dynamic stencil shadows on tanks");
    video.waterReflection = addCheck(Environment, false, recti(50, 230, 200, 250), page, L"Water Reflection", nullptr);
    video.postProcess = addCheck(Environment, false, recti(50, 260, 200, 280), page, L"Post Process Effects",
                                 L"Enable special screen effects like: blur, bloom, night vision and under water "
                                 L"screen effects");
    video.anisotropic = addCheck(Environment, false, recti(50, 290, 205, 310), page, L"Anisotropic Filtering",
                                 L"Enable for better looking textures at an angle, with a possible performance hit");
}

void OptionsMenu::createVideoBars(irr::gui::IGUIElement* page)
{
    // Value texts sit at x 600..650 on the row given by top, to the right of their bars at x
    // 450..595.
    auto value = [this, page](const wchar_t* text, irr::s32 top) {
        return Environment->addStaticText(text, recti(600, top, 650, top + 20), false, false, page, -1, false);
    };
    video.antialiasLabel = addLabel(Environment, L"Anti Aliasing", recti(240, 140, 440, 160), page);
    // Positions 0..5 show Off through 32x.
    video.antialiasBar = addBar(Environment, recti(450, 140, 595, 160), page, 5, 1, 1,
                                L"Soften the edges with a possible performance hit");
    // These initial texts are replaced by updateValueTexts on the first load.
    video.antialiasValue = value(L"Low", 140);
    video.particleLabel = addLabel(Environment, L"Particle effects", recti(240, 200, 440, 220), page);
    video.particleBar = addBar(
        Environment, recti(450, 200, 595, 220), page, 2, 1, 1,
        L"Low:\nOnly show tank muzzle flashes, explosions and smoke on damaged tanks\n\nMedium:\nAlso show projectile "
        L"trail effects and smoke on scorched terrain or objects\n\nHigh:\nShow dust trails, water splashes and "
        L"machine gun fire hitting");
    video.particleValue = value(L"Low", 200);
    video.decalLabel = addLabel(Environment, L"Decals", recti(240, 230, 440, 250), page);
    video.decalBar = addBar(Environment, recti(450, 230, 595, 250), page, 2, 1, 1,
                            L"Low:\nOnly show the basic decals already applied in the map\n\nMedium:\nAlso show "
                            L"scorched terrain and objects and tank tracks\n\nHigh:\nShow machine gun fire bullet "
                            L"decals");
    video.decalValue = value(L"0x", 230);
    video.treeLabel = addLabel(Environment, L"Tree LOD distance", recti(240, 280, 440, 300), page);
    // Moves in steps of 10 metres on a small step and 20 metres on a large one.
    video.treeBar = addBar(Environment, recti(450, 280, 595, 300), page, 200, 10, 20,
                           L"Show trees in detail when within the given distance (in meters)");
    video.treeValue = value(L"0 m", 280);
    video.vegetationLabel = addLabel(Environment, L"Vegetation clutter", recti(240, 310, 440, 330), page);
    video.vegetationBar = addBar(Environment, recti(450, 310, 595, 330), page, 3, 1, 1,
                                 L"Show vegetation clutter, higher values mean denser vegetation. Set to bar "
                                 L"position to the left to disable vegetation");
    video.vegetationValue = value(L"Off", 310);
}

void OptionsMenu::fillResolutionList()
{
    VideoModeRecord stored;
    {
        // The braces end the ScopedSettings before the mode list is built. Without readable
        // settings, stored keeps its default value.
        ScopedSettings settings;
        if (settings)
            stored = VideoModeRecord{getValueAsInt(*settings, Setting::kBits),
                                     static_cast<irr::u32>(getValueAsInt(*settings, Setting::kResolutionWidth)),
                                     static_cast<irr::u32>(getValueAsInt(*settings, Setting::kResolutionHeight))};
    }
    irr::video::IVideoModeList* modes = videoModesOf(view);
    // videoModes becomes the list that both the resolution combo box and saveVideo index into.
    videoModes = offeredVideoModes(engineVideoModes(modes), queryDesktopMode(modes), stored);
    for (std::size_t i = 0; i < videoModes.size(); ++i)
    {
        const VideoModeRecord& mode = videoModes[i];
        char text[64];
        // Entries read like "3) 1280x720x32": a 1-based number, then width, height and depth.
        std::snprintf(text, sizeof text, "%u) %ux%ux%d", static_cast<unsigned>(i + 1), mode.width, mode.height,
                      mode.depth);
        video.resolutionList->addItem(irr::core::stringw(text).c_str(), static_cast<irr::u32>(i));
    }
}

void OptionsMenu::selectRunningDriver()
{
    const irr::video::E_DRIVER_TYPE running = Environment->getVideoDriver()->getDriverType();
    // Tries driver type numbers 5 down to 1 and selects the entry whose data equals the running
    // type. A running type outside 1..5 never reaches setSelected, so the previous selection
    // stays.
    for (irr::s32 type = 5; type >= 1; --type)
        if (type == running)
        {
            // A type the list does not offer leaves it without a selection.
            video.driverList->setSelected(video.driverList->getIndexForItemData(static_cast<irr::u32>(type)));
            return;
        }
}

void OptionsMenu::selectStoredResolution(const irr::io::IrrIni& settings, bool& repair)
{
    // Without any mode there is nothing to select or to repair: the stored size stays.
    if (videoModes.empty())
        return;
    const irr::u32 width = static_cast<irr::u32>(getValueAsInt(settings, Setting::kResolutionWidth));
    const irr::u32 height = static_cast<irr::u32>(getValueAsInt(settings, Setting::kResolutionHeight));
    // Bits are read through u8, so a stored 288 becomes 32.
    const irr::s32 bits = static_cast<irr::u8>(getValueAsInt(settings, Setting::kBits));
    // Holds the last mode with the right size but another depth. It stays 0 when no mode has the
    // stored size.
    irr::s32 sameSize = 0;
    for (std::size_t i = 0; i < videoModes.size(); ++i)
    {
        const VideoModeRecord& mode = videoModes[i];
        if (mode.width != width || mode.height != height)
            continue;
        // A match in size and depth selects that entry and leaves repair unset.
        if (mode.depth == bits)
        {
            video.resolutionList->setSelected(static_cast<irr::s32>(i));
            return;
        }
        sameSize = static_cast<irr::s32>(i);
    }
    // Suppose 1280x720x16 is stored. If only 1280x720x32 is offered, that entry is selected; if no
    // 1280x720 mode exists, the first entry is selected. Either way, repair asks load to store the
    // selection.
    video.resolutionList->setSelected(sameSize);
    Logger::getInstance().log(0, "Unknown Resolution");
    repair = true;
}

void OptionsMenu::loadVideo(const irr::io::IrrIni& settings, bool& repair)
{
    // The driver list shows the driver running now, not the one stored in the file.
    selectRunningDriver();
    selectStoredResolution(settings, repair);
    video.fullScreen->setChecked(getValueAsBool(settings, Setting::kFullscreen));
    video.tankShadows->setChecked(getValueAsBool(settings, Setting::kStencil));
    video.vSync->setChecked(getValueAsBool(settings, Setting::kVsync));
    // Converts the stored sample count to a bar position: the first p with 2^p equal to it. For
    // example, 4 gives 2. The values 0 and 1, or any count that is not a power of two up to 32,
    // give position 0 (Off).
    const irr::u32 antialias = static_cast<irr::u8>(getValueAsInt(settings, Setting::kAntialias));
    irr::s32 position = 0;
    for (irr::s32 p = 0; p <= video.antialiasBar->getMax(); ++p)
        if ((1u << p) == antialias)
        {
            position = p;
            break;
        }
    video.antialiasBar->setPos(position);
    video.waterReflection->setChecked(getValueAsBool(settings, Setting::kWaterReflection));
    video.postProcess->setChecked(getValueAsBool(settings, Setting::kPostprocessEffects));
    // Decal and particle levels are kept as read, so their texts show the stored level even when
    // the bar clamps it. A stored 5 puts the bar at 2 and shows an empty text.
    const irr::s32 decal = getValueAsInt(settings, Setting::kDecalLevel);
    const irr::s32 particle = getValueAsInt(settings, Setting::kParticleEffectsLevel);
    video.decalBar->setPos(decal);
    video.particleBar->setPos(particle);
    video.treeBar->setPos(getValueOrDefaultAsInt(settings, Setting::kTreeDetailDistance));
    video.vegetationBar->setPos(getValueAsInt(settings, Setting::kVegetationLod));
    video.anisotropic->setChecked(getValueAsBool(settings, Setting::kAnisotropicFiltering));
    updateValueTexts(false, decal, particle);
    // Runs after the texts are set and compares the controls that were just filled, so a file
    // matching a row selects that entry and hides the details.
    recognisePreset();
}

void OptionsMenu::updateValueTexts(bool levelsFromBars, irr::s32 storedDecal, irr::s32 storedParticle)
{
    // With levelsFromBars false, the decal and particle texts show the passed stored levels. The
    // other three texts always follow their bars.
    video.decalValue->setText(levelText(levelsFromBars ? video.decalBar->getPos() : storedDecal));
    video.particleValue->setText(levelText(levelsFromBars ? video.particleBar->getPos() : storedParticle));
    video.treeValue->setText((irr::core::stringw(video.treeBar->getPos()) + L" m").c_str());
    video.vegetationValue->setText(vegetationText(video.vegetationBar->getPos()));
    video.antialiasValue->setText(antialiasText(video.antialiasBar->getPos()).c_str());
}

void OptionsMenu::showDetailControls(bool shown)
{
    // Full Screen and V Sync are not in this list, so they stay visible whatever the preset.
    irr::gui::IGUIElement* const details[] = {
        video.tankShadows,   video.antialiasBar,    video.antialiasLabel, video.antialiasValue, video.decalBar,
        video.decalLabel,    video.decalValue,      video.particleBar,    video.particleLabel,  video.particleValue,
        video.postProcess,   video.treeBar,         video.treeLabel,      video.treeValue,      video.anisotropic,
        video.vegetationBar, video.vegetationLabel, video.vegetationValue};
    for (irr::gui::IGUIElement* element : details)
        element->setVisible(shown);
    // Only the presets change the water reflection: it is never shown for editing.
    video.waterReflection->setVisible(false);
}

void OptionsMenu::recognisePreset()
{
    // The details are hidden first; only a file that matches no row shows them again, under
    // Custom.
    showDetailControls(false);
    // Compares every detail control with each recognised row in order, and the first full match
    // wins. For example, Medium needs shadows off, antialias Off, no water reflection, decals and
    // particles at Medium, post process and anisotropic on, vegetation at Medium and trees at 100
    // m.
    for (irr::s32 entry = kVeryLow; entry <= kVeryHigh; ++entry)
    {
        const PresetValues& row = kRecognisedPresets[entry];
        if (row.tankShadows == video.tankShadows->isChecked() && row.antialias == video.antialiasBar->getPos() &&
            row.waterReflection == video.waterReflection->isChecked() && row.decal == video.decalBar->getPos() &&
            row.particle == video.particleBar->getPos() && row.postProcess == video.postProcess->isChecked() &&
            row.anisotropic == video.anisotropic->isChecked() && row.vegetation == video.vegetationBar->getPos() &&
            row.treeDistance == video.treeBar->getPos())
        {
            video.settingsList->setSelected(entry);
            return;
        }
    }
    // Custom leaves the current values and shows the controls for editing.
    video.settingsList->setSelected(kCustom);
    showDetailControls(true);
}

void OptionsMenu::applyPreset(irr::s32 preset)
{
    showDetailControls(false);
    // kAppliedPresets is indexed by the entry, so its rows must stay in Preset order.
    if (preset >= kVeryLow && preset <= kVeryHigh)
    {
        const PresetValues& row = kAppliedPresets[preset];
        video.tankShadows->setChecked(row.tankShadows);
        video.antialiasBar->setPos(row.antialias);
        video.waterReflection->setChecked(row.waterReflection);
        video.decalBar->setPos(row.decal);
        video.particleBar->setPos(row.particle);
        video.postProcess->setChecked(row.postProcess);
        video.treeBar->setPos(row.treeDistance);
        video.anisotropic->setChecked(row.anisotropic);
        video.vegetationBar->setPos(row.vegetation);
    }
    else if (preset == kCustom)
    {
        // Custom changes no value; it only shows the controls that hold the current values.
        showDetailControls(true);
    }
    // The level texts now follow the bars, because the preset has just set them.
    updateValueTexts(true, 0, 0);
}

bool OptionsMenu::handleVideoEvent(const irr::SEvent& event)
{
    const irr::gui::IGUIElement* caller = event.GUIEvent.Caller;
    if (event.GUIEvent.EventType == irr::gui::EGET_COMBO_BOX_CHANGED)
    {
        if (caller == video.settingsList)
        {
            // The item data is the Preset number set when the list was filled.
            applyPreset(static_cast<irr::s32>(video.settingsList->getItemData(video.settingsList->getSelected())));
            return true;
        }
        if (caller == video.resolutionList && !videoModes.empty())
        {
            const irr::s32 selected = video.resolutionList->getSelected();
            const irr::u32 index = video.resolutionList->getItemData(selected);
            // The largest mode is meant for full screen; a smaller one never unchecks it.
            if (selected >= 0 && index < videoModes.size() && videoModes[index].width == videoModes.back().width &&
                videoModes[index].height == videoModes.back().height)
                video.fullScreen->setChecked(true);
            // The resolution event counts as handled even when it changes nothing.
            return true;
        }
        // Other combo boxes, such as the driver list, are reported as not handled.
        return false;
    }
    if (event.GUIEvent.EventType == irr::gui::EGET_SCROLL_BAR_CHANGED &&
        (caller == video.decalBar || caller == video.particleBar || caller == video.treeBar ||
         caller == video.vegetationBar || caller == video.antialiasBar))
    {
        // Any bar move refreshes every value text from the bars. The settings list is not switched
        // to Custom.
        updateValueTexts(true, 0, 0);
        return true;
    }
    return false;
}

bool OptionsMenu::saveVideo(irr::io::IrrIni& settings, bool& restart)
{
    const irr::s32 selectedDriver = video.driverList->getSelected();
    // No selection gives 0, which the check below turns into OpenGL.
    irr::s32 driver = selectedDriver >= 0 ? static_cast<irr::s32>(video.driverList->getItemData(selectedDriver)) : 0;
    // Only driver numbers 1, 2, 4 and 5 are stored as chosen; any other number, such as 0 or 3, is
    // replaced by OpenGL.
    if (driver != 1 && driver != 2 && driver != 4 && driver != 5)
        driver = irr::video::EDT_OPENGL;
    const irr::s32 selectedMode = video.resolutionList->getSelected();
    const irr::u32 modeIndex = selectedMode >= 0 ? video.resolutionList->getItemData(selectedMode) : 0;
    // hasMode is false when there is no selection or the index is past videoModes. The stored
    // resolution is then neither compared nor rewritten.
    const bool hasMode = selectedMode >= 0 && modeIndex < videoModes.size();
    const DesktopMode desktop = queryDesktopMode(videoModesOf(view));
    const irr::u32 antialias = antialiasFromPosition(video.antialiasBar->getPos());

    // changed collects the differences between the file and the controls that need a new device:
    // driver, size and depth, full screen, shadows, V Sync and antialias. The picture-quality
    // values of the video section never count toward it.
    bool changed = effectiveDriver(getValueAsDriverType(settings, Setting::kDriver)) !=
                   effectiveDriver(static_cast<irr::video::E_DRIVER_TYPE>(driver));
    if (hasMode)
    {
        const VideoModeRecord& mode = videoModes[modeIndex];
        changed = changed || getValueAsInt(settings, Setting::kResolutionWidth) != static_cast<irr::s32>(mode.width) ||
                  getValueAsInt(settings, Setting::kResolutionHeight) != static_cast<irr::s32>(mode.height) ||
                  getValueAsInt(settings, Setting::kBits) != mode.depth;
    }
    changed = changed || getValueAsBool(settings, Setting::kFullscreen) != video.fullScreen->isChecked() ||
              getValueAsBool(settings, Setting::kStencil) != video.tankShadows->isChecked() ||
              getValueAsBool(settings, Setting::kVsync) != video.vSync->isChecked() ||
              getValueAsInt(settings, Setting::kAntialias) != static_cast<irr::s32>(antialias);
    // Refused means a windowed mode wider or taller than the desktop. For example, 1920x1080 with
    // Full Screen unchecked on a 1600x900 desktop is refused.
    const bool refused = hasMode && !video.fullScreen->isChecked() &&
                         (videoModes[modeIndex].width > desktop.width || videoModes[modeIndex].height > desktop.height);

    // Everything except a refused resolution is written, so the other values are kept even when
    // the resolution is refused.
    setValueAsDriverType(settings, Setting::kDriver, static_cast<irr::video::E_DRIVER_TYPE>(driver));
    if (hasMode && !refused)
    {
        setValueAsUInt(settings, Setting::kResolutionWidth, videoModes[modeIndex].width);
        setValueAsUInt(settings, Setting::kResolutionHeight, videoModes[modeIndex].height);
        setValueAsInt(settings, Setting::kBits, videoModes[modeIndex].depth);
    }
    auto setBool = [&settings](Setting setting, bool value) { setValueAsBool(settings, setting, value); };
    auto setInt = [&settings](Setting setting, irr::s32 value) { setValueAsInt(settings, setting, value); };
    setBool(Setting::kFullscreen, video.fullScreen->isChecked());
    setBool(Setting::kStencil, video.tankShadows->isChecked());
    setBool(Setting::kVsync, video.vSync->isChecked());
    // The sample count is stored, not the position: position 3 stores 8.
    setValueAsUInt(settings, Setting::kAntialias, antialias);
    // A missing "video" section is not created: its values are then not stored.
    if (settings.getSection(kVideoSection))
    {
        setBool(Setting::kWaterReflection, video.waterReflection->isChecked());
        setInt(Setting::kDecalLevel, video.decalBar->getPos());
        setInt(Setting::kParticleEffectsLevel, video.particleBar->getPos());
        setBool(Setting::kPostprocessEffects, video.postProcess->isChecked());
        setInt(Setting::kTreeDetailDistance, video.treeBar->getPos());
        setInt(Setting::kVegetationLod, video.vegetationBar->getPos());
        setBool(Setting::kAnisotropicFiltering, video.anisotropic->isChecked());
    }
    // The file is saved here, after the audio device and all video values have been set.
    settings.save();
    if (refused)
        showRefusal(desktop.width, desktop.height);
    // A refusal never asks for a restart, even when other device values changed.
    restart = changed && !refused;
    // The sense is inverted: true means refused, and storeMore negates it.
    return refused;
}

void OptionsMenu::showRefusal(irr::u32 desktopWidth, irr::u32 desktopHeight)
{
    messageBox->clear();
    const irr::video::SColor red(0xFFFF0000);
    messageBox->addTextLine(L"You cannot select this video mode if you dont select fullscreen", red);
    irr::core::stringw limit(L"Max resolution when NOT in fullscreen: ");
    limit += irr::core::stringw(desktopWidth);
    limit += L"X";
    limit += irr::core::stringw(desktopHeight);
    messageBox->addTextLine(limit, red);
    // The box is resized to 60 pixels high for two lines, down from the 90 it was created with,
    // and centred again.
    messageBox->setSize(430, 60);
    messageBox->centerOnScreen();
    messageBox->setMaxLines(2);
    messageBox->setDisplayTime(10);
    messageBox->setVisible(true);
    // The show time is taken from the UI clock in seconds, so the display time counts from this
    // moment.
    messageBox->setShowTime(static_cast<std::time_t>(uiClockSeconds()));
}
