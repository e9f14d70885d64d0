#pragma once

#include <string>

namespace irr
{
class IrrlichtDevice;
}

namespace mediagen
{

// The engine's image font: a PNG whose marker pixels frame every glyph box. Pixel (0,0)
// is the top-left marker, (1,0) the lower-right marker, (2,0) the background colour; glyph
// k of the scan order is character 32 + k. Characters 32..126 are written.
void writeImageFont(irr::IrrlichtDevice* device, const std::string& pngPath, const std::string& fontFile,
                    int pixelSize);

// The engine's XML bitmap font: `xmlPath` plus its atlas (same name, .png) next to it.
// White glyphs with the coverage in alpha, so the text takes the vertex colour.
void writeXmlFont(irr::IrrlichtDevice* device, const std::string& xmlPath, const std::string& fontFile, int pixelSize);

} // namespace mediagen
