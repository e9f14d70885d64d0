#include "view/particles/CPointRegion.h"

namespace irr
{
namespace scene
{
namespace particle
{

core::vector3df CPointRegion::getPoint(const core::matrix4& transform) const
{
    return transform.getTranslation();
}

} // namespace particle
} // namespace scene
} // namespace irr
