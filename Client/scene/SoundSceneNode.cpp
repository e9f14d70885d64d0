#include "scene/SoundSceneNode.h"

namespace irr
{
namespace scene
{

namespace
{
// A face of the area box as an infinite plane, its normal pointing out of the box.
struct BoxFace
{
    core::vector3df normal;
    core::vector3df point;
};
} // namespace

SoundSceneNode::SoundSceneNode(std::unique_ptr<sound::AudioSource> source, sound::AudioManager* audioManager,
                               ISceneNode* parent, ISceneManager* sceneManager)
    : ISceneNode(parent, sceneManager, -1), Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), Source(std::move(source)),
      AudioManager(audioManager), RemoveWhenFinished(true), BaseVolume(0.0f)
{
    if (!Source)
        return;
    const core::vector3df at = getAbsolutePosition();
    Source->setPosition(at);
    BaseVolume = Source->getVolume();
    if (BaseVolume == 0.0f)
        BaseVolume = -1.0f;
    // The first volume is right before the sound starts.
    OnAnimate(0);
    Source->play3d(at, Source->getStrength(), Source->isLooping());
}

SoundSceneNode::~SoundSceneNode()
{
    if (Source && Source->isPlaying())
        Source->stop();
    Source.reset();
}

void SoundSceneNode::OnAnimate(u32 timeMs)
{
    if (!Source)
    {
        queueDeletion();
        ISceneNode::OnAnimate(timeMs);
        return;
    }
    Source->setPosition(getAbsolutePosition());
    const core::vector3df listener = AudioManager ? AudioManager->getListener().getPosition() : core::vector3df();
    Source->setVolume(fallOffVolume(listenerDistance(listener)));
    // A source that never started is not stopped, so the first call from the constructor
    // does not remove the node before its sound plays.
    if (RemoveWhenFinished && !Source->isLooping() && Source->isStopped())
        queueDeletion();
    ISceneNode::OnAnimate(timeMs);
}

void SoundSceneNode::applyVolume()
{
    if (BaseVolume != 0.0f)
        return;
    if (Source)
        Source->setVolume(0.0f);
    BaseVolume = -1.0f;
}

void SoundSceneNode::raiseTo(f32 soundVolume)
{
    if (soundVolume > 0.0f)
    {
        BaseVolume = soundVolume;
        return;
    }
    BaseVolume = SilencedByVolume;
    if (Source)
        Source->setVolume(0.0f);
}

f32 SoundSceneNode::listenerDistance(const core::vector3df& listener) const
{
    const core::vector3df extent = Box.getExtent();
    if (extent.X * extent.Y * extent.Z == 0.0f)
        return (listener - getAbsolutePosition()).getLength();
    return areaDistance(listener);
}

f32 SoundSceneNode::areaDistance(const core::vector3df& listener) const
{
    const core::aabbox3d<f32> box = getTransformedBoundingBox();
    if (box.isPointInside(listener))
        return 0.0f;
    const core::vector3df centre = box.getCenter();
    const core::vector3df toCentre = centre - listener;
    const f32 reach = toCentre.getLength();
    const BoxFace faces[6] = {
        {{-1.0f, 0.0f, 0.0f}, box.MinEdge}, {{1.0f, 0.0f, 0.0f}, box.MaxEdge}, {{0.0f, 0.0f, -1.0f}, box.MinEdge},
        {{0.0f, 0.0f, 1.0f}, box.MaxEdge},  {{0.0f, 1.0f, 0.0f}, box.MaxEdge}, {{0.0f, -1.0f, 0.0f}, box.MinEdge},
    };
    // The faces that the line from the listener to the centre crosses between the two;
    // the farthest of their planes gives the distance.
    f32 distance = 0.0f;
    for (const BoxFace& face : faces)
    {
        const f32 along = face.normal.dotProduct(toCentre);
        if (along == 0.0f)
            continue;
        const f32 outside = face.normal.dotProduct(listener - face.point);
        const core::vector3df hit = listener + toCentre * (-outside / along);
        if ((hit - listener).getLength() <= reach && (hit - centre).getLength() <= reach &&
            (distance == 0.0f || outside > distance))
            distance = outside;
    }
    return distance;
}

f32 SoundSceneNode::fallOffVolume(f32 distance) const
{
    const f32 minDistance = Source->getMinDistance();
    const f32 maxDistance = Source->getMaxDistance();
    if (distance > maxDistance || BaseVolume <= 0.0f)
        return 0.0f;
    if (distance <= minDistance)
        return BaseVolume;
    return BaseVolume -
           BaseVolume * Source->getRolloffFactor() * (distance - minDistance) / (maxDistance - minDistance);
}

void SoundSceneNode::queueDeletion()
{
    // Queued once: the scene manager removes the node at its next drawing.
    if (deletionQueued)
        return;
    deletionQueued = true;
    SceneManager->addToDeletionQueue(this);
}

} // namespace scene
} // namespace irr
