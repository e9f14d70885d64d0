/*
 * Gives the OpenGL renderer's name, or a test's override, and uses it to refuse anisotropic
 * filtering on renderers that draw on the CPU.
 */
#include "core/RendererName.h"

#include <IVideoDriver.h>

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace
{
// While set, every rendererName() call returns this text, whatever the driver.
std::optional<std::string> overrideName;

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

std::string rendererName(irr::video::IVideoDriver* driver)
{
    if (overrideName)
        return *overrideName;
    if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL)
        return {};
    // Null without a current context.
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

bool isSoftwareRenderer(const std::string& name)
{
    // The match ignores case and looks for a substring, so "LLVMpipe (LLVM 15...)" matches.
    const std::string lower = lowerCase(name);
    for (const char* software : {"llvmpipe", "softpipe", "software rasterizer"})
        if (lower.find(software) != std::string::npos)
            return true;
    return false;
}

bool anisotropicFilteringDrawn(irr::video::IVideoDriver* driver, bool wanted)
{
    // An empty name, from a driver that is not OpenGL, is not software, so the player's choice
    // stands.
    return wanted && !isSoftwareRenderer(rendererName(driver));
}

void setRendererNameOverride(const char* name)
{
    if (name)
        overrideName = name;
    else
        overrideName.reset();
}
