#pragma once

#include <irrTypes.h>

namespace irr
{
namespace scene
{
class ISceneNode;
class SoundSceneNode;
} // namespace scene
} // namespace irr

// What scene-side code (tank assembly, map loading) needs of the sound controller.
class ISoundController
{
public:
    virtual ~ISoundController() = default;
    // A positional sound node under parent, or none when the file cannot be played.
    virtual irr::scene::SoundSceneNode* createSoundSceneNode(const char* file, irr::scene::ISceneNode* parent,
                                                             bool startSilent, bool loop, irr::f32 minDistance,
                                                             irr::f32 maxDistance) = 0;
};
