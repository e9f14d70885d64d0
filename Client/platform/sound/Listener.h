#pragma once

#include <irrlicht.h>

#include <memory>

namespace sound
{

class AudioContext;

// The ear of the audio manager: where sounds are heard from and the master volume that
// scales every source. Its state survives device changes and is sent to each newly
// opened device.
//
// Coordinates go to OpenAL unchanged. The scene is left-handed and OpenAL right-handed,
// so the direction to give is the one pointing behind the ear (camera position minus
// camera target): with the scene's z mirrored that is OpenAL's forward, and a sound to
// the camera's right is heard on the right.
class Listener
{
public:
    explicit Listener(std::shared_ptr<AudioContext> context);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    void setPosition(const irr::core::vector3df& position);
    const irr::core::vector3df& getPosition() const { return position; }
    void setDirection(const irr::core::vector3df& direction);
    const irr::core::vector3df& getDirection() const { return direction; }
    void setUpVector(const irr::core::vector3df& up);
    const irr::core::vector3df& getUpVector() const { return up; }

    // 0 to 1; values outside are clamped, a non-number counts as 0.
    void setMasterVolume(float volume);
    float getMasterVolume() const { return masterVolume; }

    // Sends the whole state to the open device (after it was opened).
    void apply();

private:
    void applyLocked();

    std::shared_ptr<AudioContext> context;
    irr::core::vector3df position;
    irr::core::vector3df direction{0.0f, 0.0f, -1.0f};
    irr::core::vector3df up{0.0f, 1.0f, 0.0f};
    float masterVolume = 1.0f;
};

} // namespace sound
