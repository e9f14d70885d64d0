#pragma once

namespace irr::video
{
class IVideoDriver;
}

// While one lives, the driver makes its textures without mip levels; the driver's setting
// comes back when it goes. For pictures that are only drawn in 2D (menus, HUD, the load
// screen): 2D drawing never samples mip levels, making them is most of a texture's upload
// on a software renderer, and they hold a third more memory.
class TexturesWithoutMipMaps
{
public:
    explicit TexturesWithoutMipMaps(irr::video::IVideoDriver* driver);
    ~TexturesWithoutMipMaps();
    TexturesWithoutMipMaps(const TexturesWithoutMipMaps&) = delete;
    TexturesWithoutMipMaps& operator=(const TexturesWithoutMipMaps&) = delete;

private:
    irr::video::IVideoDriver* driver;
    bool mipMapsBefore = false;
};
