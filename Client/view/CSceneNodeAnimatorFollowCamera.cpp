/*
 * Moves its node each frame to the active camera's position plus a stored offset, and saves, loads
 * and clones that offset under one attribute key. Loading falls back to a zero offset, with a log
 * line, when the stored vector is not finite.
 */
#include "view/CSceneNodeAnimatorFollowCamera.h"

#include "core/Logger.h"

#include <IAttributes.h>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
const char* const kOffsetKey = "StartPosition";

bool isFinite(const core::vector3df& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}
} // namespace

CSceneNodeAnimatorFollowCamera::CSceneNodeAnimatorFollowCamera(const core::vector3df& offset) : Offset(offset) {}

void CSceneNodeAnimatorFollowCamera::animateNode(ISceneNode* node, u32)
{
    // A null node, or a scene without an active camera, leaves the node where it is.
    ISceneManager* scene = node ? node->getSceneManager() : nullptr;
    ICameraSceneNode* camera = scene ? scene->getActiveCamera() : nullptr;
    if (camera)
        node->setPosition(camera->getPosition() + Offset);
}

ISceneNodeAnimator* CSceneNodeAnimatorFollowCamera::createClone(ISceneNode*, ISceneManager*)
{
    // The clone copies only the offset.
    return new CSceneNodeAnimatorFollowCamera(Offset);
}

void CSceneNodeAnimatorFollowCamera::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (out)
        out->addVector3d(kOffsetKey, Offset);
}

void CSceneNodeAnimatorFollowCamera::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    if (!in)
        return;
    const core::vector3df offset = in->getAttributeAsVector3d(kOffsetKey);
    // A NaN or infinite component would carry into every position set, so the whole offset is
    // replaced.
    if (isFinite(offset))
    {
        Offset = offset;
        return;
    }
    Logger::getInstance().log(1, "Follow camera animator: the offset is not a finite vector, (0, 0, 0) is used");
    Offset = core::vector3df(0.f, 0.f, 0.f);
}

} // namespace scene
} // namespace irr
