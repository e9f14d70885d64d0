/*
 * Builds the full-screen rectangle, casting the driver's unsigned width and height to signed.
 */
#include "ui/ScreenRect.h"

#include <IVideoDriver.h>

irr::core::recti screenRect(const irr::video::IVideoDriver& driver)
{
    const irr::core::dimension2du size = driver.getScreenSize();
    return irr::core::recti(0, 0, static_cast<irr::s32>(size.Width), static_cast<irr::s32>(size.Height));
}
