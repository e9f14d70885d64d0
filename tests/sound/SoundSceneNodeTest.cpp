/*
 * Tests the scene node that ties an AudioSource to the scene graph: where it plays, the volume it
 * sets as the listener moves, muting through BaseVolume, and removal once it is finished. The
 * fixture opens a null engine device, starts the AudioManager and writes two tones. makeNode
 * builds a source, hangs a node off a new empty parent and leaves the node to the scene.
 * volumeHeardAt moves the listener and then runs one OnAnimate, so each check reads the volume the
 * node has just computed.
 */
#include "scene/SoundSceneNode.h"
#include "ToneFile.h"
#include "WaitFor.h"
#include "platform/sound/AudioManager.h"
#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using irr::core::aabbox3df;
using irr::core::vector3df;
using irr::scene::SoundSceneNode;
using sound::AudioManager;
using sound::AudioSource;

class SoundSceneNodeTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        // Every test needs live sources, so a manager that cannot start stops the test here.
        ASSERT_TRUE(manager.initialize(""));
        // A 0.3 s tone for looping nodes and a 0.05 s blip that a one-shot finishes quickly.
        writeWavTone(dir.file("tone.wav"), 0.3);
        writeWavTone(dir.file("blip.wav"), 0.05);
    }

    void TearDown() override
    {
        // The nodes release their sources through the scene before the manager goes.
        smgr->clear();
        NullDeviceFixture::TearDown();
    }

    // A looping source with the given volume, minimum and maximum distance and rolloff,
    // in a node the scene owns, placed at `at`.
    SoundSceneNode* makeNode(float volume, float minDistance, float maxDistance, const vector3df& at = {},
                             const char* file = "tone.wav", bool loop = true)
    {
        // The file name also serves as the sound's name; a null source gives a null node, which
        // each test asserts against.
        std::unique_ptr<AudioSource> source = manager.create(file, dir.file(file), false);
        if (!source)
            return nullptr;
        source->setVolume(volume);
        source->setMinDistance(minDistance);
        source->setMaxDistance(maxDistance);
        source->setLooping(loop);
        // Each node gets its own empty parent, which carries the position.
        irr::scene::ISceneNode* parent = smgr->addEmptySceneNode();
        parent->setPosition(at);
        // Brought up to date at once, so the parent's absolute position is current when the node
        // is built under it.
        parent->updateAbsolutePosition();
        auto* node = new SoundSceneNode(std::move(source), &manager, parent, smgr);
        // Dropping the creator's reference leaves the scene as the only owner; the returned
        // pointer is valid only while the node stays in the scene.
        node->drop();
        return node;
    }

    float volumeHeardAt(SoundSceneNode* node, const vector3df& listener)
    {
        manager.getListener().setPosition(listener);
        // One animate pass at time 0 makes the node recompute the source volume from the new
        // listener position.
        node->OnAnimate(0);
        return node->Source->getVolume();
    }

    TempDir dir;
    AudioManager manager;
};

TEST_F(SoundSceneNodeTest, StartsPlayingIn3DAtItsPlaceWithTheSourceVolumeAsBase)
{
    SoundSceneNode* node = makeNode(0.8f, 10.0f, 30.0f, {4.0f, 5.0f, 6.0f});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), irr::scene::ESNT_SOUND);
    EXPECT_EQ(node->getType(), static_cast<irr::scene::ESCENE_NODE_TYPE>(MAKE_IRR_ID('s', 'n', 'd', 'n')));
    EXPECT_FLOAT_EQ(node->BaseVolume, 0.8f);
    EXPECT_TRUE(node->RemoveWhenFinished);
    EXPECT_TRUE(node->Source->isPlaying());
    EXPECT_TRUE(node->Source->isLooping());
    EXPECT_EQ(node->Source->getPosition(), vector3df(4.0f, 5.0f, 6.0f));

    irr::core::array<irr::scene::ISceneNode*> found;
    smgr->getSceneNodesFromType(irr::scene::ESNT_SOUND, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], node);
}

TEST_F(SoundSceneNodeTest, ASourceSilentAtCreationStartsMuted)
{
    SoundSceneNode* node = makeNode(0.0f, 1.0f, 10.0f);
    ASSERT_NE(node, nullptr);
    // -1 is the value the node keeps to mean muted; a source silent at creation gets it.
    EXPECT_FLOAT_EQ(node->BaseVolume, -1.0f);
    EXPECT_FLOAT_EQ(volumeHeardAt(node, {}), 0.0f);
}

TEST_F(SoundSceneNodeTest, APointSourceFallsOffLinearlyBetweenItsDistances)
{
    // Node at z = 100 with base 0.8, minimum 10 and maximum 30: full volume up to 10 units away,
    // silent from 30 on.
    SoundSceneNode* node = makeNode(0.8f, 10.0f, 30.0f, {0.0f, 0.0f, 100.0f});
    ASSERT_NE(node, nullptr);
    struct Case
    {
        vector3df listener;
        float volume;
    };
    // Linear between the distances: 20 away gives 0.8 * (30 - 20) / (30 - 10) = 0.4, 25 away gives
    // 0.2, and the origin, 100 away, gives 0.
    const Case cases[] = {
        {{0.0f, 0.0f, 100.0f}, 0.8f}, {{0.0f, 5.0f, 100.0f}, 0.8f},  {{10.0f, 0.0f, 100.0f}, 0.8f},
        {{0.0f, 0.0f, 80.0f}, 0.4f},  {{0.0f, 25.0f, 100.0f}, 0.2f}, {{30.0f, 0.0f, 100.0f}, 0.0f},
        {{0.0f, 0.0f, 130.5f}, 0.0f}, {{0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(volumeHeardAt(node, c.listener), c.volume, 1e-5f)
            << c.listener.X << "," << c.listener.Y << "," << c.listener.Z;
}

TEST_F(SoundSceneNodeTest, AnAreaMeasuresTheDistanceToItsBox)
{
    // A box 20 units wide around (100, 0, 0); full volume inside, 0 at 20 units away.
    SoundSceneNode* node = makeNode(1.0f, 0.0f, 20.0f, {100.0f, 0.0f, 0.0f});
    ASSERT_NE(node, nullptr);
    // A box spanning 10 each way from the node makes the node an area instead of a point.
    node->Box = aabbox3df(-10.0f, -10.0f, -10.0f, 10.0f, 10.0f, 10.0f);
    struct Case
    {
        vector3df listener;
        float volume;
    };
    // The distance is the largest amount the listener lies outside the box on any one axis: 5
    // beyond gives (20 - 5) / 20 = 0.75, and (115, 0, 25) is 5 out in x and 15 in z, so 15 counts
    // and gives 0.25.
    const Case cases[] = {
        {{100.0f, 0.0f, 0.0f}, 1.0f}, // centre
        {{109.0f, 9.0f, -9.0f}, 1.0f}, // inside near a corner
        {{110.0f, 0.0f, 0.0f}, 1.0f}, // on a face
        {{115.0f, 0.0f, 0.0f}, 0.75f}, // 5 beyond x = max
        {{85.0f, 0.0f, 0.0f}, 0.75f}, // 5 beyond x = min
        {{100.0f, 14.0f, 0.0f}, 0.8f}, // 4 above
        {{100.0f, 0.0f, -22.0f}, 0.4f}, // 12 beyond z = min
        {{115.0f, 0.0f, 25.0f}, 0.25f}, // 5 out in x, 15 in z: the farther face counts
        {{100.0f, -30.0f, 0.0f}, 0.0f}, // 20 below
        {{100.0f, 0.0f, 40.0f}, 0.0f}, // 30 beyond
    };
    for (const Case& c : cases)
        EXPECT_NEAR(volumeHeardAt(node, c.listener), c.volume, 1e-5f)
            << c.listener.X << "," << c.listener.Y << "," << c.listener.Z;

    // The same listener hears the point source by its straight distance to the node.
    node->Box = aabbox3df(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // A zero-size box makes the node a point again: 15 units from (100, 0, 0) gives (20 - 15) / 20
    // = 0.25.
    EXPECT_NEAR(volumeHeardAt(node, {115.0f, 0.0f, 0.0f}), 0.25f, 1e-5f);
}

TEST_F(SoundSceneNodeTest, AMutedNodeComesBackWhenABaseVolumeIsWrittenAgain)
{
    SoundSceneNode* node = makeNode(0.6f, 10.0f, 30.0f);
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(volumeHeardAt(node, {}), 0.6f, 1e-6f);

    node->BaseVolume = 0.0f;
    // applyVolume turns a written 0 into the muted -1 and silences the source without waiting for
    // an animate pass.
    node->applyVolume();
    EXPECT_FLOAT_EQ(node->BaseVolume, -1.0f);
    EXPECT_FLOAT_EQ(node->Source->getVolume(), 0.0f) << "silenced at once";
    // Once muted, the volume stays 0 at every distance, even within the minimum distance.
    for (const vector3df& listener : {vector3df(), vector3df(5.0f, 0.0f, 0.0f), vector3df(500.0f, 0.0f, 0.0f)})
        EXPECT_FLOAT_EQ(volumeHeardAt(node, listener), 0.0f);

    node->BaseVolume = 0.5f;
    // Writing a positive base again restores the node, and the source is still playing.
    node->applyVolume();
    EXPECT_FLOAT_EQ(node->BaseVolume, 0.5f);
    EXPECT_NEAR(volumeHeardAt(node, {}), 0.5f, 1e-6f);
    EXPECT_TRUE(node->Source->isPlaying());
}

TEST_F(SoundSceneNodeTest, AFinishedOneShotRemovesItsNodeButALoopNeverDoes)
{
    SoundSceneNode* oneShot = makeNode(1.0f, 1.0f, 10.0f, {}, "blip.wav", false);
    SoundSceneNode* loop = makeNode(1.0f, 1.0f, 10.0f, {}, "blip.wav", true);
    ASSERT_NE(oneShot, nullptr);
    ASSERT_NE(loop, nullptr);
    // Extra references keep both nodes alive after the scene lets go, so getParent can still be
    // read.
    oneShot->grab();
    loop->grab();
    ASSERT_TRUE(waitFor([&] { return oneShot->Source->isStopped(); }));
    // drawAll runs the scene's animate pass, in which a finished one-shot takes its node out of
    // the scene.
    smgr->drawAll();
    smgr->drawAll();

    // A node the scene removed has no parent; the loop keeps its parent and keeps playing.
    EXPECT_EQ(oneShot->getParent(), nullptr);
    EXPECT_NE(loop->getParent(), nullptr);
    EXPECT_TRUE(loop->Source->isPlaying());
    oneShot->drop();
    loop->drop();
}

TEST_F(SoundSceneNodeTest, ANodeWithoutASourceRemovesItself)
{
    // A null source, attached directly to the root.
    auto* node = new SoundSceneNode(nullptr, &manager, smgr->getRootSceneNode(), smgr);
    // The test takes its own reference before dropping the creator's, so the node outlives its
    // removal from the scene.
    node->grab();
    node->drop();
    smgr->drawAll();
    EXPECT_EQ(node->getParent(), nullptr);
    // Releases the test's last reference.
    node->drop();
}
