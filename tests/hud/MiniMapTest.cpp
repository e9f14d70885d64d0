// The minimap on the null driver: its disc, the map projection, which tanks show as blips
// where and how opaque, the compass letters and the followed player's lifetime.
#include "FakeViewHost.h"
#include "support/JointedNode.h"
#include "support/NullDeviceFixture.h"

#include "ui/hud/MiniMap.h"
#include "world/Player.h"
#include "world/Tank.h"
#include "world/Team.h"
#include "world/World.h"

#include <irrlicht.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using irr::core::position2di;
using irr::core::vector3df;

// The blips as "x,y alpha" (with " dead" for a wreck), separated by "; ".
std::string describe(const std::vector<MiniMap::Blip>& blips)
{
    std::string text;
    for (const MiniMap::Blip& blip : blips)
    {
        if (!text.empty())
            text += "; ";
        text += std::to_string(blip.point.X) + "," + std::to_string(blip.point.Y) + " " + std::to_string(blip.alpha);
        if (blip.dead)
            text += " dead";
    }
    return text;
}

class MiniMapTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        gui = device->getGUIEnvironment();
        world = std::make_unique<World>(device);
        host = std::make_unique<FakeViewHost>(world.get(), gui);
        host->camera = smgr->addCameraSceneNode();
        // 200 x 200 with its centre at (100, 100), as the HUD places it on an 800 x 600 screen.
        miniMap = new MiniMap(world.get(), host.get(), gui, gui->getRootGUIElement(), irr::core::recti(0, 0, 200, 200));
        miniMap->drop();
    }
    void TearDown() override
    {
        miniMap->remove();
        world.reset();
        NullDeviceFixture::TearDown();
    }

    // A tank whose platform is a plain node at `at`.
    std::unique_ptr<Tank> tankAt(const vector3df& at)
    {
        auto tank = std::make_unique<Tank>();
        irr::scene::ISceneNode* node = smgr->addEmptySceneNode();
        node->setPosition(at);
        node->updateAbsolutePosition();
        tank->getPlatform()->setNode(node);
        return tank;
    }
    Player* addRemote(irr::s32 id, const vector3df& at)
    {
        auto player = std::make_unique<Player>();
        player->setId(id);
        player->setTank(tankAt(at));
        return world->addPlayer(std::move(player));
    }
    // The camera, followed while no tank is tracked, at `at` turned to headingDeg.
    void placeCamera(const vector3df& at, irr::f32 headingDeg)
    {
        host->camera->bindTargetAndRotation(false);
        host->camera->setPosition(at);
        host->camera->setRotation(vector3df(0.f, headingDeg, 0.f));
        host->camera->updateAbsolutePosition();
        miniMap->updateProjection();
    }

    irr::gui::IGUIEnvironment* gui = nullptr;
    std::unique_ptr<World> world;
    std::unique_ptr<FakeViewHost> host;
    MiniMap* miniMap = nullptr;
};

TEST_F(MiniMapTest, DiscIsACentreAndA360SegmentRingClosedOnItsFirstVertex)
{
    const irr::scene::SMeshBuffer& disc = miniMap->getDisc();
    ASSERT_EQ(disc.getVertexCount(), 361u);
    ASSERT_EQ(disc.getIndexCount(), 1080u);
    EXPECT_EQ(disc.getIndexType(), irr::video::EIT_16BIT);
    const irr::u16* indices = disc.getIndices();
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 1);
    EXPECT_EQ(indices[2], 2);
    EXPECT_EQ(indices[1077], 0);
    EXPECT_EQ(indices[1078], 360);
    EXPECT_EQ(indices[1079], 1); // the last triangle closes the ring
    const irr::video::S3DVertex* vertices = static_cast<const irr::video::S3DVertex*>(disc.getVertices());
    EXPECT_EQ(vertices[0].Pos, vector3df(0, 0, 0));
    EXPECT_TRUE(vertices[90].Pos.equals(vector3df(1, 0, 0), 1e-5f)); // a quarter turn clockwise from the top
    EXPECT_TRUE(vertices[360].Pos.equals(vector3df(0, 1, 0), 1e-5f));
    for (irr::u32 k = 0; k < 361; ++k)
    {
        ASSERT_EQ(vertices[k].TCoords, irr::core::vector2df(0.5f, 0.5f)) << k; // until the first projection
        ASSERT_EQ(vertices[k].Normal, vector3df(0, 0, -1)) << k;
    }
    EXPECT_EQ(disc.getMaterial().MaterialType, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    EXPECT_EQ(disc.getMaterial().TextureLayer[0].TextureWrapU, irr::video::ETC_CLAMP_TO_EDGE);
    EXPECT_FALSE(disc.getMaterial().Lighting);
}

// A 1000 x 1000 terrain: radius 300 spans 0.3 of the image; north (+Z) is up in the image.
TEST_F(MiniMapTest, ProjectionCentresOnThePlaceAndTurnsWithTheHeadingOneSegmentBehind)
{
    struct ProjectionCase
    {
        irr::f32 headingDeg;
        irr::u32 vertex;
        irr::core::vector2df coordinate;
    };
    const ProjectionCase cases[] = {
        {0.f, 0, {0.5f, 0.75f}},   {0.f, 1, {0.5f, 0.45f}},  {0.f, 91, {0.8f, 0.75f}},
        {0.f, 181, {0.5f, 1.05f}}, {90.f, 1, {0.8f, 0.75f}}, {90.f, 91, {0.5f, 1.05f}},
    };
    const irr::core::aabbox3df terrain(0.f, -10.f, 0.f, 1000.f, 50.f, 1000.f);
    for (const ProjectionCase& c : cases)
    {
        miniMap->projectFrom(vector3df(500.f, 3.f, 250.f), c.headingDeg, terrain);
        const irr::video::S3DVertex* vertices =
            static_cast<const irr::video::S3DVertex*>(miniMap->getDisc().getVertices());
        SCOPED_TRACE(testing::Message() << "heading " << c.headingDeg << " vertex " << c.vertex);
        EXPECT_NEAR(vertices[c.vertex].TCoords.X, c.coordinate.X, 1e-5f);
        EXPECT_NEAR(vertices[c.vertex].TCoords.Y, c.coordinate.Y, 1e-5f);
    }
}

TEST_F(MiniMapTest, ProjectionIsRecomputedOnlyWhenPlaceOrHeadingChanged)
{
    const irr::core::aabbox3df terrain(0.f, 0.f, 0.f, 1000.f, 10.f, 1000.f);
    auto& vertices = const_cast<irr::scene::SMeshBuffer&>(miniMap->getDisc()).Vertices;
    miniMap->projectFrom(vector3df(500.f, 0.f, 500.f), 0.f, terrain);
    vertices[7].TCoords.set(9.f, 9.f); // a marker the next projection would overwrite
    miniMap->projectFrom(vector3df(500.f, 0.f, 500.f), 0.f, terrain);
    EXPECT_EQ(vertices[7].TCoords, irr::core::vector2df(9.f, 9.f));
    miniMap->projectFrom(vector3df(500.f, 0.001f, 500.f), 0.f, terrain); // any movement counts
    EXPECT_NE(vertices[7].TCoords, irr::core::vector2df(9.f, 9.f));
}

TEST_F(MiniMapTest, TerrainWithoutWidthOrDepthKeepsTheLastCoordinates)
{
    miniMap->projectFrom(vector3df(500.f, 0.f, 500.f), 0.f, irr::core::aabbox3df(0, 0, 0, 1000, 10, 1000));
    const irr::video::S3DVertex before = static_cast<const irr::video::S3DVertex*>(miniMap->getDisc().getVertices())[1];
    for (const irr::core::aabbox3df& flat :
         {irr::core::aabbox3df(5, 0, 0, 5, 10, 1000), irr::core::aabbox3df(0, 0, 7, 1000, 10, 7)})
    {
        miniMap->projectFrom(vector3df(100.f, 0.f, 100.f), 45.f, flat);
        const irr::video::S3DVertex after =
            static_cast<const irr::video::S3DVertex*>(miniMap->getDisc().getVertices())[1];
        EXPECT_EQ(after.TCoords, before.TCoords);
        EXPECT_EQ(miniMap->getLastPosition(), vector3df(500.f, 0.f, 500.f));
        EXPECT_FALSE(std::isnan(after.TCoords.X));
    }
}

TEST_F(MiniMapTest, WithoutATrackedTankTheMapFollowsTheCamera)
{
    placeCamera(vector3df(12.f, 30.f, -40.f), 135.f);
    EXPECT_EQ(miniMap->getLastPosition(), vector3df(12.f, 30.f, -40.f));
    EXPECT_FLOAT_EQ(miniMap->getLastHeading(), 135.f);
}

// The camera at the origin heading north; the minimap's centre is (100, 100) and 300 units
// are 80 pixels.
TEST_F(MiniMapTest, BlipsLieWithin275UnitsAndFadeFrom250)
{
    struct BlipCase
    {
        vector3df at;
        const char* blip;
    };
    const BlipCase cases[] = {
        {{0, 0, 100}, "100,74 255"},  {{150, 0, 0}, "140,100 255"}, {{0, 0, -250}, "100,166 255"},
        {{260, 0, 0}, "169,100 204"}, {{0, 0, 275}, "100,27 128"},  {{0, 0, 276}, ""},
        {{0, 30, 274}, ""}, // height counts in the distance
    };
    placeCamera(vector3df(0, 0, 0), 0.f);
    for (const BlipCase& c : cases)
    {
        Player* player = addRemote(5, c.at);
        EXPECT_EQ(describe(miniMap->collectBlips()), c.blip) << c.at.X << ", " << c.at.Y << ", " << c.at.Z;
        world->removePlayer(player);
    }
}

// Heading east, the map turns so that east is up: a tank due east shows above the centre.
TEST_F(MiniMapTest, BlipsAndCompassTurnWithTheHeading)
{
    placeCamera(vector3df(0, 0, 0), 90.f);
    addRemote(2, vector3df(150.f, 0.f, 0.f));
    addRemote(3, vector3df(0.f, 0.f, 150.f));
    const std::vector<MiniMap::Blip> blips = miniMap->collectBlips();
    ASSERT_EQ(blips.size(), 2u);
    EXPECT_EQ(blips[0].point, position2di(100, 60));
    EXPECT_EQ(blips[1].point, position2di(60, 100));
    EXPECT_EQ(miniMap->indicatorCentre(0.f), position2di(12, 100)); // north 88 px left
    EXPECT_EQ(miniMap->indicatorCentre(90.f), position2di(100, 12));
    placeCamera(vector3df(0, 0, 0), 0.f);
    EXPECT_EQ(miniMap->indicatorCentre(0.f), position2di(100, 12));
    EXPECT_EQ(miniMap->indicatorCentre(180.f), position2di(100, 188));
}

// Every turn the minimap draws is converted to whole degrees or pixels: a heading that is
// no number or huge (a camera turned without bound, a tank whose rotation is not a number)
// must not reach a conversion to int, which is undefined (UBSan stops the test). Such a
// heading counts as north, a huge one as where it points within one turn.
TEST_F(MiniMapTest, HeadingsAndRotationsThatAreNoNumberOrHugeAreConvertedWithinOneTurn)
{
    const irr::f32 nan = std::numeric_limits<irr::f32>::quiet_NaN();
    const irr::f32 inf = std::numeric_limits<irr::f32>::infinity();
    // A tank with real joints, so that its hull and barrel directions follow its rotation.
    Player* player = addRemote(5, vector3df(10.f, 0.f, 10.f));
    Tank* tank = player->getTank();
    irr::scene::ISceneNode* hull =
        addJointedNode(smgr, {{"L_Anchor", vector3df(-1, 0, 1)}, {"R_Anchor", vector3df(1, 0, 1)}}, nullptr);
    hull->setPosition(vector3df(10.f, 0.f, 10.f));
    hull->updateAbsolutePosition();
    tank->getPlatform()->setNode(hull);
    tank->getTurret()->getBarrel()->setNode(
        addJointedNode(smgr, {{"barrel_begin", vector3df(0, 0, 0)}, {"barrel_exit", vector3df(0, 0, 2)}}, hull));
    placeCamera(vector3df(0, 0, 0), 0.f);
    const std::vector<MiniMap::Blip> north = miniMap->collectBlips();
    ASSERT_EQ(north.size(), 1u);

    for (irr::f32 heading : {nan, inf, -inf, 1.0e30f, -1.0e30f, 4.0e9f})
        for (irr::f32 rotation : {0.f, nan, inf, 1.0e30f})
        {
            SCOPED_TRACE(testing::Message() << "heading " << heading << ", tank rotation " << rotation);
            hull->setRotation(vector3df(0.f, rotation, 0.f));
            placeCamera(vector3df(0, 0, 0), heading);
            EXPECT_GE(miniMap->getLastHeading(), 0.f);
            EXPECT_LE(miniMap->getLastHeading(), 360.f);
            const std::vector<MiniMap::Blip> blips = miniMap->collectBlips();
            ASSERT_EQ(blips.size(), 1u);
            EXPECT_TRUE(std::isfinite(blips[0].hullRotationDeg));
            EXPECT_TRUE(std::isfinite(blips[0].barrelRotationDeg));
            EXPECT_TRUE(irr::core::recti(0, 0, 200, 200).isPointInside(blips[0].point));
            if (std::isnan(heading))
                EXPECT_EQ(blips[0].point, north[0].point) << "no heading counts as north";
            miniMap->draw();
            for (irr::f32 letter : {0.f, 90.f, 180.f, 270.f})
                EXPECT_TRUE(irr::core::recti(0, 0, 200, 200).isPointInside(miniMap->indicatorCentre(letter)));
        }
}

TEST_F(MiniMapTest, RadarJammerHidesOtherTanksAlsoDestroyedButNeverTheLocalOne)
{
    struct JammerCase
    {
        const char* name;
        bool local;
        bool jammer;
        bool destroyed;
        const char* blip;
    };
    const JammerCase cases[] = {
        {"other", false, false, false, "101,98 255"},       {"other, jammer", false, true, false, ""},
        {"other, jammer, dead", false, true, true, ""},     {"other, dead", false, false, true, "101,98 255 dead"},
        {"local, jammer", true, true, false, "101,98 255"},
    };
    placeCamera(vector3df(0, 0, 0), 0.f);
    for (const JammerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Player* player = nullptr;
        if (c.local)
        {
            world->addLocalPlayer();
            player = world->getLocalPlayer();
            player->setTank(tankAt(vector3df(10, 0, 10)));
        }
        else
        {
            player = addRemote(4, vector3df(10, 0, 10));
        }
        if (c.jammer)
            player->getTank()->setKit(std::make_unique<Kit>(Kit::RADAR_JAMMER, 0));
        if (c.destroyed)
            player->getTank()->getArmor()->setHitPoints(0);
        EXPECT_EQ(describe(miniMap->collectBlips()), c.blip);
        if (c.local)
            player->deleteTank();
        world->removePlayer(player);
    }
}

TEST_F(MiniMapTest, HiddenLivingTanksAreLeftOutAndTheLocalTankComesLastInItsTeamColour)
{
    placeCamera(vector3df(0, 0, 0), 0.f);
    world->addLocalPlayer();
    Player* local = world->getLocalPlayer();
    local->setTank(tankAt(vector3df(0, 0, 0)));
    Team* red = world->addTeam(std::make_unique<Team>());
    red->setColor(irr::video::SColor(0xFFFF2020));
    red->addPlayer(local);
    Player* hidden = addRemote(2, vector3df(20, 0, 0));
    hidden->getTank()->getPlatform()->getNode()->setVisible(false);
    Player* wreck = addRemote(3, vector3df(-20, 0, 0));
    wreck->getTank()->getPlatform()->getNode()->setVisible(false);
    wreck->getTank()->getArmor()->setHitPoints(-5);
    addRemote(4, vector3df(0, 0, -20));

    const std::vector<MiniMap::Blip> blips = miniMap->collectBlips();
    ASSERT_EQ(blips.size(), 3u);
    EXPECT_EQ(blips[0].tank, wreck->getTank()); // a wreck shows even when its node is hidden
    EXPECT_TRUE(blips[0].dead);
    EXPECT_EQ(blips[1].colour, irr::video::SColor(0xFFFFFFFF));
    EXPECT_EQ(blips[2].tank, local->getTank());
    EXPECT_EQ(blips[2].point, position2di(100, 100));
    EXPECT_EQ(blips[2].colour, irr::video::SColor(0xFFFF2020));
    local->deleteTank();
}

TEST_F(MiniMapTest, TrackedPlayerIsFollowedWhileListedAndDroppedOnceItLeaves)
{
    placeCamera(vector3df(-50, 0, -50), 0.f);
    Player* tracked = addRemote(7, vector3df(40.f, 2.f, 60.f));
    miniMap->setTrackedPlayer(tracked);
    EXPECT_EQ(miniMap->getTrackedPlayer(), tracked);
    miniMap->updateProjection();
    EXPECT_EQ(miniMap->getLastPosition(), vector3df(40.f, 2.f, 60.f));

    world->removePlayer(tracked); // deleted: the minimap must not touch it again
    EXPECT_EQ(miniMap->getTrackedPlayer(), nullptr);
    miniMap->draw();
    EXPECT_EQ(miniMap->getLastPosition(), vector3df(-50, 0, -50)); // back on the camera

    miniMap->setTrackedPlayer(world->getLocalPlayer()); // not listed before a game link
    EXPECT_EQ(miniMap->getTrackedPlayer(), nullptr);
    miniMap->setTrackedPlayer(nullptr);
    EXPECT_EQ(miniMap->getTrackedPlayer(), nullptr);
}

TEST_F(MiniMapTest, WithoutRenderTargetsOrAMapImageTheDiscIsSkipped)
{
    EXPECT_EQ(miniMap->getRenderTarget(), nullptr); // the null driver renders to no texture
    EXPECT_EQ(miniMap->getMapTexture(), nullptr);
    addRemote(2, vector3df(10, 0, 10));
    miniMap->draw(); // no disc, no map image: blips, overlay and letters only
    irr::video::ITexture* image = driver->getTexture("media/textures/hud/bg.png");
    ASSERT_NE(image, nullptr);
    miniMap->setMapTexture(image);
    EXPECT_EQ(miniMap->getMapTexture(), image);
    miniMap->draw();
}

} // namespace
