/*
 * Tests the workshop's actions as the menu controller issues them. It covers Create Tank within
 * the point budget, refusal while an assembly drive runs, the selection frozen once a tank is
 * accepted, the sound each action plays, Create Tank by Return through the real input path, and
 * random tanks. Before each test the fixture shows the workshop and clears sounds.played, so that
 * list holds only what the test triggers.
 */
#include "MenuWiring.h"
#include "WorkshopFixture.h"

#include "app/InputController.h"
#include "core/ISoundController.h"
#include "scene/TankAnimator.h"
#include "ui/menus/Menu.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "world/TankWorkshop.h"

#include <IGUIButton.h>
#include <IGUIEnvironment.h>
#include <IGUIInOutFader.h>
#include <IrrlichtDevice.h>

#include <algorithm>

namespace
{
class WorkshopActionsTest : public WorkshopFixture
{
protected:
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        showWorkshop();
        sounds.played.clear();
    }
    int assembleSounds() const
    {
        // Counts over sounds.names, which SetUp does not clear, unlike sounds.played.
        return static_cast<int>(std::count(sounds.names.begin(), sounds.names.end(), "TANK_ASSEMBLE"));
    }
};

TEST_F(WorkshopActionsTest, CreateTankStartsOneAssemblyOnlyWithinTheBudget)
{
    // 17 points is over the budget of 15, so createTank does nothing and plays nothing.
    select(parts(2, 2, 2, 3, 0)); // 17 points
    menuController->createTank();
    EXPECT_FALSE(workshop().isAssembling());
    EXPECT_EQ(assembleSounds(), 0);

    select(parts(2, 2, 1, 3, 0)); // exactly 15
    // Return and the focused Create Tank button report the same release in one frame.
    menuController->createTank();
    // The second call in the same frame starts no second assembly: still one assemble sound.
    menuController->createTank();
    EXPECT_TRUE(workshop().isAssembling());
    EXPECT_EQ(assembleSounds(), 1);
    EXPECT_EQ(sounds.played.back(), ISoundController::tankAssembleSound);
    EXPECT_FALSE(workshop().isVisible());
    EXPECT_FALSE(node("WORKSHOP_PARTS")->isVisible());
    ASSERT_NE(view.getFader(), nullptr);
    // A fader that is not ready shows the fade to the drive is under way.
    EXPECT_FALSE(view.getFader()->isReady());
}

TEST_F(WorkshopActionsTest, CreateTankRefusesWhileTheDriveRuns)
{
    select(parts(0, 0, 0, 3, 0));
    irr::scene::TankAnimator& assembly = *workshop().getAssemblyAnimator();
    irr::scene::ISceneNode* elsewhere = hangar().addEmptySceneNode();
    // Two animateNode calls on an unrelated node start the drive. The selection is the one the
    // Return test sees accepted, so the refusal comes from the running drive alone.
    assembly.animateNode(elsewhere, 100);
    assembly.animateNode(elsewhere, 150);
    ASSERT_TRUE(assembly.isRunning());
    menuController->createTank();
    EXPECT_FALSE(workshop().isAssembling());
    EXPECT_EQ(assembleSounds(), 0);
}

// The drive shows the tank that was accepted, and that tank is the one sent when it ends:
// no key or button of the workshop changes it meanwhile (a 15-point tank stayed 15 points).
TEST_F(WorkshopActionsTest, SelectionIsFixedOnceCreateTankIsAccepted)
{
    select(parts(2, 2, 1, 3, 0)); // exactly 15
    menuController->createTank();
    ASSERT_TRUE(workshop().isAssembling());
    // Captured after acceptance, to compare against after every later action.
    const auto accepted = workshop().getSelectedParts().inMessageOrder();
    const irr::u32 category = workshop().getCurrentCategory();
    // Every menu action, each called twice below, must leave the selection, category and points
    // unchanged and play no sound.
    void (MenuController::*const actions[])() = {&MenuController::nextPart, &MenuController::previousPart,
                                                 &MenuController::nextCategory, &MenuController::previousCategory,
                                                 &MenuController::randomTank};
    sounds.played.clear();
    for (auto action : actions)
    {
        (menuController->*action)();
        (menuController->*action)();
    }
    // Element 6 of the message order is the camouflage; adding 1 modulo 9 picks a different value
    // within 0 to 8.
    menuController->selectCamouflage(static_cast<irr::s32>((accepted[6] + 1) % 9));
    EXPECT_EQ(workshop().getSelectedParts().inMessageOrder(), accepted);
    EXPECT_EQ(workshop().getCurrentCategory(), category);
    EXPECT_EQ(workshop().getPointsUsed(), 15u);
    EXPECT_TRUE(sounds.played.empty());

    // Shown again (the tank was destroyed), the workshop browses as before.
    showWorkshop();
    menuController->nextPart();
    // Once shown again, nextPart changes the selection, so the freeze ends with the reshow.
    EXPECT_NE(workshop().getSelectedParts().inMessageOrder(), accepted);
}

TEST_F(WorkshopActionsTest, EachActionPlaysItsSoundAndTheCurrentCamouflageNone)
{
    struct Case
    {
        void (MenuController::*action)();
        const char* sound;
    } cases[] = {
        {&MenuController::nextPart, ISoundController::changePartSound},
        {&MenuController::previousPart, ISoundController::changePartSound},
        {&MenuController::nextCategory, ISoundController::upDownLevelSound},
        {&MenuController::previousCategory, ISoundController::upDownLevelSound},
        {&MenuController::randomTank, ISoundController::changePartSound},
    };
    for (const Case& c : cases)
    {
        sounds.played.clear();
        (menuController->*c.action)();
        // Each action plays exactly one sound, and the right one.
        EXPECT_EQ(sounds.played, std::vector<std::string>{c.sound});
    }
    sounds.played.clear();
    const irr::u32 current = workshop().getSelectedParts().camouflage;
    // Choosing the camouflage already on plays nothing; a different one plays its sound and is
    // stored.
    menuController->selectCamouflage(static_cast<irr::s32>(current));
    EXPECT_TRUE(sounds.played.empty());
    menuController->selectCamouflage(static_cast<irr::s32>((current + 1) % 9));
    EXPECT_EQ(sounds.played, std::vector<std::string>{ISoundController::changeCamouflageSound});
    EXPECT_EQ(workshop().getSelectedParts().camouflage, (current + 1) % 9);
}

// Return goes the program's way: the device's receiver, then the GUI, whose focus is on
// Create Tank. Going down it presses the engine's button; going up it creates the tank,
// which hides the workshop before the GUI hands the release to the button, now disabled.
// The next visit shows the button up.
TEST_F(WorkshopActionsTest, CreateTankByReturnLeavesTheButtonUpForTheNextVisit)
{
    InputController input;
    wireInput(input, *world, view, *controller, *menuController);
    menuController->setSoundController(&sounds);
    // input is a local, so the guard removes it from the device however the test ends.
    struct ReceiverGuard
    {
        irr::IrrlichtDevice* device;
        ~ReceiverGuard() { device->setEventReceiver(nullptr); }
    } receiver{device};
    device->setEventReceiver(&input);

    select(parts(0, 0, 0, 3, 0));
    irr::gui::IGUIButton* create = workshop().getCreateTankButton();
    // Return reaches Create Tank only because the GUI focus is on it.
    ASSERT_EQ(device->getGUIEnvironment()->getFocus(), create);
    // Key down first, then key up, the order a real press arrives in.
    for (const bool down : {true, false})
    {
        irr::SEvent event{};
        event.EventType = irr::EET_KEY_INPUT_EVENT;
        event.KeyInput.Key = irr::KEY_RETURN;
        event.KeyInput.Char = L'\r';
        event.KeyInput.PressedDown = down;
        device->postEventFromUser(event);
        if (down)
            EXPECT_TRUE(create->isPressed()) << "Return down presses the focused button";
    }
    ASSERT_TRUE(workshop().isAssembling());
    EXPECT_EQ(assembleSounds(), 1);

    view.getMenu()->showMenu(kMenuInGame);
    showWorkshop();
    // After a trip through the in-game menu, the button must not still look pressed.
    EXPECT_FALSE(create->isPressed());
}

TEST_F(WorkshopActionsTest, RandomTankKeepsTheGunWithItsTurretAndWithinTheBudget)
{
    for (int draw = 0; draw < 20; ++draw)
    {
        menuController->randomTank();
        const TankPartIndices& chosen = workshop().getSelectedParts();
        // Each of 20 random draws pairs the gun index with the turret index, stays within the
        // budget and leaves Create Tank visible.
        EXPECT_EQ(chosen.primaryWeapon, chosen.turret);
        EXPECT_LE(workshop().getPointsUsed(), TankWorkshop::kPointBudget);
        EXPECT_TRUE(workshop().getCreateTankButton()->isVisible());
    }
}
} // namespace
