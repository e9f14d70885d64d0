// The View's share of the tank workshop (its hangar scene drawn while the workshop is the
// menu) and of the sun's lens flare.
#include "view/View.h"

#include "scene/CLensFlareSceneNode.h"
#include "ui/menus/Menu.h"
#include "ui/menus/TankWorkshopMenu.h"

#include <IMeshSceneNode.h>
#include <IVideoDriver.h>

namespace
{
const char* const kFlareTexture = "media/textures/weather/sun/flare.png";
}

irr::scene::ISceneManager* View::getWorkshopSceneManager() const
{
    TankWorkshopMenu* workshop = menu ? menu->getTankWorkshopMenu() : nullptr;
    return workshop ? workshop->getSceneManager() : nullptr;
}

void View::addLensFlare(irr::scene::IMeshSceneNode* sunNode)
{
    if (!sunNode || !sceneManager || !driver)
        return;
    // The sun keeps the node: it goes with the map's scene.
    auto* flare = new irr::scene::CLensFlareSceneNode(sunNode, sceneManager, -1);
    flare->setName("sun_flare");
    flare->getMaterial(0).setTexture(0, driver->getTexture(kFlareTexture));
    flare->drop();
    lensFlare = flare;
    applyLensFlareStrength();
}

void View::applyLensFlareStrength()
{
    if (lensFlare)
        lensFlare->Strength = flareStrength;
}
