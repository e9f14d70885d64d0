// The weapon, land-mine, damage and score messages on a World with the generated media:
// what the World keeps, which sounds play, which facts the HUD is told and what the view is
// asked to show. (How the HUD words and colours the facts: tests/hud/HudMessagesTest.cpp.)

#include "MatchHarness.h"

#include "match/CombatSteps.h"
#include "world/MatchEntities.h"
#include "world/Team.h"

#include <gtest/gtest.h>

#include <IParticleSystemSceneNode.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace
{
using irr::core::vector3df;

constexpr irr::s32 kMe = MatchHarness::kLocalId;
constexpr irr::s32 kBot = 8;
constexpr irr::s32 kOther = 9;
using Facts = std::vector<std::string>;

// Me and Bot, each with a tank; in team deathmatch Bot is in team 1 and Me in team 2.
void twoTanks(MatchHarness& h, bool teamGame = false)
{
    if (teamGame)
        h.makeTeamGame();
    h.deliver(playerJoin(kBot, "Bot"));
    h.deliver(setArmedTank(kBot, 1));
    h.deliver(setArmedTank(kMe, 2));
}

// Both tanks unturned, on flat ground at these points.
void place(MatchHarness& h, const vector3df& me, const vector3df& bot)
{
    h.deliver(tankState(kMe, 0, 100, me));
    h.deliver(tankState(kBot, 0, 100, bot));
}

Tank& tankOf(MatchHarness& h, irr::s32 id)
{
    return *h.player(id)->getTank();
}

bool played(const MatchHarness& h, const std::string& suffix)
{
    return std::any_of(h.sounds.calls.begin(), h.sounds.calls.end(), [&](const std::string& call) {
        return call.size() >= suffix.size() && call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

// Where the first line that starts with the text is; the journal's size when none does.
size_t indexOf(const Journal& journal, const std::string& start)
{
    return std::find_if(journal.lines.begin(), journal.lines.end(),
                        [&](const std::string& line) { return line.compare(0, start.size(), start) == 0; }) -
           journal.lines.begin();
}
} // namespace

// ---- the hit-side indicator ----

TEST(HitSide, TheTruncatedHeadingModulo360PicksOneOfFourSides)
{
    const struct
    {
        irr::f32 heading;
        irr::f32 side;
    } cases[] = {
        {180.f, 0.f},  {0.f, 180.f},   {45.f, 180.f},   {45.9f, 180.f}, {46.f, 90.f},   {135.f, 90.f},
        {136.f, 0.f},  {225.f, 0.f},   {226.f, 270.f},  {315.f, 270.f}, {316.f, 180.f}, {360.f, 180.f},
        {-1.f, 180.f}, {-90.f, 270.f}, {-400.f, 180.f}, {725.f, 180.f}, {-630.f, 90.f}, {1000.f, 270.f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitSideAngle(c.heading), c.side) << "heading " << c.heading;
}

// Ahead of the barrel the indicator points up (0), behind it points down (180).
TEST(DamageMessage, TheOwnTankHitFromAheadOrBehindTurnsTheIndicatorThatWay)
{
    const struct
    {
        const char* name;
        vector3df attacker;
        const char* indicator;
    } cases[] = {{"ahead", vector3df(0.f, 0.f, 100.f), "hud.startHitSide 0"},
                 {"behind", vector3df(0.f, 0.f, -100.f), "hud.startHitSide 180"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        twoTanks(h);
        place(h, vector3df(0.f, 0.f, 0.f), c.attacker);
        h.ui.journal.lines.clear();
        h.deliver(damage(kMe, kBot, 10));
        EXPECT_TRUE(h.ui.journal.has(c.indicator));
        EXPECT_EQ(h.ui.journal.count("view.flashDamage"), 1u);
    }
}

// ---- damage ----

// The HUD is told of the local player's hits with victim, attacker, amount and source; a hit
// dealt is confirmed at the crosshair, one taken flashes the screen.
TEST(DamageMessage, TheLocalPlayersHitsAreToldWithTheirSource)
{
    struct Case
    {
        const char* name;
        irr::s32 victim;
        irr::s32 attacker;
        bool hitConfirm;
        bool flash;
    };
    const Case cases[] = {{"local victim", kMe, kBot, false, true},
                          {"local attacker", kBot, kMe, true, false},
                          {"both local", kMe, kMe, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        twoTanks(h);
        h.ui.journal.lines.clear();
        h.ui.messages.facts.clear();
        h.deliver(damage(c.victim, c.attacker, 30, 2, 1));

        const std::string victim = c.victim == kMe ? "Me" : "Bot";
        const std::string attacker = c.attacker == kMe ? "Me" : "Bot";
        EXPECT_EQ(h.ui.messages.facts, Facts{"damage " + victim + " by " + attacker + " 30 kind 2 weapon 1"});
        EXPECT_EQ(h.ui.journal.has("hud.startHitConfirm"), c.hitConfirm);
        EXPECT_EQ(h.ui.journal.has("view.flashDamage"), c.flash);
        EXPECT_EQ(tankOf(h, c.victim).getArmor()->getHitPoints(), 70);
        EXPECT_TRUE(played(h, "/hit.wav"));
    }
}

TEST(DamageMessage, OnlyHitsOfTheLocalPlayerAreShown)
{
    MatchHarness h;
    twoTanks(h);
    h.deliver(playerJoin(kOther, "Other"));
    h.deliver(setTank(kOther));
    h.ui.journal.lines.clear();
    h.ui.messages.facts.clear();
    h.deliver(damage(kBot, kOther, 30));
    EXPECT_TRUE(h.ui.messages.facts.empty());
    EXPECT_EQ(tankOf(h, kBot).getArmor()->getHitPoints(), 70);
    EXPECT_FALSE(h.ui.journal.has("view.flashDamage"));
}

// Hit points never go below 0, and no damage figure, however large, raises them.
TEST(DamageMessage, HitPointsFallToZeroAtMostWhateverTheDamage)
{
    const uint32_t amounts[] = {100, 101, 0x7FFFFFFFu, 0x80000000u + 5u, 0xFFFFFFFFu};
    for (uint32_t amount : amounts)
    {
        SCOPED_TRACE(amount);
        MatchHarness h;
        twoTanks(h);
        h.ui.messages.facts.clear();
        h.deliver(damage(kBot, kMe, amount));
        EXPECT_EQ(tankOf(h, kBot).getArmor()->getHitPoints(), 0);
        EXPECT_EQ(h.ui.messages.facts, Facts{"damage Bot by Me " + std::to_string(amount) + " kind 1 weapon 0"});
    }
    EXPECT_EQ(hitPointsAfterDamage(0, 5), 0);
    EXPECT_EQ(hitPointsAfterDamage(-20, 0x80000000u), 0);
}

// The remove-source flag takes the mine for kind 5 and the shell for any other kind, even
// when the two share an id.
TEST(DamageMessage, RemovingTheSourceTakesTheMineOrTheShellByKind)
{
    const struct
    {
        uint32_t kind;
        size_t shellsLeft;
        size_t minesLeft;
        const char* explosion;
        vector3df scale;
    } cases[] = {{5, 1, 0, "view.addExplosion scorch", vector3df(5.f, 5.f, 5.f)},
                 {1, 0, 1, "view.addExplosion projectile", vector3df(1.f, 1.f, 1.f)},
                 {3, 0, 1, "view.addExplosion projectile", vector3df(1.f, 1.f, 1.f)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        MatchHarness h;
        twoTanks(h);
        h.deliver(newProjectile(kBot, 5, vector3df(1.f, 2.f, 3.f)));
        h.deliver(newLandMine(kBot, 5, vector3df(4.f, 0.f, 4.f)));
        h.ui.journal.lines.clear();
        DamageMessage hit = damage(kMe, kBot, 10, c.kind);
        hit.sourceId = 5;
        hit.removeSource = 1;
        hit.position = {7.f, 8.f, 9.f};
        h.deliver(hit);

        EXPECT_EQ(h.world->getMatchEntities().getProjectiles().size(), c.shellsLeft);
        EXPECT_EQ(h.world->getMatchEntities().getLandMines().size(), c.minesLeft);
        EXPECT_EQ(h.ui.journal.count(c.explosion), 1u);
        EXPECT_EQ(h.ui.view.explosionPosition, vector3df(7.f, 8.f, 9.f));
        EXPECT_EQ(h.ui.view.explosionScale, c.scale);
    }
}

// ---- score ----

TEST(ScoreMessage, AKillCountsForTheKillerAndItsTeamButASuicideDoesNot)
{
    const struct
    {
        const char* name;
        irr::s32 killer;
        irr::s32 victim;
        uint32_t kind;
        int killerKills;
        int teamScoreGain;
    } cases[] = {{"Bot kills Me", kBot, kMe, 1, 1, 5},
                 {"Me kills Bot", kMe, kBot, 1, 1, 5},
                 {"Bot's suicide", kBot, kBot, 4, 0, 0},
                 {"Bot destroyed by its own shell", kBot, kBot, 1, 1, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        twoTanks(h, true);
        Team& team = *h.player(c.killer)->getTeam();
        const irr::s32 teamScore = team.getScore();
        h.deliver(score(c.killer, c.victim, c.kind));

        EXPECT_EQ(h.player(c.killer)->getStats()->getKills(), c.killerKills);
        EXPECT_EQ(h.player(c.killer)->getStats()->getKillTimes().size(), size_t(c.killerKills));
        EXPECT_EQ(team.getScore(), teamScore + c.teamScoreGain);
        EXPECT_EQ(h.player(c.victim)->getStats()->getDeaths(), 1);
        EXPECT_EQ(tankOf(h, c.victim).getArmor()->getHitPoints(), 0);
    }
}

// Every kill is told with killer, victim and source, after the records and the wreck: the
// HUD reads the players as the kill left them.
TEST(ScoreMessage, EveryKillIsToldWithKillerVictimAndSource)
{
    MatchHarness h;
    twoTanks(h, true);
    h.ui.messages.facts.clear();
    h.deliver(score(kBot, kMe, 1));
    h.deliver(score(kMe, kBot, 5, 3));
    h.deliver(score(kMe, kMe, 4));
    EXPECT_EQ(h.ui.messages.facts, (Facts{"kill Me by Bot kind 1 weapon 0", "kill Bot by Me kind 5 weapon 3",
                                          "kill Me by Me kind 4 weapon 0"}));
}

TEST(ScoreMessage, OthersKillingEachOtherLeaveTheOwnCameraAndNightVision)
{
    MatchHarness h;
    twoTanks(h);
    h.deliver(playerJoin(kOther, "Other"));
    h.deliver(setTank(kOther));
    h.ui.journal.lines.clear();
    h.ui.messages.facts.clear();
    h.deliver(score(kOther, kBot, 1));
    EXPECT_EQ(h.ui.messages.facts, Facts{"kill Bot by Other kind 1 weapon 0"});
    EXPECT_FALSE(h.ui.journal.has("view.setNightVision off"));
    EXPECT_EQ(indexOf(h.ui.journal, "view.startKillCamera"), h.ui.journal.lines.size());
}

// The own death: the kill camera, pointed at the killer between mode 4 and the camera
// animator, unless the tank destroyed itself; night vision goes off.
TEST(ScoreMessage, TheOwnDeathStartsTheKillCameraTowardsTheKiller)
{
    const struct
    {
        const char* name;
        irr::s32 killer;
        uint32_t kind;
        bool caption;
    } cases[] = {{"killed by Bot", kBot, 1, true}, {"own shell", kMe, 1, false}, {"suicide", kMe, 4, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        twoTanks(h);
        h.ui.journal.lines.clear();
        h.deliver(score(c.killer, kMe, c.kind));

        const Journal& journal = h.ui.journal;
        const size_t noneMode = indexOf(journal, "view.setCameraMode 4");
        ASSERT_LT(noneMode, journal.lines.size());
        const size_t caption = indexOf(journal, "view.updateCaption player");
        const size_t killCamera = indexOf(journal, "view.startKillCamera");
        ASSERT_LT(killCamera, journal.lines.size());
        EXPECT_LT(noneMode, killCamera);
        EXPECT_EQ(caption < journal.lines.size(), c.caption);
        EXPECT_TRUE(!c.caption || (noneMode < caption && caption < killCamera)) << "mode 4, caption, animator";
        EXPECT_EQ(h.ui.view.followed, c.caption ? h.player(kBot) : nullptr);
        EXPECT_TRUE(journal.has("view.setNightVision off"));
    }
}

// ---- shots ----

TEST(NewProjectileMessage, TheShellTakesTheServersPlaceDirectionAndId)
{
    MatchHarness h;
    twoTanks(h);
    h.deliver(newProjectile(kBot, 41, vector3df(1.f, 2.f, 3.f), vector3df(0.f, 0.f, 1.f)));

    ASSERT_EQ(h.world->getMatchEntities().getProjectiles().size(), 1u);
    const Projectile& shell = *h.world->getMatchEntities().getProjectile(41);
    EXPECT_EQ(shell.getOwner(), h.player(kBot));
    EXPECT_EQ(shell.getPosition(), vector3df(1.f, 2.f, 3.f));
    EXPECT_EQ(shell.getDirection(), vector3df(0.f, 0.f, 1.f));
    EXPECT_TRUE(played(h, "/shoot.wav"));
    EXPECT_TRUE(h.ui.journal.has("view.addMuzzleFlash primary"));
    EXPECT_EQ(tankOf(h, kBot).getPrimaryWeapon()->getAmmunition(),
              tankOf(h, kBot).getPrimaryWeapon()->getClipSize() - 1);
}

// The projectile camera follows the local player's shells and those of the player the
// spectator camera follows; it is switched on only when it was the mode last left.
TEST(NewProjectileMessage, TheProjectileCameraFollowsOwnAndFollowedShells)
{
    const struct
    {
        const char* name;
        irr::s32 shooter;
        bool followBot;
        irr::s32 previousMode;
        bool follows;
        bool switches;
    } cases[] = {{"own shell", kMe, false, kCameraFirstPerson, true, false},
                 {"own shell, camera 5 last", kMe, false, kCameraProjectile, true, true},
                 {"followed player's shell", kBot, true, kCameraProjectile, true, true},
                 {"another player's shell", kBot, false, kCameraProjectile, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchHarness h;
        twoTanks(h);
        h.ui.view.previousCameraMode = c.previousMode;
        h.ui.view.followed = c.followBot ? h.player(kBot) : nullptr;
        h.ui.journal.lines.clear();
        h.deliver(newProjectile(c.shooter, 17, vector3df(1.f, 2.f, 3.f)));
        EXPECT_EQ(h.ui.journal.has("view.setFollowedProjectile 17"), c.follows);
        EXPECT_EQ(h.ui.journal.has("view.setCameraMode 5"), c.switches);
    }
}

TEST(NewProjectileMessage, TheTrailFollowsTheShellFromEffectLevelOne)
{
    for (irr::u32 level : {0u, 1u, 2u})
    {
        SCOPED_TRACE(level);
        MatchHarness h;
        twoTanks(h);
        h.ui.view.particleEffectsLevel = level;
        h.deliver(newProjectile(kBot, 3, vector3df(1.f, 2.f, 3.f)));
        EXPECT_EQ(h.ui.journal.has("view.addProjectileTrail"), level >= 1);
    }
}

// Shells that arrive in one frame are listed at once, but what makes a shell seen and heard
// comes with the frame, and only for those it still lists: a server that fires thousands in
// one frame costs the game the newest it keeps, and a shell deleted in its own frame gets
// nothing but its explosion.
TEST(NewProjectileMessage, OnlyTheShellsAFrameKeepsAreDressed)
{
    MatchHarness h;
    twoTanks(h);
    h.ui.view.particleEffectsLevel = 1;
    h.ui.journal.lines.clear();
    const uint32_t shots = 3 * MatchEntities::kMaxProjectiles;
    for (uint32_t id = 1; id <= shots; ++id)
    {
        auto packet = std::make_unique<Packet>();
        const auto message = newProjectile(kBot, id, vector3df(1.f, 2.f, 3.f));
        std::memcpy(packet.get(), &message, sizeof(message));
        h.network->onPacket(h.gameLink, std::move(packet));
        EXPECT_NE(h.entities().getProjectile(static_cast<irr::s32>(id)), nullptr) << "listed at once: " << id;
    }
    EXPECT_EQ(h.ui.journal.count("view.addProjectileTrail"), 0u) << "nothing before the frame";
    h.finishFrame();
    EXPECT_EQ(h.ui.journal.count("view.addProjectileTrail"), MatchEntities::kMaxProjectiles);
    for (const auto& shell : h.entities().getProjectiles())
        EXPECT_NE(shell->getBody(), nullptr) << shell->getIndex();
    EXPECT_EQ(h.entities().getProjectile(1)->getBody(), nullptr) << "the first gave way undressed";
    h.finishFrame();
    EXPECT_EQ(h.ui.journal.count("view.addProjectileTrail"), MatchEntities::kMaxProjectiles) << "once each";
}

// The shell's trail is left under the scene's root to fade; the shell goes.
TEST(DeleteProjectileMessage, TheShellExplodesAndLeavesItsTrailBehind)
{
    MatchHarness h;
    twoTanks(h);
    h.deliver(newProjectile(kBot, 3, vector3df(1.f, 2.f, 3.f)));
    irr::scene::ISceneManager* scene = h.device->getSceneManager();
    irr::scene::ISceneNode* shellNode = h.world->getMatchEntities().getProjectile(3)->getNode();
    ASSERT_NE(shellNode, nullptr);
    irr::scene::IParticleSystemSceneNode* trail = scene->addParticleSystemSceneNode(false, shellNode);
    trail->grab();
    const irr::f32 radius = h.world->getMatchEntities().getProjectile(3)->getRadius();
    h.ui.journal.lines.clear();
    h.deliver(deleteProjectile(3, vector3df(5.f, 0.f, 5.f)));

    EXPECT_TRUE(h.world->getMatchEntities().getProjectiles().empty());
    EXPECT_EQ(trail->getParent(), scene->getRootSceneNode());
    trail->drop();
    EXPECT_TRUE(h.ui.journal.has("view.addExplosion scorch projectile"));
    EXPECT_EQ(h.ui.view.explosionScale, vector3df(0.1f * radius, 0.1f * radius, 0.1f * radius));
    EXPECT_TRUE(played(h, "/projectile_explode.wav"));

    h.ui.journal.lines.clear();
    h.deliver(deleteProjectile(3, vector3df(5.f, 0.f, 5.f)));
    EXPECT_TRUE(h.ui.journal.lines.empty()) << "a shell already gone changes nothing";
}

// ---- secondary weapon ----

TEST(SecondaryWeaponMessages, StartAndStopFollowTheFiringFlag)
{
    MatchHarness h;
    twoTanks(h);
    h.deliver(playerJoin(kOther, "Other"));
    h.deliver(setTank(kOther)); // no secondary weapon
    h.ui.journal.lines.clear();
    const Weapon& secondary = *tankOf(h, kBot).getSecondaryWeapon();

    h.deliver(playerIdMessage(PACKET_TANK_SHOOT_SECONDARY_START, kBot));
    EXPECT_TRUE(secondary.isFiring());
    EXPECT_EQ(h.ui.journal.count("view.addMuzzleFlash secondary"), 1u);
    h.deliver(playerIdMessage(PACKET_TANK_SHOOT_SECONDARY_STOP, kBot));
    EXPECT_FALSE(secondary.isFiring());
    h.deliver(playerIdMessage(PACKET_TANK_SHOOT_SECONDARY_START, kOther));
    EXPECT_EQ(h.ui.journal.count("view.addMuzzleFlash secondary"), 1u) << "no weapon, no flash";
}

TEST(SecondaryWeaponMessages, AReloadStartsOnlyForALivingTank)
{
    MatchHarness h;
    twoTanks(h);
    Weapon& secondary = *tankOf(h, kBot).getSecondaryWeapon();
    secondary.setAmmunition(0);
    h.deliver(damage(kBot, kMe, 1000));
    h.deliver(playerIdMessage(PACKET_TANK_RELOAD_SECONDARY, kBot));
    EXPECT_FALSE(secondary.isReloading()) << "destroyed";

    h.deliver(playerIdMessage(PACKET_TANK_RELOAD_SECONDARY, kMe));
    EXPECT_TRUE(tankOf(h, kMe).getSecondaryWeapon()->isReloading());
    EXPECT_EQ(tankOf(h, kMe).getSecondaryWeapon()->getReloadCountdown(),
              tankOf(h, kMe).getSecondaryWeapon()->getReloadTime());
}

// ---- land mines ----

TEST(LandMineMessages, AMineIsLaidOnTheSlopeAndBlowsUpWithTheKitsSound)
{
    MatchHarness h;
    twoTanks(h);
    h.ui.view.terrainNormal = vector3df(1.f, 1.f, 0.f);
    h.deliver(newLandMine(kBot, 12, vector3df(4.f, 0.f, 4.f)));

    ASSERT_EQ(h.world->getMatchEntities().getLandMines().size(), 1u);
    LandMine& mine = *h.world->getMatchEntities().getLandMine(12);
    EXPECT_EQ(mine.getOwner(), h.player(kBot));
    EXPECT_EQ(mine.getPosition(), vector3df(4.f, 0.f, 4.f));
    ASSERT_NE(mine.getNode(), nullptr);
    // Tilted 45 degrees about the z axis: its up axis along the ground's normal.
    irr::core::matrix4 turn;
    turn.setRotationDegrees(mine.getNode()->getRotation());
    vector3df up(0.f, 1.f, 0.f);
    turn.rotateVect(up);
    EXPECT_TRUE(up.equals(vector3df(1.f, 1.f, 0.f).normalize(), 0.01f)) << up.X << "," << up.Y << "," << up.Z;
    EXPECT_TRUE(played(h, "/landmine_deploy.wav"));

    // The owner changes to a radar jammer, a kit without sounds: the mine keeps its own.
    SetTankMessage jammer = setTank(kBot);
    jammer.parts.kit = 2;
    h.deliver(jammer);
    h.sounds.calls.clear();
    h.ui.journal.lines.clear();
    h.deliver(deleteLandMine(12, vector3df(4.f, 0.f, 4.f)));
    EXPECT_TRUE(h.world->getMatchEntities().getLandMines().empty());
    EXPECT_TRUE(played(h, "/landmine_explode.wav"));
    EXPECT_EQ(h.ui.journal.count("view.addExplosion scorch"), 1u);
    EXPECT_EQ(h.ui.view.explosionScale, vector3df(5.f, 5.f, 5.f));
}

TEST(LandMineMessages, ATankWithoutTheLandMineKitLaysNothing)
{
    MatchHarness h;
    twoTanks(h);
    h.deliver(playerJoin(kOther, "Other"));
    h.deliver(setTank(kOther)); // no kit
    h.deliver(newLandMine(kOther, 12, vector3df(4.f, 0.f, 4.f)));
    h.deliver(newLandMine(99, 13, vector3df(4.f, 0.f, 4.f)));
    EXPECT_TRUE(h.world->getMatchEntities().getLandMines().empty());
    EXPECT_FALSE(played(h, "/landmine_deploy.wav"));
}
