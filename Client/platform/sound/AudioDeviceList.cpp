#include "platform/sound/AudioDeviceList.h"

#include "platform/sound/AudioLibraryLog.h"

#include <AL/alc.h>

#include <cstring>

namespace sound
{

namespace
{
// OpenAL lists names as one block of zero-terminated strings ended by an empty one.
std::vector<std::string> splitNameBlock(const ALCchar* block)
{
    std::vector<std::string> names;
    while (block && *block)
    {
        names.emplace_back(block);
        block += std::strlen(block) + 1;
    }
    return names;
}
} // namespace

AudioDeviceList AudioDeviceList::playbackDevices()
{
    AudioLibraryLog::quietUnlessAsked();
    // The "all devices" list names every output; older libraries only know the short one.
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE)
        return AudioDeviceList(splitNameBlock(alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER)));
    return AudioDeviceList(splitNameBlock(alcGetString(nullptr, ALC_DEVICE_SPECIFIER)));
}

std::string AudioDeviceList::getDeviceName(int index) const
{
    if (index < 0 || index >= getDeviceCount())
        return std::string();
    return names[static_cast<std::size_t>(index)];
}

int AudioDeviceList::selectIndex(int requested) const
{
    return requested >= 0 && requested < getDeviceCount() ? requested : 0;
}

} // namespace sound
