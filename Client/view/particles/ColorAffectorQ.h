#pragma once

#include "view/particles/IPsysAffector.h"

#include <SColor.h>

namespace irr
{
namespace scene
{
namespace particle
{

// Fades the particle from its start colour through the first colour to the second over its
// life (a quadratic curve), each channel truncated.
class ColorAffectorQ : public IPsysAffector
{
public:
    ColorAffectorQ(video::SColor first, video::SColor second) : First(first), Second(second) {}
    void affect(Particle& particle, u32 timeMs, f32 dt) override;
    video::SColor getFirst() const { return First; }
    video::SColor getSecond() const { return Second; }

private:
    video::SColor First;
    video::SColor Second;
};

} // namespace particle
} // namespace scene
} // namespace irr
