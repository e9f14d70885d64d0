#pragma once

#include <ITexture.h>

// A texture of a chosen size without pixels: the null driver's textures all measure 0 x 0,
// and layout tests need images with a width. Its size in video memory is the image's unless
// given (drivers round images up to powers of two).
class FakeTexture : public irr::video::ITexture
{
public:
    FakeTexture(const char* name, irr::u32 width, irr::u32 height) : ITexture(name), size(width, height), memorySize(size)
    {
    }
    FakeTexture(const char* name, irr::u32 width, irr::u32 height, irr::u32 memoryWidth, irr::u32 memoryHeight)
        : ITexture(name), size(width, height), memorySize(memoryWidth, memoryHeight)
    {
    }

    void* lock(irr::video::E_TEXTURE_LOCK_MODE = irr::video::ETLM_READ_WRITE, irr::u32 = 0) override { return nullptr; }
    void unlock() override {}
    const irr::core::dimension2du& getOriginalSize() const override { return size; }
    const irr::core::dimension2du& getSize() const override { return memorySize; }
    irr::video::E_DRIVER_TYPE getDriverType() const override { return irr::video::EDT_NULL; }
    irr::video::ECOLOR_FORMAT getColorFormat() const override { return irr::video::ECF_A8R8G8B8; }
    irr::u32 getPitch() const override { return memorySize.Width * 4; }
    void regenerateMipMapLevels(void* = nullptr) override {}

private:
    irr::core::dimension2du size;
    irr::core::dimension2du memorySize;
};
