// What the View calls of parts that are not built yet: the tank workshop's hangar, the lens
// flare and the wind on vegetation. Each says so once in the detail log; its own code
// replaces it here when it is written.
#include "view/View.h"

#include "core/Logger.h"

namespace
{
void notBuiltYet(bool& said, const char* what)
{
    if (said)
        return;
    said = true;
    Logger::getInstance().logf(0, "%s: not built yet", what);
}
} // namespace

irr::scene::ISceneManager* View::getWorkshopSceneManager() const
{
    static bool said = false;
    notBuiltYet(said, "The tank workshop's scene");
    return nullptr;
}

void View::addLensFlare(irr::scene::IMeshSceneNode*)
{
    static bool said = false;
    notBuiltYet(said, "The sun's lens flare");
}

void View::applyLensFlareStrength()
{
    if (!lensFlare)
        return;
    static bool said = false;
    notBuiltYet(said, "The lens flare's strength");
}

void View::applyWindMaterialsToVegetation()
{
    static bool said = false;
    notBuiltYet(said, "Wind materials on vegetation and trees");
}
