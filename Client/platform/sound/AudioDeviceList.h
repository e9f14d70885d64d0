#pragma once

#include <string>
#include <vector>

namespace sound
{

// The playback devices OpenAL offers, in its order; the settings store a device by its
// index in this list. An index outside the list, or any index of an empty list, stands
// for the system's default device.
class AudioDeviceList
{
public:
    // Asks OpenAL (works without an open device).
    static AudioDeviceList playbackDevices();

    explicit AudioDeviceList(std::vector<std::string> names) : names(std::move(names)) {}

    int getDeviceCount() const { return static_cast<int>(names.size()); }
    // Empty outside the list: the default device.
    std::string getDeviceName(int index) const;
    // The requested index when it is inside the list, else 0.
    int selectIndex(int requested) const;

private:
    std::vector<std::string> names;
};

} // namespace sound
