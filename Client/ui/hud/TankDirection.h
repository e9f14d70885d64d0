#pragma once

#include "core/EngineRef.h"

#include <IGUIElement.h>

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

// The tank seen from above: the platform image fixed, the barrel image turned by the
// turret's angle. The element is sized to the platform image's proportions within its fit
// box. Holds one reference on each texture. Main thread only.
class TankDirection : public irr::gui::IGUIElement
{
public:
    TankDirection(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent);
    ~TankDirection() override;

    // Each grabs the new texture and drops the old one.
    void setPlatformTexture(irr::video::ITexture* texture);
    void setBarrelTexture(irr::video::ITexture* texture);
    void setFitRect(const irr::core::recti& box) { fitRect = box; }
    // Resizes the element (its upper-left corner kept) to the platform image's proportions
    // within the fit box. Nothing without a platform image of some size.
    void fitToTexture();
    void setBarrelRotation(irr::f64 degrees) { barrelRotation = degrees; }

    irr::video::ITexture* getPlatformTexture() const { return platformTexture.get(); }
    irr::video::ITexture* getBarrelTexture() const { return barrelTexture.get(); }
    const irr::core::recti& getFitRect() const { return fitRect; }
    irr::f64 getBarrelRotation() const { return barrelRotation; }

    // Nothing is drawn without the platform image; the barrel also needs its own.
    void draw() override;

private:
    EngineRef<irr::video::ITexture> platformTexture;
    EngineRef<irr::video::ITexture> barrelTexture;
    irr::core::recti fitRect{0, 0, 50, 50};
    irr::f64 barrelRotation = 0.0;
};
