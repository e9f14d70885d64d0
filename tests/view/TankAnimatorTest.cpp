// The tank workshop's assembly show: the wait, the roll to the end point, the track
// texture and the turret, restarts, and the attributes.
#include "support/NullDeviceFixture.h"

#include "scene/TankAnimator.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
using irr::core::vector3df;
using irr::scene::TankAnimator;

// The way runs only along Z, 60 units in TRAVEL_MS, so the tank moves 0.02 units per millisecond.
const vector3df START(10, 0, 20);
const vector3df END(10, 0, 80); // 60 units north
constexpr irr::u32 TRAVEL_MS = 3000; // as the workshop makes it
// The clock time of the first frame; the other tests replay the same timetable from other start
// times, so the offset itself does not matter.
constexpr irr::u32 T0 = 10000;
// The indices given to the animator, matching the suffixes in the child names "PLATFORM_3" and
// "TURRET_5" set in SetUp.
constexpr irr::u32 PLATFORM = 3;
constexpr irr::u32 TURRET = 5;

::testing::AssertionResult near(const vector3df& actual, const vector3df& expected, float tolerance = 1e-3f)
{
    // Per-component comparison within the tolerance; a failure prints both vectors.
    if (actual.equals(expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << "), expected ("
                                         << expected.X << ", " << expected.Y << ", " << expected.Z << ")";
}

// The workshop's preview: a node with the platform and the turret under it, the platform
// with a normal map on layer 1, the turret turned 60 degrees and idly turning.
class TankAnimatorTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        preview = smgr->addEmptySceneNode();
        preview->setName("WORKSHOP_TANK");
        platform = smgr->addCubeSceneNode(1.f, preview);
        platform->setName(("PLATFORM_" + std::to_string(PLATFORM)).c_str());
        platform->setMaterialType(irr::video::EMT_NORMAL_MAP_SOLID);
        // The normal-map material and the layer-1 texture are put there so the track test can see
        // the animator remove both.
        platform->setMaterialTexture(1, driver->addTexture(irr::core::dimension2du(4, 4), "normals"));
        turret = smgr->addCubeSceneNode(1.f, preview);
        turret->setName(("TURRET_" + std::to_string(TURRET)).c_str());
        turret->setRotation(vector3df(0, 60, 0));
        irr::scene::ISceneNodeAnimator* idle = smgr->createRotationAnimator(vector3df(0, 0.1f, 0));
        turret->addAnimator(idle);
        // The turret holds its own reference to the rotation animator, so the local one is
        // dropped.
        idle->drop();
        // Starts with one reference, owned by the test; addAnimator takes a second, and TearDown
        // drops the first.
        tank = new TankAnimator(START, END, TRAVEL_MS);
        tank->setPlatformIndex(PLATFORM);
        tank->setTurretIndex(TURRET);
        preview->addAnimator(tank);
    }
    void TearDown() override
    {
        if (tank)
            tank->drop();
        NullDeviceFixture::TearDown();
    }

    // Frames are driven directly rather than through the scene manager, so the only time the
    // animator sees is what the test passes.
    void frame(irr::u32 timeMs) { tank->animateNode(preview, timeMs); }
    // The texture matrix of layer 0 in the platform's first material, where the track scroll is
    // written.
    irr::core::matrix4& trackMatrix() { return platform->getMaterial(0).getTextureMatrix(0); }

    irr::scene::ISceneNode* preview = nullptr;
    irr::scene::IMeshSceneNode* platform = nullptr;
    irr::scene::IMeshSceneNode* turret = nullptr;
    TankAnimator* tank = nullptr;
};

// One expected state at a time offset from the first frame.
struct Moment
{
    irr::u32 afterMs;
    float north; // Z of the node
    bool running;
    bool finished;
};

// Waits at the start, rolls all the way in the travel time, so that the last frames before
// the end lie next to it, and stands at the end from TimeForWay on.
const Moment TIMETABLE[] = {
    {0, 20.f, false, false},     {0, 20.f, false, false},   {1, 20.f, true, false},
    {999, 20.f, true, false},    {1000, 20.f, true, false}, {2500, 50.f, true, false},
    {3999, 79.98f, true, false}, {4000, 80.f, true, true},  {9000, 80.f, true, true},
};

// The first frame sets the animator's start time. For example, at 2500 ms the tank is 1500 ms into
// the roll: 20 + 0.02 × 1500 = 50. At 3999 ms it has rolled 2999 ms, giving 79.98.
void playTimetable(TankAnimator& tank, irr::scene::ISceneNode* node, irr::u32 t0)
{
    for (const Moment& moment : TIMETABLE)
    {
        SCOPED_TRACE(moment.afterMs);
        tank.animateNode(node, t0 + moment.afterMs);
        EXPECT_TRUE(near(node->getPosition(), vector3df(10, 0, moment.north)));
        EXPECT_EQ(tank.isRunning(), moment.running);
        EXPECT_EQ(tank.hasFinished(), moment.finished);
    }
}

TEST_F(TankAnimatorTest, WaitsASecondThenRollsSmoothlyToTheEndAndFinishesAtTimeForWay)
{
    // 4000 is the 1000 ms wait plus TRAVEL_MS.
    EXPECT_EQ(tank->getTimeForWay(), 4000u);
    EXPECT_FALSE(tank->isRunning());
    playTimetable(*tank, preview, T0);
}

TEST_F(TankAnimatorTest, RestartsKeepTheTimetableAndStartAnewAtTheNextStep)
{
    playTimetable(*tank, preview, T0);
    // Repeated restarts must neither stack nor change TimeForWay.
    for (int i = 0; i < 5; ++i)
        tank->restart();
    EXPECT_EQ(tank->getTimeForWay(), 4000u);
    EXPECT_FALSE(tank->isRunning());
    EXPECT_FALSE(tank->hasFinished());
    // The node goes back to START because the replayed waiting frames expect Z 20.
    preview->setPosition(START);
    playTimetable(*tank, preview, 60000);
}

TEST_F(TankAnimatorTest, TurretTurnsToHeadingZeroWithinTwoSecondsOfRollingAndThenIsLeftAlone)
{
    // The heading falls linearly from 60 to 0 over the first 2000 ms of rolling: 60 × (1 − t/2000)
    // gives 45 at 500 ms, 30 at 1000 ms and 3 at 1900 ms. The frame at 2100 ms leaves the 3 as it
    // is.
    const struct
    {
        irr::u32 afterMs;
        float heading;
    } frames[] = {
        {0, 60.f}, // waiting: untouched
        {1500, 45.f}, // 500 ms into the roll
        {2000, 30.f}, // 1000 ms
        {2900, 3.f}, // 1900 ms
        {3100, 3.f}, // past 2000 ms of rolling: keeps the last turn
    };
    for (const auto& f : frames)
    {
        SCOPED_TRACE(f.afterMs);
        frame(T0 + f.afterMs);
        EXPECT_NEAR(turret->getRotation().Y, f.heading, 1e-3f);
    }
    // The turret's idle rotation animator has been removed.
    EXPECT_TRUE(turret->getAnimators().empty());
}

TEST_F(TankAnimatorTest, TurretAtHeadingZeroKeepsItsRotationButLosesItsAnimators)
{
    // The Y heading is already 0, so there is nothing to turn; the X component must survive
    // untouched.
    turret->setRotation(vector3df(5, 0, 0));
    frame(T0);
    frame(T0 + 1500);
    frame(T0 + 2500);
    EXPECT_EQ(turret->getRotation(), vector3df(5, 0, 0));
    EXPECT_TRUE(turret->getAnimators().empty());
    irr::io::IAttributes* attributes = fileSystem->createEmptyAttributes(driver);
    tank->serializeAttributes(attributes);
    // startRotation records the heading the turret had when the roll began.
    EXPECT_EQ(attributes->getAttributeAsFloat("startRotation"), 0.f);
    attributes->drop();
}

TEST_F(TankAnimatorTest, RollingPlatformIsSolidWithoutNormalMapAndItsTrackScrollWraps)
{
    // 1000 ms of rolling cover 20 units, which scroll the track texture by 1.
    const struct
    {
        float before;
        float after;
    } cases[] = {{140.f, 141.f}, {149.5f, 0.5f}, {-160.f, -9.f}, {0.f, 1.f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.before);
        tank->restart();
        // Reset to identity so only the entries planted below differ.
        trackMatrix().makeIdentity();
        trackMatrix()[14] = c.before;
        // A value planted at [8] to show that the animator overwrites it with 0.
        trackMatrix()[8] = 7.f;
        frame(T0);
        // This frame is 2000 ms after the start, which is 1000 ms of rolling, or 20 units.
        frame(T0 + 2000);
        EXPECT_NEAR(trackMatrix()[14], c.after, 1e-3f);
        EXPECT_NEAR(trackMatrix()[9], c.after, 1e-3f);
        EXPECT_EQ(trackMatrix()[8], 0.f);
    }
    // The rolling platform loses its normal map and is switched to plain solid material.
    EXPECT_EQ(platform->getMaterial(0).getTexture(1), nullptr);
    EXPECT_EQ(platform->getMaterial(0).MaterialType, irr::video::EMT_SOLID);
}

TEST_F(TankAnimatorTest, AttributesRoundTripAndTheRestoredAnimatorPlaysTheSameTimetable)
{
    frame(T0);
    frame(T0 + 1500); // takes the turret's heading
    frame(T0 + 4000); // finished
    irr::io::IAttributes* saved = fileSystem->createEmptyAttributes(driver);
    tank->serializeAttributes(saved);
    // FinishTime holds TRAVEL_MS, while TimeForWay adds the 1000 ms wait to it.
    EXPECT_EQ(saved->getAttributeAsInt("FinishTime"), 3000);
    EXPECT_TRUE(saved->getAttributeAsBool("HasFinished"));
    EXPECT_EQ(saved->getAttributeAsVector3d("Start"), START);
    EXPECT_EQ(saved->getAttributeAsVector3d("End"), END);
    EXPECT_EQ(saved->getAttributeAsInt("TimeForWay"), 4000);
    EXPECT_EQ(saved->getAttributeAsFloat("startRotation"), 60.f);

    // Built with a different way and travel time, so every value compared afterwards must come
    // from the attributes.
    TankAnimator restored(vector3df(0, 0, 0), vector3df(1, 1, 1), 500);
    restored.deserializeAttributes(saved);
    irr::io::IAttributes* again = fileSystem->createEmptyAttributes(driver);
    restored.serializeAttributes(again);
    // Names and string values are compared by index, so the attribute order must match as well;
    // the count is checked after the loop.
    for (irr::u32 i = 0; i < saved->getAttributeCount(); ++i)
    {
        SCOPED_TRACE(saved->getAttributeName(i));
        EXPECT_STREQ(again->getAttributeName(i), saved->getAttributeName(i));
        EXPECT_EQ(again->getAttributeAsString(i), saved->getAttributeAsString(i));
    }
    EXPECT_EQ(again->getAttributeCount(), saved->getAttributeCount());
    // Restarted because the saved state carries HasFinished true.
    restored.restart();
    playTimetable(restored, preview, 50000);
    saved->drop();
    again->drop();
}

TEST_F(TankAnimatorTest, CloneHasTheSameWayAndTimetable)
{
    irr::scene::ISceneNodeAnimator* clone = tank->createClone(preview, smgr);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getType(), irr::scene::ESNAT_FLY_STRAIGHT);
    // The static_cast relies on the clone being a TankAnimator, since its type only reports
    // ESNAT_FLY_STRAIGHT.
    playTimetable(*static_cast<TankAnimator*>(clone), preview, 20000);
    clone->drop();
}

TEST_F(TankAnimatorTest, OutOfRangeAttributesAreIgnoredAndTheRestIsRead)
{
    // NaN makes the vectors and the float non-finite in the Start, End and startRotation cases.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* what;
        void (*spoil)(irr::io::IAttributes&, float);
    } spoiled[] = {
        {"TimeForWay shorter than the wait", [](irr::io::IAttributes& a, float) { a.setAttribute("TimeForWay", 999); }},
        {"TimeForWay negative", [](irr::io::IAttributes& a, float) { a.setAttribute("TimeForWay", -1); }},
        {"TimeForWay too long", [](irr::io::IAttributes& a, float) { a.setAttribute("TimeForWay", 0x7FFFFFFF); }},
        {"FinishTime negative", [](irr::io::IAttributes& a, float) { a.setAttribute("FinishTime", -5); }},
        {"Start not finite", [](irr::io::IAttributes& a, float n) { a.setAttribute("Start", vector3df(n, 0, 0)); }},
        {"End not finite", [](irr::io::IAttributes& a, float n) { a.setAttribute("End", vector3df(0, n, 0)); }},
        {"startRotation not finite", [](irr::io::IAttributes& a, float n) { a.setAttribute("startRotation", n); }},
    };
    // Each case saves the state twice and spoils one copy with a single bad value. Reading it back
    // must keep every good value, take the HasFinished change, and ignore the bad one. For
    // example, a TimeForWay of 999 is shorter than the 1000 ms wait.
    for (const auto& s : spoiled)
    {
        SCOPED_TRACE(s.what);
        TankAnimator animator(START, END, TRAVEL_MS);
        irr::io::IAttributes* good = fileSystem->createEmptyAttributes(driver);
        animator.serializeAttributes(good);
        irr::io::IAttributes* bad = fileSystem->createEmptyAttributes(driver);
        animator.serializeAttributes(bad);
        bad->setAttribute("HasFinished", true); // the good values beside the bad one are read
        s.spoil(*bad, nan);
        animator.deserializeAttributes(bad);
        irr::io::IAttributes* read = fileSystem->createEmptyAttributes(driver);
        animator.serializeAttributes(read);
        for (irr::u32 i = 0; i < good->getAttributeCount(); ++i)
        {
            SCOPED_TRACE(good->getAttributeName(i));
            // HasFinished is the only attribute that differs from the good copy, because the bad
            // copy set it to true.
            const bool changed = std::string(good->getAttributeName(i)) == "HasFinished";
            EXPECT_EQ(read->getAttributeAsString(i),
                      changed ? irr::core::stringc("true") : good->getAttributeAsString(i));
        }
        good->drop();
        bad->drop();
        read->drop();
        // Replaying after restart shows that the kept values still give the full timetable.
        animator.restart();
        preview->setPosition(START);
        playTimetable(animator, preview, 30000);
    }
}

} // namespace
