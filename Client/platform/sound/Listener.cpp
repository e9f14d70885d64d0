/*
 * Holds the listener's position, orientation and master volume and sends them to OpenAL. Each
 * setter rejects bad input, stores the value and then sends the whole state. Values set while no
 * device is open are kept and sent when apply is called later.
 */
#include "platform/sound/Listener.h"

#include "platform/sound/AudioContext.h"

#include <AL/al.h>

#include <cmath>

namespace sound
{

namespace
{
bool isFinite(const irr::core::vector3df& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}
} // namespace

Listener::Listener(std::shared_ptr<AudioContext> context) : context(std::move(context)) {}

void Listener::setPosition(const irr::core::vector3df& newPosition)
{
    if (!isFinite(newPosition))
        return;
    position = newPosition;
    apply();
}

void Listener::setDirection(const irr::core::vector3df& newDirection)
{
    // A zero direction (camera on its target) leaves the ear as it was.
    if (!isFinite(newDirection) || newDirection.getLengthSQ() == 0.0f)
        return;
    direction = newDirection;
    apply();
}

void Listener::setUpVector(const irr::core::vector3df& newUp)
{
    if (!isFinite(newUp) || newUp.getLengthSQ() == 0.0f)
        return;
    up = newUp;
    apply();
}

void Listener::setMasterVolume(float volume)
{
    // The negated test also catches NaN, which fails every comparison: NaN becomes 0, and 2.5
    // becomes 1 below.
    if (!(volume > 0.0f))
        volume = 0.0f;
    masterVolume = volume > 1.0f ? 1.0f : volume;
    apply();
}

void Listener::apply()
{
    std::lock_guard<std::mutex> guard(context->mutex());
    // Without an open device the values are only stored; apply must run again once a device opens.
    if (context->isOpen())
        applyLocked();
}

void Listener::applyLocked()
{
    alListener3f(AL_POSITION, position.X, position.Y, position.Z);
    const ALfloat orientation[6] = {direction.X, direction.Y, direction.Z, up.X, up.Y, up.Z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, masterVolume);
}

} // namespace sound
