/*
 * Maps each vertex and pixel file pair to one driver material number, compiling a pair only the
 * first time it is asked for. Failures are cached as -1 too, so get never hands a refused pair to
 * the driver again.
 */
#include "scene/ShaderMaterials.h"

#include "core/Logger.h"

#include <IGPUProgrammingServices.h>
#include <IVideoDriver.h>

irr::s32 ShaderMaterials::get(const irr::io::path& vertexFile, const irr::io::path& pixelFile,
                              irr::video::E_MATERIAL_TYPE baseMaterial)
{
    const auto key = std::make_pair(vertexFile, pixelFile);
    const auto found = materials.find(key);
    if (found != materials.end())
        return found->second;
    irr::s32 material = -1;
    // Without OpenGL or GPU services the result is -1 and compileCount does not change.
    if (driver && driver->getDriverType() == irr::video::EDT_OPENGL && driver->getGPUProgrammingServices())
    {
        ++compileCount;
        material = driver->getGPUProgrammingServices()->addHighLevelShaderMaterialFromFiles(
            vertexFile, "main", irr::video::EVST_VS_2_0, pixelFile, "main", irr::video::EPST_PS_2_0, nullptr,
            baseMaterial, 0);
        if (material < 0)
            Logger::getInstance().logf(1, "The shaders %s and %s did not compile", vertexFile.c_str(),
                                       pixelFile.c_str());
    }
    // This stores -1 results too, so a refused or unsupported pair is never compiled again.
    materials[key] = material;
    return material;
}
