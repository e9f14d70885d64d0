/*
 * Builds and runs the key-binding and volume controls. kKeyBoxRows ties each key box to its
 * setting by index. buildControls creates the boxes in table order, and load, save, getKeyBox and
 * the duplicate rule all walk the same array, so the table's order is also the order in which
 * settings are read and written. buildControls and buildVolumes must run before load, save or
 * handle, because those use the stored pointers without null checks. handle keeps the volume
 * checkboxes and bars in step and clears repeated keys.
 */
#include "ui/menus/ControlsAudioPages.h"

#include "core/EngineRef.h"
#include "ui/widgets/CGUIEditKey.h"

#include "core/IrrIni.h"
#include <IGUICheckBox.h>
#include <IGUIEnvironment.h>
#include <IGUIScrollBar.h>
#include <IGUIStaticText.h>

using irr::core::recti;

namespace
{
// Describes one key box: the setting it edits, its caption, the key it shows before load runs, and
// its place on the page. When inDuplicateRule is false, its key may repeat another box's key.
struct KeyBoxRow
{
    Setting setting;
    const wchar_t* caption;
    irr::u32 initialKey;
    recti rectangle;
    bool inDuplicateRule; // Brake, Reload, Use kit and Change tank may share a key
};

// In the order the settings are read and written; Invert Mouse comes after "stats".
const KeyBoxRow kKeyBoxRows[ControlsAudioPages::kKeyBoxCount] = {
    {Setting::kMoveForward, L"Move Forward", 87, recti(20, 20, 300, 40), true},
    {Setting::kMoveBackward, L"Move Backward", 83, recti(20, 40, 300, 60), true},
    {Setting::kMoveLeft, L"Move Left", 65, recti(20, 60, 300, 80), true},
    {Setting::kMoveRight, L"Move Right", 68, recti(20, 80, 300, 100), true},
    {Setting::kBrake, L"Brake", 32, recti(20, 100, 300, 120), false},
    {Setting::kReload, L"Reload", 82, recti(20, 200, 300, 220), false},
    {Setting::kShootPrimary, L"Shoot Primary", 1, recti(20, 140, 300, 160), true},
    {Setting::kShootSecondary, L"Shoot Secondary", 2, recti(20, 160, 300, 180), true},
    {Setting::kUseKit, L"Use kit", 70, recti(20, 180, 300, 200), false},
    {Setting::kChat, L"Chat", 84, recti(20, 240, 300, 260), true},
    {Setting::kTeamChat, L"Team Chat", 89, recti(20, 260, 300, 280), true},
    {Setting::kStats, L"Show Stats", 9, recti(20, 300, 300, 320), true},
    {Setting::kChangeCamera, L"Change Camera", 67, recti(310, 100, 590, 120), true},
    {Setting::kChangeTank, L"Change tank", 112, recti(310, 140, 590, 160), false},
    {Setting::kTextAreaSize, L"Textarea size", 114, recti(310, 160, 590, 180), true},
    {Setting::kDamageBox, L"Show damage", 115, recti(310, 180, 590, 200), true},
    {Setting::kScreenshot, L"Screenshot", 121, recti(310, 240, 590, 260), true},
    {Setting::kToggleHud, L"Toggle HUD", 123, recti(310, 260, 590, 280), true},
};
// Counts the rows up to and including kStats at index 11. Both load and save handle Invert Mouse
// right after that row, so a row added before kStats means raising this count.
constexpr std::size_t kKeysBeforeInvertMouse = 12;

const Setting kVolumeSettings[ControlsAudioPages::kVolumeCount] = {Setting::kMasterVolume, Setting::kMusicVolume,
                                                                   Setting::kSoundVolume};
const wchar_t* const kVolumeCaptions[ControlsAudioPages::kVolumeCount] = {
    L" Master        Volume", L" Music         Volume", L" Sound        Volume"};
// Offsets from masterTop for each volume row, in the order of the Volume enum.
const irr::s32 kVolumeOffsets[ControlsAudioPages::kVolumeCount] = {0, 60, 90};
} // namespace

void ControlsAudioPages::buildControls(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* page)
{
    for (std::size_t i = 0; i < kKeyBoxCount; ++i)
    {
        const KeyBoxRow& row = kKeyBoxRows[i];
        // keyBoxes[i] belongs to kKeyBoxRows[i], and every later lookup relies on this shared
        // index.
        keyBoxes[i] =
            keptByParent(new irr::gui::CGUIEditKey(row.initialKey, row.caption, environment, page, row.rectangle));
    }
    invertMouse = environment->addCheckBox(false, recti(460, 40, 600, 60), page, -1, L" Invert mouse");
    environment->addStaticText(L"Click on the Key Box you wish to change and then press a Key to set it",
                               recti(90, 370, 640, 390), false, false, page, -1, false);
}

void ControlsAudioPages::buildVolumes(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* page,
                                      irr::s32 masterTop)
{
    for (int i = 0; i < kVolumeCount; ++i)
    {
        const irr::s32 top = masterTop + kVolumeOffsets[i];
        // Before load runs, every volume starts at full: the box is checked and the bar sits at
        // 100 in the range 0..100. With masterTop 20, the three rows sit at y 20, 80 and 110.
        volumeBoxes[i] = environment->addCheckBox(true, recti(50, top, 200, top + 20), page, -1, kVolumeCaptions[i]);
        volumeBars[i] = environment->addScrollBar(true, recti(220, top, 370, top + 20), page, -1);
        volumeBars[i]->setMin(0);
        volumeBars[i]->setMax(100);
        volumeBars[i]->setLargeStep(10);
        volumeBars[i]->setPos(100);
    }
}

irr::gui::CGUIEditKey* ControlsAudioPages::getKeyBox(Setting setting) const
{
    for (std::size_t i = 0; i < kKeyBoxCount; ++i)
        if (kKeyBoxRows[i].setting == setting)
            return keyBoxes[i];
    // A setting without a key box, such as a volume, gives nullptr.
    return nullptr;
}

void ControlsAudioPages::load(const irr::io::IrrIni& settings, bool& repair)
{
    for (std::size_t i = 0; i < kKeyBoxCount; ++i)
    {
        // A name the settings' table lacks reads as 0, shown as "NONE".
        const irr::s32 code = getValueAsKeyCode(settings, kKeyBoxRows[i].setting);
        // A negative code is clamped to 0 just like a missing one.
        keyBoxes[i]->setKey(code > 0 ? static_cast<irr::u32>(code) : 0);
        if (i + 1 == kKeysBeforeInvertMouse)
            invertMouse->setChecked(getValueAsBool(settings, Setting::kInvertMouse));
    }
    // All boxes start unchecked, so a volume stored as 0 leaves its box off with the bar at 0. A
    // stored 40 sets the bar to 40 and checks the box.
    for (irr::gui::IGUICheckBox* box : volumeBoxes)
        box->setChecked(false);
    for (int i = 0; i < kVolumeCount; ++i)
    {
        // Compared unsigned, so a negative value is out of range as well.
        const irr::u32 value = static_cast<irr::u32>(getValueAsInt(settings, kVolumeSettings[i]));
        // An out-of-range value such as 150 sets repair and leaves the bar where it was, with its
        // box unchecked by the loop above.
        if (value > 100)
        {
            repair = true;
            continue;
        }
        volumeBars[i]->setPos(static_cast<irr::s32>(value));
        if (value > 0)
            volumeBoxes[i]->setChecked(true);
    }
}

void ControlsAudioPages::save(irr::io::IrrIni& settings) const
{
    for (std::size_t i = 0; i < kKeyBoxCount; ++i)
    {
        // Values are written in the same order load reads them, with Invert Mouse after Show
        // Stats.
        setValueAsKeyCode(settings, kKeyBoxRows[i].setting, static_cast<irr::s32>(keyBoxes[i]->getKey()));
        if (i + 1 == kKeysBeforeInvertMouse)
            setValueAsBool(settings, Setting::kInvertMouse, invertMouse->isChecked());
    }
    for (int i = 0; i < kVolumeCount; ++i)
        setValueAsInt(settings, kVolumeSettings[i], volumeBars[i]->getPos());
}

bool ControlsAudioPages::handle(const irr::SEvent& event)
{
    // Only GUI events whose caller is one of these controls return true; everything else returns
    // false.
    if (event.EventType != irr::EET_GUI_EVENT)
        return false;
    const irr::gui::IGUIElement* caller = event.GUIEvent.Caller;
    switch (event.GUIEvent.EventType)
    {
    // A marking-changed event from a key box is taken as a key change. It returns true for any key
    // box, but only rows in the duplicate rule clear other boxes.
    case irr::gui::EGET_EDITBOX_MARKING_CHANGED:
        for (std::size_t i = 0; i < kKeyBoxCount; ++i)
            if (keyBoxes[i] == caller)
            {
                if (kKeyBoxRows[i].inDuplicateRule)
                    clearDuplicates(keyBoxes[i]);
                return true;
            }
        return false;
    case irr::gui::EGET_SCROLL_BAR_CHANGED:
        return handleVolumeBar(caller);
    case irr::gui::EGET_CHECKBOX_CHANGED:
        return handleVolumeBox(caller);
    default:
        return false;
    }
}

void ControlsAudioPages::clearDuplicates(const irr::gui::CGUIEditKey* changed)
{
    // For example, giving Move Forward the key that Move Left holds sets Move Left to 0. Boxes
    // outside the rule, such as Brake, keep a matching key. When the new key is 0, other boxes
    // already at 0 are set to 0 again, so nothing changes.
    for (std::size_t i = 0; i < kKeyBoxCount; ++i)
        if (kKeyBoxRows[i].inDuplicateRule && keyBoxes[i] != changed && keyBoxes[i]->getKey() == changed->getKey())
            keyBoxes[i]->setKey(0);
}

bool ControlsAudioPages::handleVolumeBar(const irr::gui::IGUIElement* caller)
{
    if (caller == volumeBars[kMaster])
    {
        // The master volume silences or restores everything, so all three boxes follow it.
        const bool on = volumeBars[kMaster]->getPos() != 0;
        for (irr::gui::IGUICheckBox* box : volumeBoxes)
            box->setChecked(on);
        return true;
    }
    for (int i : {kMusic, kSound})
        if (caller == volumeBars[i])
        {
            // Each of these bars drives only its own box: Music at 0 unchecks the Music box and
            // leaves the master box as it was.
            volumeBoxes[i]->setChecked(volumeBars[i]->getPos() != 0);
            return true;
        }
    return false;
}

bool ControlsAudioPages::handleVolumeBox(const irr::gui::IGUIElement* caller)
{
    if (caller == volumeBoxes[kMaster])
    {
        // Checking the master box puts all three bars at 100 and checks Music and Sound;
        // unchecking it puts them at 0 and unchecks both.
        const bool on = volumeBoxes[kMaster]->isChecked();
        for (irr::gui::IGUIScrollBar* bar : volumeBars)
            bar->setPos(on ? 100 : 0);
        volumeBoxes[kMusic]->setChecked(on);
        volumeBoxes[kSound]->setChecked(on);
        return true;
    }
    for (int i : {kMusic, kSound})
        if (caller == volumeBoxes[i])
        {
            // A Music bar at 40 goes to 0 when its box is unchecked, and to 100, not back to 40,
            // when the box is checked again.
            volumeBars[i]->setPos(volumeBoxes[i]->isChecked() ? 100 : 0);
            return true;
        }
    return false;
}
