// What View::init leaves, what its settings come from, and what cleanup releases.
#include "ViewFixture.h"

#include "support/LogCapture.h"

#include "core/DefaultSettings.h"
#include "core/IrrIni.h"
#include "ui/hud/HUD.h"
#include "ui/menus/Menu.h"
#include "view/CameraDirector.h"
#include "view/MatchEffects.h"
#include "view/ScreenTint.h"

#include <irrlicht.h>

#include <algorithm>

namespace
{
// The fixture is used unchanged and exists only to give these tests their own name.
class ViewLifecycleTest : public ViewFixture
{
};

TEST_F(ViewLifecycleTest, InitLeavesTheStartMenuOverModeFourAndTheTintAboveTheFader)
{
    EXPECT_EQ(view->getCameraDirector().getCameraMode(), kCameraNone);
    ASSERT_NE(view->getMenu(), nullptr);
    EXPECT_EQ(view->getMenu()->getCurrentMenuId(), kMenuStart);
    // Draw order is child order: fader, tint, HUD, menus.
    std::vector<irr::gui::IGUIElement*> order;
    for (irr::gui::IGUIElement* child : device->getGUIEnvironment()->getRootGUIElement()->getChildren())
        order.push_back(child);
    // position is the element's index among the root's children. An element that is not found gets
    // the list's size, so it counts as drawn after all the others.
    auto position = [&order](irr::gui::IGUIElement* element) {
        return std::find(order.begin(), order.end(), element) - order.begin();
    };
    EXPECT_LT(position(view->getFader()), position(view->getScreenTint()));
    EXPECT_LT(position(view->getScreenTint()), position(static_cast<irr::gui::IGUIElement*>(view->getHud())));
    EXPECT_LT(position(static_cast<irr::gui::IGUIElement*>(view->getHud())),
              position(static_cast<irr::gui::IGUIElement*>(view->getMenu())));
    // The UserInterface's camera, effects and scenery are the director, the match effects and the
    // View itself, compared through the interface pointers.
    EXPECT_EQ(&view->getUserInterface().camera(), static_cast<ICameraDirector*>(&view->getCameraDirector()));
    EXPECT_EQ(&view->getUserInterface().effects(), static_cast<IMatchEffects*>(&view->getMatchEffects()));
    EXPECT_EQ(&view->getUserInterface().scenery(), static_cast<IMatchScenery*>(view.get()));
}

TEST_F(ViewLifecycleTest, VideoSettingsComeFromTheOpenDocumentOrTheFile)
{
    struct SettingsCase
    {
        const char* decals;
        const char* particles;
        const char* stencil;
        const char* postProcess;
        irr::u32 decalLevel;
        irr::u32 particleLevel;
        bool stencilOn;
        irr::s32 postProcessValue;
    };
    // Each row gives the texts written into the document and the values expected back. Per the
    // rows, "TRUE" and "True" leave stencil off and post-processing at 0, and empty texts give
    // zeros and false.
    const SettingsCase cases[] = {
        {"2", "3", "true", "true", 2, 3, true, 2},
        {"0", "1", "false", "false", 0, 1, false, 0},
        // Only the exact text "true" switches a flag on.
        {"1", "1", "TRUE", "True", 1, 1, false, 0},
        {"", "", "", "", 0, 0, false, 0},
    };
    for (const SettingsCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.decals) + "/" + c.stencil + "/" + c.postProcess);
        // A fresh defaults document is made for each case, so no value from an earlier case
        // carries over.
        EngineRef<irr::io::IrrIni> settings = createDefaultSettingsDocument(DesktopMode{1280, 720, 24});
        settings->setValue("video", "decal_level", c.decals);
        settings->setValue("video", "particle_effects_level", c.particles);
        settings->setValue("device", "stencil", c.stencil);
        settings->setValue("video", "postprocess_effects", c.postProcess);
        view->loadVideoSettings(settings.get());
        EXPECT_EQ(view->getVideoDetail().decalLevel, c.decalLevel);
        EXPECT_EQ(view->getMatchEffects().getParticleEffectsLevel(), c.particleLevel);
        EXPECT_EQ(view->getVideoDetail().stencil, c.stencilOn);
        EXPECT_EQ(view->getVideoDetail().postProcess, c.postProcessValue);
    }
    // Without a document the settings file is read (here: the defaults it was made from).
    view->loadVideoSettings();
    // These are the values from the defaults file written in SetUp: decal level 1, particle level
    // 1, stencil off and post-processing 2.
    EXPECT_EQ(view->getVideoDetail().decalLevel, 1u);
    EXPECT_EQ(view->getMatchEffects().getParticleEffectsLevel(), 1u);
    EXPECT_FALSE(view->getVideoDetail().stencil);
    EXPECT_EQ(view->getVideoDetail().postProcess, 2);
}

TEST_F(ViewLifecycleTest, CleanupReleasesTheViewsPartsInOrderAndDetachesThem)
{
    // Third-person mode leaves exactly one animator on the camera, which is checked after cleanup.
    view->getCameraDirector().setCameraMode(kCameraThirdPerson);
    irr::scene::ICameraSceneNode* camera = view->getCamera();
    // The test's own reference keeps the camera alive after the View drops its reference, and
    // heldBefore includes it.
    camera->grab();
    const irr::s32 heldBefore = camera->getReferenceCount();
    LogCapture log;
    view->cleanup();
    EXPECT_EQ(view->getMenu(), nullptr);
    EXPECT_EQ(view->getHud(), nullptr);
    EXPECT_EQ(view->getCamera(), nullptr);
    EXPECT_EQ(view->getCameraDirector().getFreeCameraAnimator(), nullptr);
    EXPECT_EQ(view->getCameraDirector().getThirdPersonAnimator(), nullptr);
    EXPECT_EQ(view->getMatchEffects().getParticleManager(), nullptr);
    EXPECT_EQ(&view->getUserInterface().menu(), &UserInterface::none().menu());
    EXPECT_EQ(&view->getUserInterface().hud(), &UserInterface::none().hud());
    // The View's reference is gone; the scene keeps the camera with its animator.
    EXPECT_EQ(camera->getReferenceCount(), heldBefore - 1);
    EXPECT_EQ(camera->getAnimators().getSize(), 1u);
    camera->drop();

    const std::string text = log.text();
    const char* const steps[] = {"View::cleanup()",       "Menu cleanup..",      "Menu cleanup DONE",
                                 "HUD cleanup..",         "HUD cleanup DONE",    "Managers cleanup..",
                                 "Managers cleanup DONE", "View::cleanup() DONE"};
    // Each step is searched from one past the previous match, so the steps must appear in the log
    // in this order.
    size_t at = 0;
    for (const char* step : steps)
    {
        const size_t found = text.find(step, at);
        ASSERT_NE(found, std::string::npos) << step;
        at = found + 1;
    }
    view->cleanup(); // a second cleanup finds nothing left
}

TEST_F(ViewLifecycleTest, NewCameraReplacesTheOldOneAndItsAnimators)
{
    view->getCameraDirector().setCameraMode(kCameraFirstPerson);
    irr::scene::ISceneNodeAnimator* oldFree = view->getCameraDirector().getFreeCameraAnimator();
    // The grab keeps the old animator alive through the scene clear, so its reference count can be
    // read afterwards.
    oldFree->grab();
    smgr->clear(); // as a lost link or a new map does
    // After the clear, createCamera builds a new camera with new animators and makes it the
    // scene's active camera.
    view->getCameraDirector().createCamera();
    EXPECT_NE(view->getCamera(), nullptr);
    EXPECT_NE(view->getCameraDirector().getFreeCameraAnimator(), oldFree);
    EXPECT_EQ(oldFree->getReferenceCount(), 1); // ours only: the old camera is gone
    oldFree->drop();
    EXPECT_EQ(smgr->getActiveCamera(), view->getCamera());
}

} // namespace
