// One frame of the match view, with 16 tanks on the largest generated map at 1280x720, beside
// a bare frame of the same scene (begin, scene, GUI, end). The match frame runs twice in the
// same process: with the HUD hidden (/0), with the HUD shown as a match is played (/2: the
// minimap with all 16 tanks as blips, bars fed from the local tank, chat and kill lines) and
// the same with the score table held over it (/1). Process CPU time per
// frame, so the renderer's own threads (llvmpipe under Xvfb) count. The tank workshop's frame
// (the hangar with its preview tank and carousels instead of the match) runs last, on the
// same window and default settings. Run it inside an X server:
//   tests/support/with_xvfb.sh build/rel/bench/view/view_bench
#include "BenchDevice.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "ui/Line.h"
#include "ui/hud/HUD.h"
#include "ui/hud/MiniMap.h"
#include "ui/menus/Menu.h"
#include "ui/widgets/TextArea.h"
#include "view/CameraDirector.h"
#include "view/Lighting.h"
#include "view/View.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/TankBuilder.h"
#include "world/World.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr int kTanks = 16;

// The match as a player sees it: map, weather, 16 bump-mapped tanks in a ring in front of
// the camera, the HUD over it. Built once per process and kept until exit.
struct Match
{
    irr::IrrlichtDevice* device = nullptr;
    std::unique_ptr<World> world;
    std::unique_ptr<View> view;

    bool build()
    {
        device = openBenchWindow("view-bench");
        if (!device)
            return false;
        world = std::make_unique<World>(device);
        const std::string path = largestGeneratedMap();
        if (!world->getMapScene().loadMap(std::make_unique<Map>("bench", path.c_str(), 600, 16, true)))
            return false;
        world->setActive(true);
        view = std::make_unique<View>();
        view->setWorld(world.get());
        view->init(DeviceLease{device});
        view->getCameraDirector().createCamera();
        view->getCameraDirector().addCameraCollision();
        view->addWeatherEffect();
        addTanks();
        view->getLighting().fixBumpMaps(device->getSceneManager());
        view->applyWindShader();
        view->getMenu()->hideMenu();
        followLocalTankOnTheMinimap();
        addHudLines();
        // A fixed view over the tanks: no mode animator, so the mouse does not turn it.
        view->getCameraDirector().setCameraMode(kCameraNone);
        aimCamera();
        for (int i = 0; i < 10; ++i) // the window is mapped and the caches are warm
            view->render();
        std::printf("map %s, %d tanks, bump material %d\n", path.c_str(), kTanks,
                    view->getLighting().getBumpMaterial());
        return true;
    }

    void addTanks()
    {
        const irr::core::vector3df centre = world->getMapScene().getTerrainBounds().getCenter();
        world->addLocalPlayer();
        for (int i = 0; i < kTanks; ++i)
        {
            Player* player = i == 0 ? world->getLocalPlayer() : world->addPlayer(std::make_unique<Player>());
            player->setId(i + 1);
            TankBuilder builder(device->getSceneManager(), world->getCollisionModels());
            builder.setPhysicsWorld(world->getPhysicsWorld());
            TankPartIndices parts;
            parts.platform = irr::u32(i % 3);
            parts.armor = irr::u32((i / 3) % 3);
            parts.turret = parts.primaryWeapon = irr::u32(i % 3);
            parts.secondaryWeapon = irr::u32(i % 4);
            parts.camouflage = irr::u32(i % 9);
            player->setTank(builder.build(parts));
            const float angle = irr::core::PI * 2.f * float(i) / float(kTanks);
            irr::core::matrix4 place;
            place.setTranslation(centre + irr::core::vector3df(std::cos(angle) * 40.f, 60.f, std::sin(angle) * 40.f));
            if (physics::RigidBody* body = player->getTank()->getBody())
                body->setCenterOfMassTransform(place);
        }
        for (int i = 0; i < 120; ++i) // the tanks settle on the ground
            world->getPhysicsWorld()->stepSimulation(1.f / 60.f, 1, 1.f / 60.f);
    }

    // As the map status and respawn handlers set the minimap.
    void followLocalTankOnTheMinimap()
    {
        HUD* hud = view->getHud();
        const irr::core::stringc image = world->getMap()->getScenePath() + "minimap.jpg";
        hud->setMapTexture(device->getVideoDriver()->getTexture(image));
        hud->setTrackedPlayer(world->getLocalPlayer());
    }

    enum class HudShown
    {
        none,
        withScoreTable,
        asPlayed
    };

    // A match's usual lines: a few chat lines and a kill (lifetime 0: they stay).
    void addHudLines()
    {
        HUD* hud = view->getHud();
        for (const wchar_t* text :
             {L"Alpha joined team Red", L"Bravo joined team Blue", L"tanker: hello", L"[TEAM] tanker: left flank"})
            hud->getChat().getChatTextArea()->addLine(whiteLine(text));
        hud->getKillFeedTextArea()->addLine(whiteLine(L"Alpha  >  Bravo"));
    }
    static std::unique_ptr<Line> whiteLine(const wchar_t* text)
    {
        auto line = std::make_unique<Line>(0);
        line->addText(text, irr::video::SColor(0xFFFFFFFF));
        return line;
    }

    void showHud(HudShown shown)
    {
        HUD* hud = view->getHud();
        if (shown == HudShown::none)
        {
            hud->hide();
            return;
        }
        hud->show();
        hud->setScoreTableVisible(shown == HudShown::withScoreTable);
        for (int i = 0; i < 3; ++i) // the post-render pass shows the gauges for the next frame
            view->render();
        const std::size_t blips = hud->getMiniMap()->collectBlips().size();
        if (!hud->getMiniMap()->getMapTexture() || blips != static_cast<std::size_t>(kTanks))
            std::printf("HUD frame: map image %s, %zu blips\n", hud->getMiniMap()->getMapTexture() ? "set" : "missing",
                        blips);
    }

    void aimCamera()
    {
        const irr::core::vector3df centre = world->getMapScene().getTerrainBounds().getCenter();
        irr::scene::ICameraSceneNode* camera = view->getCamera();
        camera->setPosition(centre + irr::core::vector3df(0.f, 60.f, -90.f));
        camera->setTarget(centre + irr::core::vector3df(0.f, 30.f, 0.f));
    }
};

Match* match()
{
    static Match* built = [] {
        auto* m = new Match();
        if (!m->build())
        {
            std::fprintf(stderr, "view_bench needs an X display and the generated media\n");
            return static_cast<Match*>(nullptr);
        }
        return m;
    }();
    return built;
}

void BM_ViewRenderFrame(benchmark::State& state)
{
    Match* m = match();
    if (!m)
    {
        state.SkipWithError("no match scene");
        return;
    }
    m->showHud(static_cast<Match::HudShown>(state.range(0)));
    for (auto _ : state)
    {
        m->device->run(); // the frame loop's event pass
        m->view->render();
    }
}

void BM_BareFrame(benchmark::State& state)
{
    Match* m = match();
    if (!m)
    {
        state.SkipWithError("no match scene");
        return;
    }
    irr::video::IVideoDriver* driver = m->device->getVideoDriver();
    irr::scene::ISceneManager* scene = m->device->getSceneManager();
    irr::gui::IGUIEnvironment* gui = m->device->getGUIEnvironment();
    for (auto _ : state)
    {
        m->device->run();
        driver->beginScene(true, true, irr::video::SColor(0x00000000));
        scene->drawAll();
        gui->drawAll();
        driver->endScene();
    }
}

void BM_WorkshopFrame(benchmark::State& state)
{
    Match* m = match();
    if (!m)
    {
        state.SkipWithError("no match scene");
        return;
    }
    m->showHud(Match::HudShown::none);
    m->view->getMenu()->showMenu(kMenuTankWorkshop);
    for (int i = 0; i < 3; ++i) // the hangar is built and its textures uploaded
        m->view->render();
    for (auto _ : state)
    {
        m->device->run();
        m->view->render();
    }
    m->view->getMenu()->hideMenu();
}

} // namespace

BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(5.0);
BENCHMARK(BM_ViewRenderFrame)
    ->ArgName("hud")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->MinTime(5.0);
BENCHMARK(BM_WorkshopFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(5.0);
