#include "CameraAnimatorFixture.h"

#include "view/KillCameraAnimator.h"

#include "core/GameRandom.h"

#include <limits>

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
        ui.view.cameraMode = kCameraNone;
        gameSrand(1234);
    }

    // As the handlers do it: the camera holds the only reference.
    void attachKillCamera(irr::u32 durationSec)
    {
        auto* animator = new KillCameraAnimator(ui.view, durationSec, START, LOOK_AT);
        camera->addAnimator(animator);
        animator->drop();
    }

    bool attached() const { return !camera->getAnimators().empty(); }

    // The engine's own per-frame call, which lets an animator remove itself.
    void frame(irr::u32 timeMs) { camera->OnAnimate(timeMs); }
};

TEST_F(KillCameraTest, AShakeDrawsTargetThenPositionFromTheGamesGenerator)
{
    gameSrand(99);
    float r[6];
    for (float& value : r)
        value = gameRandUnit();
    gameSrand(99);
    attachKillCamera(4);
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
        EXPECT_TRUE(near(camera->getPosition(), START, 0.2f));
        EXPECT_TRUE(near(camera->getTarget(), BASE_TARGET, 0.5f));
        EXPECT_TRUE(attached());
    }
    EXPECT_TRUE(ui.journal.lines.empty());

    frame(5000);
    EXPECT_EQ(ui.journal.lines, std::vector<std::string>{"view.setCameraMode 3"});
    EXPECT_FALSE(attached());
}

TEST_F(KillCameraTest, TheLastShakeComesAt1500msWhenTheFramesFallThere)
{
    attachKillCamera(4);
    frame(1000);
    const vector3df settled = camera->getPosition();
    frame(2500);
    EXPECT_NE(camera->getPosition(), settled) << "1500 ms in still shakes";
}

TEST_F(KillCameraTest, ZeroSecondsShakeOnceAndEndInTheSameFrameWithTheFrameGoingOn)
{
    attachKillCamera(0);
    auto* after = new TimeNotingAnimator;
    camera->addAnimator(after);
    after->drop();

    frame(1000);
    EXPECT_NE(camera->getPosition(), CAMERA_START);
    EXPECT_EQ(ui.journal.lines, std::vector<std::string>{"view.setCameraMode 3"});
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
    const DurationCase cases[] = {
        {1, 1999}, {4, 4999}, {5, 4999}, {4294968, 4999}, {std::numeric_limits<irr::u32>::max(), 4999}};
    for (const DurationCase& c : cases)
    {
        SCOPED_TRACE(c.durationSec);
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
        ui.view.cameraMode = mode;
        frame(3000);
        EXPECT_EQ(ui.view.cameraMode, mode);
        EXPECT_FALSE(attached()) << "it still ends";
    }
    EXPECT_TRUE(ui.journal.lines.empty());
}

TEST_F(KillCameraTest, TheStartTimeIsTheFirstFramesNotTheMakingOfTheAnimator)
{
    attachKillCamera(1);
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
    frame(1000);
    EXPECT_TRUE(near(camera->getTarget(), BASE_TARGET, 0.5f));
    EXPECT_TRUE(near(camera->getPosition(), START, 0.2f));
    frame(4999);
    EXPECT_TRUE(attached());
    frame(5000);
    EXPECT_FALSE(attached());
}

} // namespace
