// The spectator after the own deaths, replayed from streams/killer_followed.stream on virtual
// time: it follows the killer (Bot), not the first player listed (Carl); an in-game menu
// opened during the kill camera leaves the hand-over to it; the own respawn behind that
// menu takes the camera back to the own tank; a killer whose tank is still hidden is
// followed once it shows.
#include "MatchReplay.h"

#include "ui/hud/HUD.h"
#include "ui/hud/HudNotices.h"
#include "ui/widgets/TextArea.h"
#include "view/CameraDirector.h"
#include "world/Player.h"
#include "world/Tank.h"

#include <ICameraSceneNode.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr irr::s32 kBotId = 8;

// Where the stream's messages land, in ms from its start.
constexpr irr::u32 kFirstKillMs = 5000;
// The respawn delay is 1 s: the kill camera's length.
constexpr irr::u32 kKillCameraMs = 1000;
constexpr irr::u32 kOwnTankBackMs = 8000;
constexpr irr::u32 kSecondKillMs = 10500;
// Bot's tank, set again at 10000, shows on its state at 13100.
constexpr irr::u32 kBotShowsMs = 13100;
} // namespace

class KillerFollowedReplayTest : public MatchReplay
{
protected:
    void SetUp() override
    {
        MatchReplay::SetUp();
        load("killer_followed.stream");
    }

    Player* followed() const { return view->getCameraDirector().getFollowedPlayer(); }
    bool carries(const char* animator) const
    {
        const std::vector<std::string> names = attachedAnimators();
        return std::find(names.begin(), names.end(), animator) != names.end();
    }
    void escape()
    {
        tap(irr::KEY_ESCAPE);
        playUntil(now() + kFrameMs);
    }
    // Whether the scene pass leaves the caption to be drawn: the spectator shows it there,
    // and the HUD hides it again once the frame is drawn.
    bool captionShown()
    {
        view->getCameraDirector().drawScene(smgr);
        return hud().getNotices().getCaptionTextArea()->isVisible();
    }
    // How far the camera is from the player's platform, along the ground.
    irr::f32 cameraDistanceTo(irr::s32 id) const
    {
        const irr::core::vector3df camera = view->getCamera()->getAbsolutePosition();
        const irr::core::vector3df platform = player(id)->getTank()->getPlatform()->getNode()->getAbsolutePosition();
        return irr::core::vector2df(camera.X - platform.X, camera.Z - platform.Z).getLength();
    }
    // The view a player sees in the own tank: its camera alone, on the tank, no caption.
    void expectOwnTankView()
    {
        EXPECT_EQ(cameraMode(), kCameraFirstPerson);
        EXPECT_TRUE(carries("first"));
        EXPECT_FALSE(carries("spectator")) << "it would go on following the killer";
        EXPECT_FALSE(carries("free"));
        EXPECT_FALSE(captionShown()) << ::testing::PrintToString(caption());
        EXPECT_LT(cameraDistanceTo(kLocalId), 3.f);
    }
};

TEST_F(KillerFollowedReplayTest, TheSpectatorFollowsTheKillerNotTheFirstPlayerListed)
{
    playUntil(kFirstKillMs + kKillCameraMs + 200);
    EXPECT_EQ(cameraMode(), kCameraSpectator);
    EXPECT_EQ(followed(), player(kBotId));
    EXPECT_EQ(caption(), (Texts{"Following Bot", "1 kills", "0 deaths"}));
}

TEST_F(KillerFollowedReplayTest, AnInGameMenuClosedDuringTheKillCameraLeavesTheHandOverToIt)
{
    playUntil(kFirstKillMs + 200);
    escape();
    ASSERT_EQ(menuId(), kMenuInGame);
    playUntil(kFirstKillMs + 500);
    escape();
    ASSERT_EQ(menuId(), kMenuNone);
    EXPECT_EQ(cameraMode(), kCameraNone) << "the kill camera goes on";
    EXPECT_TRUE(carries("kill"));

    playUntil(kFirstKillMs + kKillCameraMs + 200);
    EXPECT_EQ(cameraMode(), kCameraSpectator);
    EXPECT_EQ(followed(), player(kBotId));
}

TEST_F(KillerFollowedReplayTest, AKillCameraEndingBehindTheInGameMenuHandsOverWhenItCloses)
{
    playUntil(kFirstKillMs + 200);
    escape();
    playUntil(kFirstKillMs + kKillCameraMs + 200);
    ASSERT_EQ(menuId(), kMenuInGame);
    EXPECT_FALSE(carries("kill"));
    EXPECT_FALSE(carries("free")) << "it would pull the menu's cursor to the middle";
    EXPECT_EQ(followed(), player(kBotId)) << "followed behind the menu";

    escape();
    EXPECT_EQ(cameraMode(), kCameraSpectator);
    EXPECT_EQ(followed(), player(kBotId));
    EXPECT_TRUE(carries("free"));
    EXPECT_TRUE(carries("spectator"));
}

TEST_F(KillerFollowedReplayTest, ARespawnBehindTheInGameMenuPutsTheCameraOnTheOwnTank)
{
    playUntil(kFirstKillMs + 200);
    escape();
    playUntil(kOwnTankBackMs - 200);
    ASSERT_EQ(menuId(), kMenuInGame);
    ASSERT_EQ(followed(), player(kBotId)) << "followed behind the menu";
    ASSERT_TRUE(captionShown());
    ASSERT_LT(cameraDistanceTo(kBotId), 20.f);

    playUntil(kOwnTankBackMs + 200);
    EXPECT_EQ(menuId(), kMenuNone) << "the respawn closes the menu";
    expectOwnTankView();
    playUntil(kSecondKillMs - 200);
    expectOwnTankView();

    // The menu opened and closed by the player returns to the own tank as well.
    escape();
    ASSERT_EQ(menuId(), kMenuInGame);
    EXPECT_LT(cameraDistanceTo(kLocalId), 3.f) << "the tank's camera goes on behind the menu";
    escape();
    ASSERT_EQ(menuId(), kMenuNone);
    expectOwnTankView();
}

TEST_F(KillerFollowedReplayTest, AKillerWhoseTankIsStillHiddenIsFollowedOnceItShows)
{
    playUntil(kSecondKillMs + kKillCameraMs + 200);
    ASSERT_LT(now(), kBotShowsMs);
    EXPECT_EQ(cameraMode(), kCameraSpectator) << "not the free camera";
    EXPECT_EQ(followed(), nullptr);

    playUntil(kBotShowsMs + 100);
    EXPECT_EQ(cameraMode(), kCameraSpectator);
    EXPECT_EQ(followed(), player(kBotId));
    EXPECT_EQ(caption(), (Texts{"Following Bot", "2 kills", "1 deaths"}));
}
