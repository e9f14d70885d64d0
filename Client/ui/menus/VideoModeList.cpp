/*
 * Builds the options menu's resolution list. engineVideoModes reads the device's mode list, or a
 * test source set through setEngineVideoModesOverride and kept in one function-local static.
 * offeredVideoModes keeps the engine modes that pass the size and depth test, and only when none
 * pass does it build a fallback from the desktop mode, fixed common sizes and the stored mode.
 */
#include "ui/menus/VideoModeList.h"

#include <IVideoModeList.h>
#include <IrrlichtDevice.h>

#include <algorithm>
#include <tuple>

namespace
{
std::function<std::vector<VideoModeRecord>()>& engineModesOverride()
{
    // Function-local static, so the override exists before the first call and every caller shares
    // it; an empty function means no override.
    static std::function<std::vector<VideoModeRecord>()> source;
    return source;
}

bool accepted(const VideoModeRecord& mode)
{
    return mode.width >= 800 && mode.height >= 600 && mode.depth > 8;
}

bool fits(const VideoModeRecord& mode, const DesktopMode& desktop)
{
    return mode.width <= desktop.width && mode.height <= desktop.height;
}
} // namespace

void setEngineVideoModesOverride(std::function<std::vector<VideoModeRecord>()> source)
{
    engineModesOverride() = std::move(source);
}

std::vector<VideoModeRecord> engineVideoModes(irr::video::IVideoModeList* list)
{
    if (engineModesOverride())
        return engineModesOverride()();
    std::vector<VideoModeRecord> modes;
    if (!list)
        return modes;
    for (irr::s32 i = 0; i < list->getVideoModeCount(); ++i)
    {
        const irr::core::dimension2du size = list->getVideoModeResolution(i);
        modes.push_back(VideoModeRecord{list->getVideoModeDepth(i), size.Width, size.Height});
    }
    return modes;
}

std::vector<VideoModeRecord> offeredVideoModes(const std::vector<VideoModeRecord>& engineModes,
                                               const DesktopMode& desktop, const VideoModeRecord& stored)
{
    std::vector<VideoModeRecord> modes;
    for (const VideoModeRecord& mode : engineModes)
        if (accepted(mode))
            modes.push_back(mode);
    // Engine modes keep their own order; only the fallback below is sorted and deduplicated.
    if (!modes.empty())
        return modes;

    // Each fallback mode takes the desktop's depth, so a desktop of 8 bits or less contributes no
    // desktop or common sizes; only the stored mode, with its own depth, can remain.
    const irr::s32 depth = static_cast<irr::s32>(desktop.depth);
    const VideoModeRecord desktopMode{depth, desktop.width, desktop.height};
    if (accepted(desktopMode))
        modes.push_back(desktopMode);
    static const irr::u32 kCommonSizes[][2] = {{800, 600},  {1024, 768}, {1280, 720}, {1280, 1024},
                                               {1366, 768}, {1600, 900}, {1920, 1080}};
    for (const auto& size : kCommonSizes)
    {
        const VideoModeRecord mode{depth, size[0], size[1]};
        if (accepted(mode) && fits(mode, desktop))
            modes.push_back(mode);
    }
    if (accepted(stored) && fits(stored, desktop))
        modes.push_back(stored);
    std::sort(modes.begin(), modes.end(), [](const VideoModeRecord& a, const VideoModeRecord& b) {
        return std::tie(a.width, a.height, a.depth) < std::tie(b.width, b.height, b.depth);
    });
    // std::unique drops only adjacent equals, and the sort by width, height and depth makes every
    // duplicate adjacent; for example, a stored 1920 x 1080 at the desktop depth collapses into
    // the listed size.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}
