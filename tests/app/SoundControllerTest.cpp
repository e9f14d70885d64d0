#include "app/SoundController.h"
#include "core/CIrrIniStub.h"
#include "match/CombatSteps.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sound/AudioManager.h"
#include "platform/sound/AudioSource.h"
#include "scene/SoundSceneNode.h"
#include "support/NullDeviceFixture.h"
#include "support/TankParts.h"
#include "world/CollisionModelStore.h"
#include "world/Tank.h"
#include "world/TankBuilder.h"
#include "world/Weapon.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
irr::io::IrrIni* audioSettings(const char* device, const char* master, const char* music, const char* sound)
{
    auto* ini = new irr::io::CIrrIniStub();
    ini->addSection("audio");
    ini->setValue("audio", "device", device);
    ini->setValue("audio", "master_volume", master);
    ini->setValue("audio", "music_volume", music);
    ini->setValue("audio", "sound_volume", sound);
    return ini;
}

// A SoundController on OpenAL Soft's null backend, with the generated media and a null
// engine device for its scene nodes.
class SoundControl : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        controller = std::make_unique<SoundController>(nullptr);
        controller->setSceneManager(smgr);
    }
    void TearDown() override
    {
        smgr->clear();
        controller.reset();
        NullDeviceFixture::TearDown();
    }
    void load(const char* device, const char* master, const char* music, const char* sound)
    {
        irr::io::IrrIni* ini = audioSettings(device, master, music, sound);
        controller->loadAudioSettings(ini);
        ini->drop();
    }

    std::unique_ptr<SoundController> controller;
};

// A tank as the match builds it (level-of-detail parts, the settings' defaults) with this
// controller's sound nodes: the machine gun, a plain engine node mounted on the turret part,
// carries its fire loop on its muzzle joint.
class MatchTankSound : public SoundControl
{
protected:
    void SetUp() override
    {
        SoundControl::SetUp();
        physics = std::make_unique<physics::PhysicsWorld>(device);
        load("0", "100", "100", "80");
        TankBuilder builder(smgr, *collisionModels);
        builder.setPhysicsWorld(physics.get());
        builder.setSoundController(controller.get());
        builder.setUseLevelOfDetail(true);
        tank = builder.build(tankParts(1, 0, 2, 1));
        fire = static_cast<irr::scene::SoundSceneNode*>(tank->getSecondaryWeapon()->getSound("fire"));
    }
    void TearDown() override
    {
        tank.reset();
        physics.reset();
        SoundControl::TearDown();
    }
    // What the listener at the tank hears of the loop once the scene has run a frame.
    irr::f32 heard()
    {
        fire->OnAnimate(0);
        return fire->Source->getVolume();
    }

    const EngineRef<CollisionModelStore> collisionModels = adoptRef(new CollisionModelStore());
    std::unique_ptr<physics::PhysicsWorld> physics;
    std::unique_ptr<Tank> tank;
    irr::scene::SoundSceneNode* fire = nullptr;
};
} // namespace

TEST(SoundControllerMath, OneShotFallOffIsLinearBetweenTheDistances)
{
    const struct
    {
        float distance, expected;
    } cases[] = {{0.0f, 1.0f}, {10.0f, 1.0f}, {20.0f, 0.75f}, {30.0f, 0.5f}, {50.0f, 0.0f}, {50.1f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SoundController::fallOffVolume(1.0f, c.distance, 10.0f, 50.0f, 1.0f), c.expected) << c.distance;
    EXPECT_FLOAT_EQ(SoundController::fallOffVolume(0.5f, 30.0f, 10.0f, 50.0f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(SoundController::fallOffVolume(1.0f, 30.0f, 30.0f, 30.0f, 1.0f), 1.0f);
}

TEST(SoundControllerMath, EngineMixFollowsTheSpeedUpTo150KmH)
{
    const struct
    {
        float speed, move, idle;
    } cases[] = {
        {0.0f, 0.0f, 1.0f}, {75.0f, 0.5f, 0.5f}, {-75.0f, 0.5f, 0.5f}, {150.0f, 1.0f, 0.0f}, {400.0f, 1.0f, 0.0f}};
    for (const auto& c : cases)
    {
        auto [move, idle] = SoundController::engineMix(c.speed, 1.0f);
        EXPECT_FLOAT_EQ(move, c.move) << c.speed;
        EXPECT_FLOAT_EQ(idle, c.idle) << c.speed;
    }
}

TEST_F(SoundControl, VolumeSettingsOutsideTheirRangeCountAsFull)
{
    load("0", "150", "50", "-5");
    ASSERT_TRUE(controller->hasAudioManager());
    EXPECT_FLOAT_EQ(controller->getMasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(controller->getMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(controller->getSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(controller->getAudioManager()->getListener().getMasterVolume(), 1.0f);
}

TEST_F(SoundControl, AnOutOfRangeDeviceUsesTheDefaultAndReloadingKeepsTheManager)
{
    load("57", "100", "100", "100");
    ASSERT_TRUE(controller->hasAudioManager());
    controller->playMusic(SoundController::mainMenuMusic);
    sound::AudioSource* music = controller->getMusic();
    ASSERT_NE(music, nullptr);
    load("99", "100", "40", "100"); // clamps to the same device: nothing is torn down
    EXPECT_EQ(controller->getMusic(), music);
    EXPECT_TRUE(music->isValid());
    EXPECT_FLOAT_EQ(music->getVolume(), 0.4f);
}

TEST_F(SoundControl, PlayMusicKeepsTheMusicThatIsPlaying)
{
    load("0", "100", "50", "100");
    controller->playMusic(SoundController::mainMenuMusic);
    sound::AudioSource* first = controller->getMusic();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaying());
    controller->playMusic(SoundController::hangarMusic);
    EXPECT_EQ(controller->getMusic(), first);
    controller->playMusic("./media/sounds/music/missing.mp3");
    EXPECT_EQ(controller->getMusic(), first);
}

// The workshop sets the sound volume to 0 and back: what was heard comes back, and a silent
// loop (another tank's machine gun between bursts) stays silent.
TEST_F(SoundControl, OnlyNodesThatWereAudibleTakeANewSoundVolume)
{
    load("0", "100", "100", "80");
    auto create = [this](bool startSilent) {
        return controller->createSoundSceneNode("./media/sounds/tanks/platform_0/idle.wav", smgr->getRootSceneNode(),
                                                startSilent, true, 3.0f, 50.0f);
    };
    irr::scene::SoundSceneNode* heard = create(false);
    irr::scene::SoundSceneNode* silentLoop = create(true);
    irr::scene::SoundSceneNode* stopsMeanwhile = create(false);
    ASSERT_TRUE(heard && silentLoop && stopsMeanwhile);
    EXPECT_FLOAT_EQ(heard->BaseVolume, 0.8f);
    controller->setSoundVolume(60);
    EXPECT_FLOAT_EQ(heard->BaseVolume, 0.6f);
    EXPECT_LT(silentLoop->BaseVolume, 0.0f) << "a raise without a workshop leaves the silent loop silent";

    controller->setSoundVolume(0);
    EXPECT_LT(heard->BaseVolume, 0.0f) << "silenced";
    EXPECT_EQ(heard->Source->getVolume(), 0.0f) << "at once";
    irr::scene::SoundSceneNode* madeWhileSilent = create(false);
    ASSERT_NE(madeWhileSilent, nullptr);
    EXPECT_LT(madeWhileSilent->BaseVolume, 0.0f);
    stopsMeanwhile->BaseVolume = 0.0f; // its owner mutes it, as a burst's end does
    stopsMeanwhile->applyVolume();

    controller->setSoundVolume(60);
    EXPECT_FLOAT_EQ(heard->BaseVolume, 0.6f);
    EXPECT_FLOAT_EQ(madeWhileSilent->BaseVolume, 0.6f);
    EXPECT_LT(silentLoop->BaseVolume, 0.0f);
    EXPECT_LT(stopsMeanwhile->BaseVolume, 0.0f);
    EXPECT_EQ(controller->createSoundSceneNode("./media/nothing.wav", smgr->getRootSceneNode(), false, true, 1, 2),
              nullptr);
}

TEST_F(SoundControl, FinishedOneShotsAreReleasedEvenWhileTheMasterVolumeIsZero)
{
    load("0", "0", "100", "100");
    controller->playSound2d(SoundController::acceptSound);
    controller->playSound(SoundController::cancelSound, irr::core::vector3df(0, 0, 5), 50.0f, 10.0f);
    EXPECT_EQ(controller->getOneShotCount(), 2u);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (controller->getOneShotCount() > 0 && std::chrono::steady_clock::now() < deadline)
    {
        controller->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(controller->getOneShotCount(), 0u);
}

TEST_F(MatchTankSound, AMachineGunBurstIsSilencedWhileTheWorkshopIsOpenAndHeardAfterIt)
{
    ASSERT_NE(fire, nullptr) << "the null audio backend plays the generated sounds";
    soundSecondaryFire(*tank, controller->getSoundVolume()); // a burst plays
    ASSERT_GT(heard(), 0.0f);
    controller->setSoundVolume(0); // the workshop opens
    EXPECT_EQ(fire->Source->getVolume(), 0.0f) << "silent at once";
    EXPECT_EQ(heard(), 0.0f);
    controller->setSoundVolume(80); // and closes during the burst
    EXPECT_FLOAT_EQ(fire->BaseVolume, 0.8f);
    EXPECT_GT(heard(), 0.0f);

    controller->setSoundVolume(0);
    setSecondaryFireVolume(*tank, 0.0f); // the burst ends in the workshop
    controller->setSoundVolume(80);
    EXPECT_EQ(heard(), 0.0f) << "a finished burst stays silent";
}

// The burst starts while the sound volume is 0: the loop is silent then, and takes the
// volume back when the workshop closes, not only at its next burst.
TEST_F(MatchTankSound, ABurstThatStartsInTheWorkshopIsHeardWhenItCloses)
{
    ASSERT_NE(fire, nullptr);
    controller->setSoundVolume(0);
    soundSecondaryFire(*tank, controller->getSoundVolume());
    EXPECT_EQ(heard(), 0.0f);
    controller->setSoundVolume(60);
    EXPECT_FLOAT_EQ(fire->BaseVolume, 0.6f);
    EXPECT_GT(heard(), 0.0f);
}
