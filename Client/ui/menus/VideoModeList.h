#pragma once

#include "core/DesktopMode.h"

#include <irrTypes.h>

#include <functional>
#include <vector>

// One resolution the options menu offers.
struct VideoModeRecord
{
    irr::s32 depth = 0;
    irr::u32 width = 0;
    irr::u32 height = 0;
    bool operator==(const VideoModeRecord& other) const
    {
        return depth == other.depth && width == other.width && height == other.height;
    }
};

// The modes the device's list holds, in its order (empty without a list). Tests replace
// the source with setEngineVideoModesOverride; nullptr returns to the device's list.
std::vector<VideoModeRecord> engineVideoModes(irr::video::IVideoModeList* list);
void setEngineVideoModesOverride(std::function<std::vector<VideoModeRecord>()> source);

// The resolution list: the engine's modes of at least 800 x 600 and more than 8 bits, in
// its order. When it has none (Xvfb, desktops without the video-mode extension), the
// desktop mode, the common sizes that fit the desktop at its depth, and the stored
// resolution with its depth when it is at least 800 x 600 and fits; sorted, no duplicates.
std::vector<VideoModeRecord> offeredVideoModes(const std::vector<VideoModeRecord>& engineModes,
                                               const DesktopMode& desktop, const VideoModeRecord& stored);
