/*
 * Hands out waiting mesh buffers oldest first, making new ones only when none wait. It keeps at
 * most kMaxWaiting returned buffers; a refused buffer's reference simply goes out of scope.
 */
#include "view/particles/ParticleBufferPool.h"

namespace irr
{
namespace scene
{
namespace particle
{

EngineRef<SMeshBuffer> ParticleBufferPool::take()
{
    if (waiting.empty())
        return adoptRef(new SMeshBuffer());
    EngineRef<SMeshBuffer> buffer = std::move(waiting.front());
    waiting.erase(waiting.begin());
    return buffer;
}

void ParticleBufferPool::giveBack(EngineRef<SMeshBuffer> buffer)
{
    if (waiting.size() < kMaxWaiting)
        waiting.push_back(std::move(buffer));
}

} // namespace particle
} // namespace scene
} // namespace irr
