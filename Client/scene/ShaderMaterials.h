#pragma once

#include <EMaterialTypes.h>
#include <IReferenceCounted.h>
#include <irrString.h>
#include <irrTypes.h>
#include <path.h>

#include <map>
#include <utility>

namespace irr::video
{
class IVideoDriver;
}

// The shader materials compiled on one engine device, each pair of shader files once: a
// material made from the same files is the same material for every node that asks, and a
// driver that refused a pair is not asked again. The material numbers belong to the
// driver, so the registry ends with the device (the device owner holds it; reference
// counted, since the map nodes' factory holds the one it hands its trees). Main thread only.
class ShaderMaterials : public virtual irr::IReferenceCounted
{
public:
    explicit ShaderMaterials(irr::video::IVideoDriver* driver) : driver(driver) {}
    ShaderMaterials(const ShaderMaterials&) = delete;
    ShaderMaterials& operator=(const ShaderMaterials&) = delete;

    // The material of the GLSL vertex and pixel shader files on top of the base material;
    // -1 where the driver has no shaders (not OpenGL) or refused them.
    irr::s32 get(const irr::io::path& vertexFile, const irr::io::path& pixelFile,
                 irr::video::E_MATERIAL_TYPE baseMaterial);

    // How many pairs were handed to the driver to compile.
    irr::u32 getCompileCount() const { return compileCount; }

private:
    irr::video::IVideoDriver* driver;
    std::map<std::pair<irr::io::path, irr::io::path>, irr::s32> materials;
    irr::u32 compileCount = 0;
};
