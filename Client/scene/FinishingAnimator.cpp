#include "scene/FinishingAnimator.h"

namespace irr
{
namespace scene
{

FinishingAnimator::FinishingAnimator(u32 finishTime) : FinishTime(finishTime) {}

} // namespace scene
} // namespace irr
