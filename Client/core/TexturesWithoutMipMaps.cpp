/*
 * A scoped switch of the driver's mip-map creation flag: the constructor records and clears it,
 * and the destructor restores it.
 */
#include "core/TexturesWithoutMipMaps.h"

#include <IVideoDriver.h>

TexturesWithoutMipMaps::TexturesWithoutMipMaps(irr::video::IVideoDriver* driver) : driver(driver)
{
    // With a null driver, the destructor restores nothing either.
    if (!driver)
        return;
    mipMapsBefore = driver->getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS);
    driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
}

TexturesWithoutMipMaps::~TexturesWithoutMipMaps()
{
    if (driver)
        driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, mipMapsBefore);
}
