#pragma once

#include <string>

namespace irr
{
namespace video
{
class IVideoDriver;
}
} // namespace irr

// What the OpenGL driver calls itself ("llvmpipe (LLVM 15.0.6, 256 bits)", "AMD Radeon RX
// 6600 (radeonsi, ...)"); empty for every other driver. Asked on the thread whose context
// is current, the main thread.
std::string rendererName(irr::video::IVideoDriver* driver);

// Whether a renderer of that name draws on the CPU: Mesa's llvmpipe and softpipe, and its
// older software rasteriser.
bool isSoftwareRenderer(const std::string& name);

// Whether surfaces drawn by this driver get the anisotropic filtering the player asked for
// (`wanted`): not on a software renderer, whose CPU filter can spend seconds, or for ever, on
// one frame of a surface seen at a grazing angle.
bool anisotropicFilteringDrawn(irr::video::IVideoDriver* driver, bool wanted);

// Tests name the renderer; nullptr returns to the driver's own name.
void setRendererNameOverride(const char* name);
