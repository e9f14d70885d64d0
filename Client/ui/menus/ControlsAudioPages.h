#pragma once

#include "core/SettingsSchema.h"

#include <IEventReceiver.h>
#include <irrTypes.h>

#include <array>

namespace irr
{
namespace gui
{
class CGUIEditKey;
class IGUICheckBox;
class IGUIElement;
class IGUIEnvironment;
class IGUIScrollBar;
} // namespace gui
namespace io
{
class IrrIni;
}
} // namespace irr

// The CONTROLS page and the three volumes of the AUDIO page, which the options menu and the
// in-game options menu share: building, loading, storing and the rules that tie the
// controls together. The elements belong to the pages; this keeps plain pointers.
class ControlsAudioPages
{
public:
    static constexpr std::size_t kKeyBoxCount = 18;
    enum Volume
    {
        kMaster,
        kMusic,
        kSound,
        kVolumeCount
    };

    // The eighteen key boxes, the Invert Mouse box and the hint text on page.
    void buildControls(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* page);
    // The volume boxes and bars on page, the Master row at masterTop (Music 60 and Sound
    // 90 pixels below it).
    void buildVolumes(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* page, irr::s32 masterTop);

    // Keys, Invert Mouse and volumes from settings; a volume outside 0..100 leaves its
    // controls as they are and sets repair.
    void load(const irr::io::IrrIni& settings, bool& repair);
    // The "controls" section and the three volumes of "audio".
    void save(irr::io::IrrIni& settings) const;
    // The duplicate rule and the volume coupling; true when the event was one of these.
    bool handle(const irr::SEvent& event);

    irr::gui::CGUIEditKey* getKeyBox(Setting setting) const;
    irr::gui::IGUICheckBox* getInvertMouseBox() const { return invertMouse; }
    irr::gui::IGUICheckBox* getVolumeBox(Volume which) const { return volumeBoxes[which]; }
    irr::gui::IGUIScrollBar* getVolumeBar(Volume which) const { return volumeBars[which]; }

private:
    void clearDuplicates(const irr::gui::CGUIEditKey* changed);
    bool handleVolumeBar(const irr::gui::IGUIElement* caller);
    bool handleVolumeBox(const irr::gui::IGUIElement* caller);

    std::array<irr::gui::CGUIEditKey*, kKeyBoxCount> keyBoxes{};
    irr::gui::IGUICheckBox* invertMouse = nullptr;
    std::array<irr::gui::IGUICheckBox*, kVolumeCount> volumeBoxes{};
    std::array<irr::gui::IGUIScrollBar*, kVolumeCount> volumeBars{};
};
