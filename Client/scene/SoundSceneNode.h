#pragma once

#include "platform/sound/AudioManager.h"
#include "platform/sound/AudioSource.h"

#include <irrlicht.h>

#include <memory>

namespace irr
{
namespace scene
{

// Scene-node type id of the sound nodes; the sound controller finds them by it.
const ESCENE_NODE_TYPE ESNT_SOUND = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('s', 'n', 'd', 'n'));

// Plays one sound source at its place in the scene: a tank's engine, a map's ambience.
// Every frame it moves the source to itself and sets the source's volume from the
// listener's distance, full up to the source's minimum distance and falling linearly to
// 0 at its maximum distance. When Box has a volume the node stands for an area: the
// distance is measured to the box and a listener inside hears the full volume.
//
// The scene graph owns the node (the creator drops its reference); the node owns its
// source. The audio manager is borrowed and must outlive the node.
class SoundSceneNode : public ISceneNode
{
public:
    // Places the source at the node, takes its volume as base volume (0: muted) and starts
    // it in 3D with its own strength and looping flag.
    SoundSceneNode(std::unique_ptr<sound::AudioSource> source, sound::AudioManager* audioManager, ISceneNode* parent,
                   ISceneManager* sceneManager);
    ~SoundSceneNode() override;

    void OnAnimate(u32 timeMs) override;
    void render() override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_SOUND; }

    // Writers of BaseVolume call this after writing: 0 silences the source at once and
    // marks the node muted (-1). Any other value is heard from the next frame, which is
    // also how a muted node comes back when a positive base volume is written.
    void applyVolume();
    // Makes the node heard at the sound volume (0 to 1). At 0 (the tank workshop silences
    // the effects) it goes silent too, but silenced by the volume rather than muted: the
    // sound controller gives it the sound volume back when that rises.
    void raiseTo(f32 soundVolume);
    bool isSilencedByVolume() const { return BaseVolume == SilencedByVolume; }

    // The distance from a listener at `listener` that the fall-off uses.
    f32 listenerDistance(const core::vector3df& listener) const;

    // The sound area in node coordinates; no volume means a point source.
    core::aabbox3d<f32> Box;
    std::unique_ptr<sound::AudioSource> Source;
    sound::AudioManager* AudioManager;
    // Delete the node once its source neither loops nor plays any more.
    bool RemoveWhenFinished;
    // Full volume, 0 to 1; 0 or less is silent, -1 marks the node muted and
    // SilencedByVolume one that is silent only while the sound volume is 0.
    f32 BaseVolume;
    static constexpr f32 SilencedByVolume = -2.0f;

private:
    f32 areaDistance(const core::vector3df& listener) const;
    f32 fallOffVolume(f32 distance) const;
    void queueDeletion();

    bool deletionQueued = false;
};

} // namespace scene
} // namespace irr
