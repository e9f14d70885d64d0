/*
 * Creates the RenderSize-square A8R8G8B8 render target under TreeImposter::TargetName, and removes
 * it from the driver on destruction.
 */
#include "scene/TreePictureTarget.h"

#include "scene/TreeImposter.h"

namespace irr
{
namespace scene
{

TreePictureTarget::TreePictureTarget(video::IVideoDriver* driver)
{
    // A texture already cached under that name is left to its holder: none is made here, and none
    // is removed later.
    if (!driver || !driver->queryFeature(video::EVDF_RENDER_TO_TARGET) || driver->findTexture(TreeImposter::TargetName))
        return;
    const u32 side = TreeImposter::RenderSize;
    Target =
        driver->addRenderTargetTexture(core::dimension2du(side, side), TreeImposter::TargetName, video::ECF_A8R8G8B8);
    if (Target)
        Driver = shareRef(driver);
}

TreePictureTarget::~TreePictureTarget()
{
    if (Target)
        Driver->removeTexture(Target);
}

} // namespace scene
} // namespace irr
