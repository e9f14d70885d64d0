#pragma once

#include "core/EngineRef.h"

#include <irrlicht.h>

namespace irr
{
namespace scene
{

// Holds the one render target the trees' pictures are taken in (TreeImposter::TargetName)
// for a run of trees, a map's: made and freed once for the run instead of once per tree,
// which cost more than a tree's three shots. Frees it when it goes; holds none when the
// driver cannot render into a texture or a target of that name is there already.
class TreePictureTarget
{
public:
    explicit TreePictureTarget(video::IVideoDriver* driver);
    ~TreePictureTarget();
    TreePictureTarget(const TreePictureTarget&) = delete;
    TreePictureTarget& operator=(const TreePictureTarget&) = delete;

    video::ITexture* getTarget() const { return Target; }

private:
    EngineRef<video::IVideoDriver> Driver;
    video::ITexture* Target = nullptr; // the driver's cache holds it
};

} // namespace scene
} // namespace irr
