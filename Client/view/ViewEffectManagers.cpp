// The View's effect managers: the decals, the particle presets with the map they read the
// wind from, and the freeze of every particle system at the end of a match.
#include "view/View.h"

#include "view/DecalManager.h"
#include "view/particles/CParticleSystem.h"
#include "view/particles/ParticleManager.h"

#include <ISceneManager.h>
#include <irrArray.h>

void View::createEffectManagers()
{
    decalManager = std::make_unique<DecalManager>(sceneManager, driver);
    particleManager = std::make_unique<ParticleManager>(sceneManager);
}

void View::releaseEffectManagers()
{
    particleManager.reset();
    decalManager.reset();
    lastEffectsTime = 0;
}

void View::setPresetsMap(Map* map)
{
    if (particleManager)
        particleManager->map = map;
}

void View::forgetMap()
{
    if (particleManager)
        particleManager->map = nullptr;
}

void View::freezeParticleSystems()
{
    if (!sceneManager)
        return;
    irr::core::array<irr::scene::ISceneNode*> nodes;
    sceneManager->getSceneNodesFromType(irr::scene::ESNT_PSYS, nodes);
    for (irr::u32 i = 0; i < nodes.size(); ++i)
    {
        if (auto* system = dynamic_cast<irr::scene::CParticleSystem*>(nodes[i]))
            system->setFrozen(true);
    }
}
