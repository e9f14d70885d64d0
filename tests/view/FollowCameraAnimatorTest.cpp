// The sun's light keeps its place relative to the camera: the animator itself, its
// attribute, and the View putting it onto "light1" of a loaded map.
#include "ViewFixture.h"

#include "view/CSceneNodeAnimatorFollowCamera.h"
#include "view/CameraDirector.h"
#include "view/Weather.h"
#include "world/Map.h"

#include <irrlicht.h>

#include <string>

namespace
{
using irr::core::vector3df;
using irr::scene::CSceneNodeAnimatorFollowCamera;

// Fixture that loads a map from media/maps and then creates the View's camera, so that light1
// exists and a camera is active before addWeatherEffect.
class FollowCameraAnimatorTest : public ViewFixture
{
protected:
    void loadMap(const std::string& name)
    {
        const std::string path = "media/maps/" + name + ".map";
        ASSERT_TRUE(world->getMapScene().loadMap(std::make_unique<Map>(name.c_str(), path.c_str(), 600, 8, false)));
        view->getCameraDirector().createCamera();
    }
    irr::scene::ISceneNode* light1() const { return smgr->getSceneNodeFromName("light1"); }
    // light1's place on the map, before anything moved it.
    vector3df mapPlaceOfLight1() const
    {
        irr::scene::ISceneNode* light = light1();
        // Nothing has drawn the scene yet, so the absolute position is updated by hand before it
        // is read.
        light->updateAbsolutePosition();
        return light->getAbsolutePosition();
    }
    // The attributes are created with one reference for the caller, which drops them at the end of
    // the test.
    irr::io::IAttributes* attributes() const { return device->getFileSystem()->createEmptyAttributes(driver); }
};

TEST_F(FollowCameraAnimatorTest, SunLightKeepsItsMapPlaceRelativeToEveryCamera)
{
    loadMap("proving_ground");
    ASSERT_NE(light1(), nullptr);
    const vector3df offset = mapPlaceOfLight1();
    // A zero offset would put the light exactly at the camera, so the test could not tell whether
    // the offset was added.
    ASSERT_NE(offset, vector3df(0, 0, 0));
    view->addWeatherEffect();
    ASSERT_EQ(light1()->getAnimators().size(), 1u);

    view->getCameraDirector().placeCamera(vector3df(100, 20, -50), vector3df(0, 0, 0));
    // Calling OnAnimate directly runs the animator at once. It sets the light to the active
    // camera's position plus the offset: (100, 20, -50) + offset.
    light1()->OnAnimate(1000);
    EXPECT_EQ(light1()->getPosition(), vector3df(100, 20, -50) + offset);
    // In free camera mode the light follows in the same way.
    view->getCameraDirector().setCameraMode(kCameraFree);
    view->getCameraDirector().placeCamera(vector3df(-30, 5, 7), vector3df(0, 0, 0));
    light1()->OnAnimate(1016);
    EXPECT_EQ(light1()->getPosition(), vector3df(-30, 5, 7) + offset);

    // A new camera becomes the active one, and the light follows it without a new animator.
    view->getCameraDirector().createCamera();
    light1()->OnAnimate(1032);
    EXPECT_EQ(light1()->getPosition(), view->getCamera()->getPosition() + offset);
    // The new camera is the scene manager's active camera, which is the one the animator follows.
    EXPECT_EQ(smgr->getActiveCamera(), view->getCamera());
}

TEST_F(FollowCameraAnimatorTest, RainMapHasNoSunAndLeavesTheLightWhereItIs)
{
    // Valley is a rain map, so addWeatherEffect adds no follow animator and light1 keeps its map
    // place.
    loadMap("valley");
    ASSERT_EQ(world->getMap()->getWeather(), Map::RAIN);
    ASSERT_NE(light1(), nullptr);
    view->addWeatherEffect();
    EXPECT_TRUE(light1()->getAnimators().empty());
}

TEST_F(FollowCameraAnimatorTest, NothingMovesWithoutAnActiveCamera)
{
    irr::scene::ISceneNode* node = smgr->addEmptySceneNode();
    node->setPosition(vector3df(1, 2, 3));
    smgr->setActiveCamera(nullptr);
    CSceneNodeAnimatorFollowCamera follow(vector3df(10, 10, 10));
    // With no active camera the node keeps (1, 2, 3), and a null node is accepted without effect.
    follow.animateNode(node, 100);
    follow.animateNode(nullptr, 100);
    EXPECT_EQ(node->getPosition(), vector3df(1, 2, 3));
}

TEST_F(FollowCameraAnimatorTest, OffsetRoundTripsAsStartPositionAndReadsZeroWhenMissing)
{
    CSceneNodeAnimatorFollowCamera follow(vector3df(-350, 520, 300));
    irr::io::IAttributes* saved = attributes();
    follow.serializeAttributes(saved);
    // The offset is saved as a single vector attribute named "StartPosition".
    ASSERT_EQ(saved->getAttributeCount(), 1u);
    EXPECT_STREQ(saved->getAttributeName(0), "StartPosition");
    EXPECT_EQ(saved->getAttributeType(0), irr::io::EAT_VECTOR3D);

    CSceneNodeAnimatorFollowCamera restored(vector3df(0, 0, 0));
    restored.deserializeAttributes(saved);
    EXPECT_EQ(restored.getOffset(), vector3df(-350, 520, 300));

    irr::scene::ISceneNodeAnimator* clone = follow.createClone(nullptr, smgr);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(static_cast<CSceneNodeAnimatorFollowCamera*>(clone)->getOffset(), vector3df(-350, 520, 300));
    // The clone keeps the offset, has the unknown animator type and never reports finished.
    EXPECT_EQ(clone->getType(), irr::scene::ESNAT_UNKNOWN);
    EXPECT_FALSE(clone->hasFinished());
    clone->drop();

    irr::io::IAttributes* empty = attributes();
    // Reading attributes without StartPosition sets the offset to zero, replacing the value
    // restored above.
    restored.deserializeAttributes(empty);
    EXPECT_EQ(restored.getOffset(), vector3df(0, 0, 0));
    saved->drop();
    empty->drop();
}

} // namespace
