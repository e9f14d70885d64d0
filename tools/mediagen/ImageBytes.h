#pragma once

#include "Canvas.h"

#include <string>

namespace irr
{
class IrrlichtDevice;
}

namespace mediagen
{

// Encodes a canvas in memory through the engine's writers (format by the extension of
// `name`: png, jpg, bmp), for files that go into archives instead of onto disk.
std::string encodeImage(irr::IrrlichtDevice* device, const Canvas& canvas, const std::string& name,
                        int jpegQuality = 85);

} // namespace mediagen
