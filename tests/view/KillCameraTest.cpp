/*
 * Drives the kill camera animator on the fixture's camera through the camera's own per-frame call,
 * at chosen millisecond times. Each test then checks the camera's position and target, whether the
 * animator is still attached, and the view's camera mode and journal. Together the tests pin down
 * the shake drawn from the game's seeded generator, the rest after it, the four-second cap, the
 * switch to spectator at the end, cloning, and lifting a start that lies under terrain.
 */
#include "CameraAnimatorFixture.h"

#include "view/KillCameraAnimator.h"

#include "core/EngineRef.h"
#include "core/GameRandom.h"
#include "support/TempDir.h"

#include <ITerrainSceneNode.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using irr::core::vector3df;
using irr::scene::KillCameraAnimator;

namespace
{

const vector3df START(10, 20, 30);
const vector3df LOOK_AT(10, 20, 130); // straight north of the start
const vector3df BASE_TARGET(10, 20, 45); // 15 towards the look-at point

// An animator that notes the times it ran, to show that the frame goes on past a kill
// camera that removed itself.
class TimeNotingAnimator : public irr::scene::ISceneNodeAnimator
{
public:
    void animateNode(irr::scene::ISceneNode*, irr::u32 timeMs) override { times.push_back(timeMs); }
    ISceneNodeAnimator* createClone(irr::scene::ISceneNode*, irr::scene::ISceneManager*) override { return nullptr; }
    std::vector<irr::u32> times;
};

class KillCameraTest : public CameraAnimatorFixture
{
protected:
    void SetUp() override
    {
        CameraAnimatorFixture::SetUp();
        // Each test starts in kCameraNone, the mode the animator turns into spectator at its end;
        // tests that set another mode see it kept.
        ui.view.cameraMode = kCameraNone;
        // A fixed seed makes the shake offsets the same on every run.
        gameSrand(1234);
    }

    // As the handlers do it: the camera holds the only reference.
    void attachKillCamera(irr::u32 durationSec)
    {
        auto* animator = new KillCameraAnimator(ui.view, durationSec, START, LOOK_AT);
        camera->addAnimator(animator);
        animator->drop();
    }

    // In the tests that use this, the kill camera is the only animator attached, so an empty list
    // means it has ended and removed itself.
    bool attached() const { return !camera->getAnimators().empty(); }

    // The engine's own per-frame call, which lets an animator remove itself.
    void frame(irr::u32 timeMs) { camera->OnAnimate(timeMs); }
};

TEST_F(KillCameraTest, AShakeDrawsTargetThenPositionFromTheGamesGenerator)
{
    // Reseeding with the same value before attaching makes the animator draw the same six values,
    // in the same order, as are read here.
    gameSrand(99);
    float r[6];
    for (float& value : r)
        value = gameRandUnit();
    gameSrand(99);
    attachKillCamera(4);
    // The first frame shakes: the first three draws move the target by r - 0.5 on each axis, and
    // the next three move the position by 0.4 r - 0.2.
    frame(5000);
    EXPECT_TRUE(near(camera->getTarget(), BASE_TARGET + vector3df(r[0] - 0.5f, r[1] - 0.5f, r[2] - 0.5f), 1e-5f));
    EXPECT_TRUE(near(camera->getPosition(),
                     START + vector3df(0.4f * r[3] - 0.2f, 0.4f * r[4] - 0.2f, 0.4f * r[5] - 0.2f), 1e-5f));
}

struct Tick
{
    irr::u32 timeMs;
    bool shakes;
};

TEST_F(KillCameraTest, FourSecondsShakeAtMostEveryElevenMsForTheFirst1500ThenRestThenSpectate)
{
    attachKillCamera(4);
    // From the first frame at 1000, a frame shakes only when at least 11 ms have passed since the
    // last shake and no more than 1500 ms since the start. So 1005 and 1010 come too soon after
    // 1000, 1011 is 11 ms on, 2499 is 1499 ms in, 2500 is 1 ms after 2499, and 2511 is past 1500;
    // frames after that leave the pose alone.
    const Tick ticks[] = {
        {1000, true}, {1005, false}, {1010, false}, {1011, true},  {1012, false}, {1030, true},
        {2499, true}, {2500, false}, {2511, false}, {3000, false}, {4999, false},
    };
    for (const Tick& tick : ticks)
    {
        SCOPED_TRACE(tick.timeMs);
        const vector3df position = camera->getPosition();
        const vector3df target = camera->getTarget();
        frame(tick.timeMs);
        EXPECT_EQ(camera->getPosition() != position, tick.shakes);
        EXPECT_EQ(camera->getTarget() != target, tick.shakes);
        // The bounds match the shake sizes from the first test: 0.2 on the position and 0.5 on the
        // target.
        EXPECT_TRUE(near(camera->getPosition(), START, 0.2f));
        EXPECT_TRUE(near(camera->getTarget(), BASE_TARGET, 0.5f));
        EXPECT_TRUE(attached());
    }
    EXPECT_TRUE(ui.journal.lines.empty());

    // 5000 is 4000 ms after the first frame, so the animator sets spectator mode, seen as one
    // journal line, and removes itself.
    frame(5000);
    EXPECT_EQ(ui.journal.lines, std::vector<std::string>{"view.setCameraMode 3"});
    EXPECT_FALSE(attached());
}

TEST_F(KillCameraTest, TheLastShakeComesAt1500msWhenTheFramesFallThere)
{
    attachKillCamera(4);
    frame(1000);
    const vector3df settled = camera->getPosition();
    // 2500 is exactly 1500 ms after the first frame, and that limit counts as inside the shake, so
    // this frame still moves the camera.
    frame(2500);
    EXPECT_NE(camera->getPosition(), settled) << "1500 ms in still shakes";
}

TEST_F(KillCameraTest, ZeroSecondsShakeOnceAndEndInTheSameFrameWithTheFrameGoingOn)
{
    attachKillCamera(0);
    auto* after = new TimeNotingAnimator;
    camera->addAnimator(after);
    after->drop();

    // With zero seconds the first frame both shakes and ends the kill camera, yet the animator
    // added after it still runs in this same frame.
    frame(1000);
    EXPECT_NE(camera->getPosition(), CAMERA_START);
    EXPECT_EQ(ui.journal.lines, std::vector<std::string>{"view.setCameraMode 3"});
    // Only the time-noting animator is left.
    ASSERT_EQ(camera->getAnimators().size(), 1u);
    EXPECT_EQ(after->times, std::vector<irr::u32>{1000});
}

struct DurationCase
{
    irr::u32 durationSec;
    irr::u32 lastFrameBeforeEndMs; // after the start at 1000
};

TEST_F(KillCameraTest, LastsAtMostFourSeconds)
{
    // 4294968 is the smallest second count whose milliseconds (4294968000) exceed the u32 range,
    // and the u32 maximum overflows too; like 4 and 5, both still end 4000 ms after the first
    // frame.
    const DurationCase cases[] = {
        {1, 1999}, {4, 4999}, {5, 4999}, {4294968, 4999}, {std::numeric_limits<irr::u32>::max(), 4999}};
    for (const DurationCase& c : cases)
    {
        SCOPED_TRACE(c.durationSec);
        // Resetting the mode makes each case's spectator check come from that case's own end.
        ui.view.cameraMode = kCameraNone;
        attachKillCamera(c.durationSec);
        frame(1000);
        frame(c.lastFrameBeforeEndMs);
        EXPECT_TRUE(attached());
        frame(c.lastFrameBeforeEndMs + 1);
        EXPECT_FALSE(attached());
        EXPECT_EQ(ui.view.cameraMode, kCameraSpectator);
    }
}

TEST_F(KillCameraTest, ARespawnBeforeTheEndKeepsTheLivingPlayersCamera)
{
    const irr::s32 modes[] = {kCameraFirstPerson, kCameraThirdPerson, kCameraFree, kCameraSpectator};
    for (irr::s32 mode : modes)
    {
        SCOPED_TRACE(mode);
        attachKillCamera(2);
        frame(1000);
        // A mode set between the first frame and the end, as a respawn does, is left alone; the
        // animator still removes itself at 3000, 2000 ms in, but writes no mode.
        ui.view.cameraMode = mode;
        frame(3000);
        EXPECT_EQ(ui.view.cameraMode, mode);
        EXPECT_FALSE(attached()) << "it still ends";
    }
    // No case wrote to the journal, so the mode was never set.
    EXPECT_TRUE(ui.journal.lines.empty());
}

TEST_F(KillCameraTest, TheStartTimeIsTheFirstFramesNotTheMakingOfTheAnimator)
{
    attachKillCamera(1);
    // Although the animator was made earlier, its second counts from this first frame, so 50999 is
    // still inside it and 51000 ends it.
    frame(50000);
    frame(50999);
    EXPECT_TRUE(attached());
    frame(51000);
    EXPECT_FALSE(attached());
}

TEST_F(KillCameraTest, AClonePicksUpTheSameLookAndDuration)
{
    KillCameraAnimator original(ui.view, 9, START, LOOK_AT);
    irr::scene::ISceneNodeAnimator* clone = original.createClone(camera);
    EXPECT_EQ(clone->getType(), irr::scene::ESNAT_FLY_STRAIGHT);
    camera->addAnimator(clone);
    clone->drop();
    // The clone's 9 seconds are capped at 4, so from 1000 it ends at 5000, and its first pose
    // keeps the original's look.
    frame(1000);
    EXPECT_TRUE(near(camera->getTarget(), BASE_TARGET, 0.5f));
    EXPECT_TRUE(near(camera->getPosition(), START, 0.2f));
    frame(4999);
    EXPECT_TRUE(attached());
    frame(5000);
    EXPECT_FALSE(attached());
}

// A hillside on the null device: 128 by 128 units, rising 0.75 a unit towards +Z (from 0
// at z = 0 to 96 at z = 128), the same across X.
class KillCameraOnASlopeTest : public KillCameraTest
{
protected:
    // With the height scale below, each 2-unit row rises 1.5, giving this rise per unit.
    static constexpr irr::f32 kRise = 0.75f;
    static constexpr irr::u32 kDurationSec = 2;

    void SetUp() override
    {
        KillCameraTest::SetUp();
        TempDir dir;
        // A 65 by 65 heightmap whose grey level grows by 3 per row and is the same along each row,
        // so height grows only along +Z.
        EngineRef<irr::video::IImage> heights = adoptRef(driver->createImage(irr::video::ECF_R8G8B8, {65, 65}));
        for (irr::u32 row = 0; row < 65; ++row)
            for (irr::u32 column = 0; column < 65; ++column)
                heights->setPixel(column, row, irr::video::SColor(255, row * 3, row * 3, row * 3));
        const std::string file = dir.file("hillside.png");
        ASSERT_TRUE(driver->writeImageToFile(heights.get(), file.c_str()));
        // A scale of 2 across spreads the 64 steps over 128 units, and 0.5 upward turns each row's
        // step of 3 into 1.5.
        terrain = smgr->addTerrainSceneNode(file.c_str(), nullptr, -1, vector3df(0.f, 0.f, 0.f),
                                            vector3df(0.f, 0.f, 0.f), vector3df(2.f, 0.5f, 2.f));
        ASSERT_NE(terrain, nullptr);
        // Spot checks that the terrain loaded from the file has the expected rise before any test
        // relies on it.
        ASSERT_NEAR(ground(vector3df(64.f, 0.f, 20.f)), 20.f * kRise, 0.01f);
        ASSERT_NEAR(ground(vector3df(64.f, 0.f, 100.f)), 100.f * kRise, 0.01f);
    }

    irr::f32 ground(const vector3df& at) const { return terrain->getHeight(at.X, at.Z); }

    struct Pose
    {
        vector3df position;
        vector3df target;
    };

    // The camera's pose at each 10 ms frame of a kill camera, from its first frame to its end.
    std::vector<Pose> fly(const vector3df& start, const vector3df& lookAt)
    {
        // This constructor also takes the terrain, which lets the animator lift the camera over
        // the ground.
        auto* animator = new KillCameraAnimator(ui.view, kDurationSec, start, lookAt, terrain);
        camera->addAnimator(animator);
        animator->drop();
        std::vector<Pose> path;
        // Records the pose after every frame, including the one that ends the kill camera, so a
        // 2-second run from 1000 to 3000 gives 201 poses.
        for (irr::u32 timeMs = 1000; attached(); timeMs += 10)
        {
            frame(timeMs);
            path.push_back({camera->getPosition(), camera->getTarget()});
        }
        return path;
    }

    irr::scene::ITerrainSceneNode* terrain = nullptr;
};

struct SlopeCase
{
    const char* name;
    vector3df start;
    bool lifted;
};

// A tank at (64, 48, 64) facing downhill: the kill camera's usual start, 15 behind it and
// 7 above, lies 4.25 under the rising ground. Every point of the shake and of the rest
// after it stands over the ground, and the camera looks the way it would have looked from
// the usual start. A start over the ground or beyond the terrain's edge stays as it is.
TEST_F(KillCameraOnASlopeTest, EveryPointOfTheKillCameraStandsOverTheGroundLookingTheUsualWay)
{
    const SlopeCase cases[] = {
        {"under the slope", vector3df(64.f, 55.f, 79.f), true},
        {"over the slope", vector3df(64.f, 70.f, 79.f), false},
        {"beyond the edge", vector3df(64.f, 55.f, 140.f), false},
    };
    for (const SlopeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ui.view.cameraMode = kCameraNone;
        // The look-at lies 40 down and 30 towards -Z, that is downhill, and look is the unshaken
        // camera-to-target offset, 15 long.
        const vector3df lookAt = c.start + vector3df(0.f, -40.f, -30.f);
        const vector3df look = (lookAt - c.start).normalize() * 15.f;
        // At z = 79 the ground is 79 times 0.75, or 59.25, so the first case's height of 55 lies
        // 4.25 below it.
        ASSERT_EQ(c.start.Y < ground(c.start), c.lifted);
        const std::vector<Pose> path = fly(c.start, lookAt);
        ASSERT_EQ(path.size(), kDurationSec * 100u + 1) << "the last frame ends it";
        EXPECT_EQ(ui.view.cameraMode, kCameraSpectator);

        irr::f32 lowest = std::numeric_limits<irr::f32>::max();
        size_t aside = 0, displaced = 0, lookingElsewhere = 0;
        for (const Pose& pose : path)
        {
            lowest = std::min(lowest, pose.position.Y - ground(pose.position));
            // Lifting may change only Y, so any sideways move beyond the shake counts against it.
            aside += std::abs(pose.position.X - c.start.X) > 0.2f || std::abs(pose.position.Z - c.start.Z) > 0.2f;
            displaced += !near(pose.position, c.start, 0.2f);
            lookingElsewhere += !near(pose.target - pose.position, look, 0.7f); // shaken by 0.5 and 0.2
        }
        EXPECT_EQ(aside, 0u);
        // A lifted start must keep at least the animator's clearance over the ground in every
        // frame; a start left as it is must never move beyond the shake.
        if (c.lifted)
            EXPECT_GE(lowest, KillCameraAnimator::kGroundClearance - 0.001f);
        else
            EXPECT_EQ(displaced, 0u);
        EXPECT_EQ(lookingElsewhere, 0u);
        // Equal first and last positions would mean no shake took place.
        EXPECT_NE(path.front().position, path.back().position) << "it shook";
    }
}

} // namespace
