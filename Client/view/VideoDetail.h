#pragma once

#include <irrTypes.h>

// The [video] detail settings as the View read them last; its parts read them at every use,
// so a change from the options menu reaches the effects and the shaders at once.
struct VideoDetail
{
    irr::u32 decalLevel = 0;
    irr::u32 particleEffectsLevel = 0;
    bool stencil = false;
    // 2 with post-processing effects, 0 without.
    irr::s32 postProcess = 0;
};
