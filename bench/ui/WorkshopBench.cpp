// Building the tank workshop on the null driver beside a bare-engine baseline in the same
// run: a new scene manager that loads the same models and textures through the same caches
// and adds as many animated mesh nodes. Both run warm (the first iteration fills the caches
// for both), so the figure is what the workshop adds over the engine's own node work.
#include "BenchDevice.h"

#include "ui/menus/TankWorkshopMenu.h"
#include "world/CollisionModelStore.h"
#include "world/TankWorkshop.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
void addPart(irr::scene::ISceneManager* scene, irr::video::IVideoDriver* driver, const PartInfo& entry,
             const std::vector<irr::core::stringc>& textures)
{
    if (entry.modelPath.empty())
        return;
    for (int pass = 0; pass < 2; ++pass)
    {
        if (irr::scene::IAnimatedMesh* mesh = scene->getMesh(entry.modelPath.c_str()))
            scene->addAnimatedMeshSceneNode(mesh);
        for (const irr::core::stringc& path : textures)
            driver->getTexture(path);
    }
}

void bareEngine(irr::IrrlichtDevice* device)
{
    irr::scene::ISceneManager* scene = device->getSceneManager()->createNewSceneManager(false);
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    scene->addAnimatedMeshSceneNode(scene->getMesh("./media/models/hangar.b3d"));
    for (irr::u32 i = 0; i < catalogue.getPlatformCount(); ++i)
        addPart(scene, driver, *catalogue.getPlatform(i),
                {TankWorkshop::getTracksNormalMapPath(i), TankWorkshop::getWheelsNormalMapPath(i)});
    for (irr::u32 i = 0; i < catalogue.getArmorCount(); ++i)
        addPart(scene, driver, *catalogue.getArmor(i),
                {TankWorkshop::getCamouflageTexturePath(i, 0), TankWorkshop::getNormalMapPath(i)});
    for (irr::u32 i = 0; i < catalogue.getTurretCount(); ++i)
    {
        const std::vector<irr::core::stringc> skin = {TankWorkshop::getCamouflageTexturePath(i, 0),
                                                      TankWorkshop::getNormalMapPath(i)};
        addPart(scene, driver, *catalogue.getTurret(i), skin);
        addPart(scene, driver, *catalogue.getBarrel(i), skin);
    }
    for (irr::u32 i = 0; i < catalogue.getSecondaryWeaponCount(); ++i)
        if (catalogue.getSecondaryWeapon(i)->part)
            addPart(scene, driver, *catalogue.getSecondaryWeapon(i),
                    {TankWorkshop::getSecondaryWeaponTexturePath(i), TankWorkshop::getSecondaryWeaponNormalMapPath(i)});
    for (irr::u32 i = 0; i < catalogue.getKitCount(); ++i)
        if (catalogue.getKit(i)->part)
            addPart(scene, driver, *catalogue.getKit(i), {});
    scene->drop();
}

void BM_BareEngineHangar(benchmark::State& state)
{
    irr::IrrlichtDevice* device = benchDevice();
    for (auto _ : state)
        bareEngine(device);
}
BENCHMARK(BM_BareEngineHangar)->Unit(benchmark::kMillisecond);

void BM_TankWorkshopMenu(benchmark::State& state)
{
    irr::IrrlichtDevice* device = benchDevice();
    irr::gui::IGUIEnvironment* gui = device->getGUIEnvironment();
    const EngineRef<CollisionModelStore> collisionModels = adoptRef(new CollisionModelStore());
    for (auto _ : state)
    {
        auto* menu =
            new TankWorkshopMenu(gui->getRootGUIElement(), gui, device->getSceneManager(), collisionModels.get());
        menu->remove();
        menu->drop();
    }
}
BENCHMARK(BM_TankWorkshopMenu)->Unit(benchmark::kMillisecond);
} // namespace
