#include "scene/TankAnimator.h"

#include "core/Logger.h"

#include <IAttributes.h>
#include <ISceneManager.h>
#include <ISceneNode.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace irr
{
namespace scene
{

namespace
{
// The track texture's running offset stays within this many texture lengths either way.
constexpr f32 kTrackScrollWrap = 150.f;
// The track texture moves by one texture length per this many units of the way.
constexpr f32 kUnitsPerTrackTexture = 20.f;

bool isFinite(const core::vector3df& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

void refuse(const char* key)
{
    Logger::getInstance().logf(1, "Tank animator: the attribute \"%s\" is out of range and ignored", key);
}

// Reads a vector attribute, keeping the current value when the stored one is not finite.
void readVector(io::IAttributes& in, const char* key, core::vector3df& value)
{
    const core::vector3df read = in.getAttributeAsVector3d(key);
    if (isFinite(read))
        value = read;
    else
        refuse(key);
}

// Reads an int attribute as a time in [lowest, highest], else keeps the current value.
void readTime(io::IAttributes& in, const char* key, u32 lowest, u32 highest, u32& value)
{
    const s32 read = in.getAttributeAsInt(key);
    if (read >= 0 && static_cast<u32>(read) >= lowest && static_cast<u32>(read) <= highest)
        value = static_cast<u32>(read);
    else
        refuse(key);
}
} // namespace

TankAnimator::TankAnimator(const core::vector3df& start, const core::vector3df& end, u32 travelTimeMs)
    : FinishingAnimator(std::min(travelTimeMs, kLongestTimeMs)), Start(start), End(end)
{
    setUp(std::min(travelTimeMs, kLongestTimeMs));
}

void TankAnimator::setUp(u32 travelTimeMs)
{
    TimeForWay = travelTimeMs + kWaitMs;
    const core::vector3df way = End - Start;
    // Covers the way in the travel time, the rolling part of TimeForWay, so that the node
    // arrives at End as the time runs out instead of jumping there.
    Speed = travelTimeMs > 0 ? way.getLength() / static_cast<f32>(travelTimeMs) : 0.f;
    const f64 length = core::vector3d<f64>(way.X, way.Y, way.Z).getLength();
    Direction = length > 0.0 ? core::vector3df(static_cast<f32>(way.X / length), static_cast<f32>(way.Y / length),
                                               static_cast<f32>(way.Z / length))
                             : way;
}

void TankAnimator::restart()
{
    HasFinished = false;
    Started = false;
    Running = false;
    StartTimeMs = 0;
    StartRotation = 0.f;
    setUp(TimeForWay - kWaitMs);
}

void TankAnimator::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    if (!Started)
    {
        Started = true;
        StartTimeMs = timeMs;
    }
    const u32 elapsedMs = timeMs - StartTimeMs;
    if (elapsedMs > 0)
        Running = true;
    core::vector3df position = Start;
    if (elapsedMs >= TimeForWay)
    {
        position = End;
        HasFinished = true;
    }
    else if (elapsedMs > kWaitMs)
    {
        const u32 rollingMs = elapsedMs - kWaitMs;
        const f32 travelled = static_cast<f32>(rollingMs) * Speed;
        position = Start + Direction * travelled;
        scrollTracks(node, travelled);
        if (rollingMs <= kTurretTurnMs)
            turnTurret(node, rollingMs);
    }
    node->setPosition(position);
}

// The platform shows its bare track texture, solid, scrolling with the way covered.
void TankAnimator::scrollTracks(ISceneNode* node, f32 travelled) const
{
    ISceneManager* scene = node->getSceneManager();
    const std::string name = "PLATFORM_" + std::to_string(PlatformIndex);
    ISceneNode* platform = scene ? scene->getSceneNodeFromName(name.c_str()) : nullptr;
    if (!platform)
        return;
    for (u32 i = 0; i < platform->getMaterialCount(); ++i)
        platform->getMaterial(i).setTexture(1, nullptr);
    platform->setMaterialType(video::EMT_SOLID);
    if (platform->getMaterialCount() == 0)
        return;
    core::matrix4& scroll = platform->getMaterial(0).getTextureMatrix(0);
    f32 offset = scroll[14] + travelled / kUnitsPerTrackTexture;
    if (offset > kTrackScrollWrap)
        offset -= kTrackScrollWrap;
    else if (offset < -kTrackScrollWrap)
        offset += kTrackScrollWrap;
    // Elements 8 and 9 are the texture translation; element 14 keeps the running value.
    scroll[14] = offset;
    scroll[8] = 0.f;
    scroll[9] = offset;
}

// The turret turns linearly from its heading at the start of the roll to heading 0.
void TankAnimator::turnTurret(ISceneNode* node, u32 rollingMs)
{
    ISceneManager* scene = node->getSceneManager();
    const std::string name = "TURRET_" + std::to_string(TurretIndex);
    ISceneNode* turret = scene ? scene->getSceneNodeFromName(name.c_str(), node) : nullptr;
    if (!turret)
        return;
    turret->removeAnimators(); // the workshop's idle turn would fight this one
    core::vector3df rotation = turret->getRotation();
    if (StartRotation == 0.f)
        StartRotation = rotation.Y;
    if (rotation.Y == 0.f)
        return;
    rotation.Y = StartRotation - static_cast<f32>(rollingMs) * StartRotation / static_cast<f32>(kTurretTurnMs);
    turret->setRotation(rotation);
}

ISceneNodeAnimator* TankAnimator::createClone(ISceneNode*, ISceneManager*)
{
    // The same timetable; the part indices are the workshop's to write.
    return new TankAnimator(Start, End, TimeForWay - kWaitMs);
}

void TankAnimator::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addInt("FinishTime", static_cast<s32>(FinishTime));
    out->addBool("HasFinished", HasFinished);
    out->addVector3d("Start", Start);
    out->addVector3d("End", End);
    out->addInt("TimeForWay", static_cast<s32>(TimeForWay));
    out->addFloat("startRotation", StartRotation);
}

void TankAnimator::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    if (!in)
        return;
    readTime(*in, "FinishTime", 0, kLongestTimeMs, FinishTime);
    HasFinished = in->getAttributeAsBool("HasFinished");
    readVector(*in, "Start", Start);
    readVector(*in, "End", End);
    readTime(*in, "TimeForWay", kWaitMs, kLongestTimeMs + kWaitMs, TimeForWay);
    const f32 rotation = in->getAttributeAsFloat("startRotation");
    if (std::isfinite(rotation))
        StartRotation = rotation;
    else
        refuse("startRotation");
    // TimeForWay as stored already holds the wait.
    setUp(TimeForWay - kWaitMs);
}

} // namespace scene
} // namespace irr
