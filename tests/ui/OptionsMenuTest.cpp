/*
 * Tests the options menu from the stored file through the controls and back to the file, plus the
 * video-mode offer on its own. Many tests loop over cases and call TearDown then SetUp for each
 * case, so every case starts from a fresh file and freshly built menus. Within a case, store()
 * writes values before build(), showMenu(kMenuOptions) loads the file into the controls, and
 * save() writes the controls back. The checks cover out-of-range values, key conflicts, volume
 * links, presets, restart requests and the window-size limit.
 */
#include "OptionsFixture.h"

#include "support/LogCapture.h"

#include "ui/Line.h"
#include "ui/menus/ControlsAudioPages.h"
#include "ui/widgets/CGUIFixedTabControl.h"
#include "ui/widgets/Notification.h"

#include <functional>

namespace
{
using Pages = ControlsAudioPages;

class OptionsMenuTest : public OptionsFixture
{
};

TEST_F(OptionsMenuTest, BuildsThreeEqualTabsWithTheirControls)
{
    build();
    irr::gui::CGUIFixedTabControl* tabs = options()->getTabControl();
    ASSERT_EQ(tabs->getTabCount(), 3);
    EXPECT_EQ(std::wstring(tabs->getTab(0)->getText()), L"CONTROLS");
    EXPECT_EQ(std::wstring(tabs->getTab(2)->getText()), L"VIDEO");
    // These layout sizes are fixed values that the menu is expected to give its tab control.
    EXPECT_EQ(tabs->getTabExtraWidth(), 219);
    EXPECT_EQ(tabs->getTabHeight(), 40);
    EXPECT_EQ(tabs->getRelativePosition().getSize(), irr::core::dimension2di(660, 440));
    EXPECT_EQ(video().resolutionList->getItemCount(), 3u);
    // The items are numbered from 1 and written as width x height x depth, so index 2 is "3)
    // 1280x1024x32".
    EXPECT_EQ(std::wstring(video().resolutionList->getItem(2)), L"3) 1280x1024x32");
    EXPECT_FALSE(options()->getQuitButton()->isVisible());
    EXPECT_EQ(options()->getQuitButton()->getID(), kGuiQuit);
}

// Stored file -> controls -> saved file, through show and Save.
TEST_F(OptionsMenuTest, StoredValuesAreShownCheckedAndSavedBack)
{
    // before runs on the stored file before build, shown runs after the menu is shown, and saved
    // lists what the file must hold after Save. noAudioDevices builds the view with no device
    // names.
    struct Case
    {
        const char* name;
        std::function<void(OptionsMenuTest&)> before; // on the stored file
        std::function<void(OptionsMenuTest&)> shown; // on the controls after show
        std::vector<std::pair<Setting, std::string>> saved;
        bool noAudioDevices;
    };
    const Case cases[] = {
        {"volume 150 and -1",
         [](OptionsMenuTest& t) {
             t.store(Setting::kMasterVolume, "150");
             t.store(Setting::kMusicVolume, "-1");
             t.store(Setting::kSoundVolume, "30");
         },
         [](OptionsMenuTest& t) {
             const Pages& pages = t.options()->getPages();
             // A stored 150 shows the bar at its top of 100 with the box cleared, and -1 clears
             // its box too. Both are written back as 100 as soon as the menu is shown, while 30
             // stays as it is.
             EXPECT_EQ(pages.getVolumeBar(Pages::kMaster)->getPos(), 100);
             EXPECT_FALSE(pages.getVolumeBox(Pages::kMaster)->isChecked());
             EXPECT_FALSE(pages.getVolumeBox(Pages::kMusic)->isChecked());
             EXPECT_EQ(pages.getVolumeBar(Pages::kSound)->getPos(), 30);
             EXPECT_TRUE(pages.getVolumeBox(Pages::kSound)->isChecked());
             // The repair save has run already: the file holds the bars' positions.
             EXPECT_EQ(t.stored(Setting::kMasterVolume), "100");
             EXPECT_EQ(t.stored(Setting::kMusicVolume), "100");
         },
         {{Setting::kMasterVolume, "100"}, {Setting::kMusicVolume, "100"}, {Setting::kSoundVolume, "30"}},
         false},
        {"audio device 7 of 2",
         [](OptionsMenuTest& t) { t.store(Setting::kAudioDevice, "7"); },
         [](OptionsMenuTest& t) {
             // An index beyond the two devices selects the first entry. The file keeps 7 until
             // Save writes 0.
             EXPECT_EQ(t.options()->getAudioDeviceList()->getSelected(), 0);
             EXPECT_EQ(t.stored(Setting::kAudioDevice), "7") << "stored back only by Save";
         },
         {{Setting::kAudioDevice, "0"}},
         false},
        {"no audio devices",
         [](OptionsMenuTest&) {},
         [](OptionsMenuTest& t) { EXPECT_EQ(t.options()->getAudioDeviceList()->getItemCount(), 0u); },
         {{Setting::kAudioDevice, "-1"}},
         true},
        {"unknown key name",
         [](OptionsMenuTest& t) { t.store(Setting::kMoveForward, "NO_SUCH_KEY"); },
         [](OptionsMenuTest& t) {
             const irr::gui::CGUIEditKey* box = t.options()->getPages().getKeyBox(Setting::kMoveForward);
             // A name the key list does not know reads as key 0 and is shown and saved as NONE.
             EXPECT_EQ(box->getKey(), 0u);
             EXPECT_EQ(std::wstring(box->getText()), L"NONE");
         },
         {{Setting::kMoveForward, "NONE"}},
         false},
        {"Chat takes Team Chat's Y",
         [](OptionsMenuTest&) {},
         [](OptionsMenuTest& t) {
             // Binding Y to Chat clears Team Chat's binding, as the case name says.
             t.bind(t.options()->getPages().getKeyBox(Setting::kChat), irr::KEY_KEY_Y);
             EXPECT_EQ(std::wstring(t.options()->getPages().getKeyBox(Setting::kTeamChat)->getText()), L"NONE");
         },
         {{Setting::kChat, "Y"}, {Setting::kTeamChat, "NONE"}},
         false},
        {"Brake shares Move Forward's W",
         [](OptionsMenuTest&) {},
         [](OptionsMenuTest& t) { t.bind(t.options()->getPages().getKeyBox(Setting::kBrake), irr::KEY_KEY_W); },
         {{Setting::kBrake, "W"}, {Setting::kMoveForward, "W"}},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // audioDevices is cleared before SetUp hands it to the view, then refilled so the next
        // case gets the two names again.
        TearDown();
        if (c.noAudioDevices)
            audioDevices.clear();
        SetUp();
        audioDevices = {L"First device", L"Second device"};
        c.before(*this);
        build();
        // Showing the menu is what loads the stored values into the controls.
        view->getMenu()->showMenu(kMenuOptions);
        c.shown(*this);
        options()->save();
        for (const auto& [setting, text] : c.saved)
            EXPECT_EQ(stored(setting), text) << settingDefinition(setting).name;
    }
}

TEST_F(OptionsMenuTest, VolumeBoxesAndBarsFollowEachOther)
{
    build();
    view->getMenu()->showMenu(kMenuOptions);
    const Pages& pages = options()->getPages();
    irr::gui::IGUIScrollBar* master = pages.getVolumeBar(Pages::kMaster);
    pages.getVolumeBox(Pages::kMaster)->setChecked(false);
    // Unchecking Master sets all three bars to 0 and also unchecks Music.
    changed(options(), pages.getVolumeBox(Pages::kMaster), irr::gui::EGET_CHECKBOX_CHANGED);
    for (int i = 0; i < Pages::kVolumeCount; ++i)
        EXPECT_EQ(pages.getVolumeBar(static_cast<Pages::Volume>(i))->getPos(), 0) << i;
    EXPECT_FALSE(pages.getVolumeBox(Pages::kMusic)->isChecked());

    master->setPos(40); // the Music and Sound bars stay at 0, their boxes are checked all the same
    changed(options(), master, irr::gui::EGET_SCROLL_BAR_CHANGED);
    for (int i = 0; i < Pages::kVolumeCount; ++i)
        EXPECT_TRUE(pages.getVolumeBox(static_cast<Pages::Volume>(i))->isChecked()) << i;
    EXPECT_EQ(pages.getVolumeBar(Pages::kMusic)->getPos(), 0);

    pages.getVolumeBox(Pages::kSound)->setChecked(true);
    // Checking a box whose bar is at 0 moves that bar to 100.
    changed(options(), pages.getVolumeBox(Pages::kSound), irr::gui::EGET_CHECKBOX_CHANGED);
    EXPECT_EQ(pages.getVolumeBar(Pages::kSound)->getPos(), 100);
}

TEST_F(OptionsMenuTest, PresetsAreAppliedAndRecognisedOnTheNextShow)
{
    const struct
    {
        OptionsMenu::Preset chosen;
        OptionsMenu::Preset recognised;
        const char* stencil;
        const char* antialias;
        const char* tree;
        const char* vegetation;
    } cases[] = {
        {OptionsMenu::kVeryLow, OptionsMenu::kVeryLow, "false", "0", "0", "0"},
        {OptionsMenu::kMedium, OptionsMenu::kMedium, "false", "0", "100", "2"},
        // "High" turns the shadows on, which its recognition does not allow.
        {OptionsMenu::kHigh, OptionsMenu::kCustom, "true", "0", "200", "3"},
        {OptionsMenu::kVeryHigh, OptionsMenu::kVeryHigh, "true", "4", "200", "3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        TearDown();
        SetUp();
        build();
        view->getMenu()->showMenu(kMenuOptions);
        // The preset's enum value is used as its index in the list.
        choose(video().settingsList, c.chosen);
        EXPECT_FALSE(video().decalBar->isVisible());
        options()->save();
        EXPECT_EQ(stored(Setting::kStencil), c.stencil);
        EXPECT_EQ(stored(Setting::kAntialias), c.antialias);
        EXPECT_EQ(stored(Setting::kTreeDetailDistance), c.tree);
        EXPECT_EQ(stored(Setting::kVegetationLod), c.vegetation);
        // Leaving the menu and showing it again reloads the controls from the file, so the
        // selection comes from recognising the stored values.
        view->getMenu()->showMenu(kMenuStart);
        view->getMenu()->showMenu(kMenuOptions);
        EXPECT_EQ(video().settingsList->getSelected(), c.recognised);
        const bool custom = c.recognised == OptionsMenu::kCustom;
        // Only Custom shows the decal bar and the tank-shadow box.
        EXPECT_EQ(video().decalBar->isVisible(), custom);
        EXPECT_EQ(video().tankShadows->isVisible(), custom);
        EXPECT_FALSE(video().waterReflection->isVisible()) << "never shown for editing";
    }
}

// The settings' default tree distance is the one the list's first choice ("Low") gives, and
// the bar shows it from a fresh file: trees near the camera are whole before any save.
TEST_F(OptionsMenuTest, TheDefaultTreeDistanceIsTheFirstPresetsOne)
{
    build();
    view->getMenu()->showMenu(kMenuOptions);
    // The default's text is compared with the bar position written as a decimal number.
    const std::string byDefault = settingDefinition(Setting::kTreeDetailDistance).text;
    EXPECT_EQ(std::to_string(video().treeBar->getPos()), byDefault);
    choose(video().settingsList, OptionsMenu::kLow);
    options()->save();
    EXPECT_EQ(stored(Setting::kTreeDetailDistance), byDefault);
}

TEST_F(OptionsMenuTest, OnlyDeviceValuesRequestARestart)
{
    struct Case
    {
        const char* name;
        std::function<void(OptionsMenuTest&)> change;
        bool restart;
    };
    // tick and slide turn a pointer to one VideoControls member into a case action, so each case
    // names a single control; tick flips the box's current state.
    auto tick = [](irr::gui::IGUICheckBox* OptionsMenu::VideoControls::*box) {
        return [box](OptionsMenuTest& t) { (t.video().*box)->setChecked(!(t.video().*box)->isChecked()); };
    };
    auto slide = [](irr::gui::IGUIScrollBar* OptionsMenu::VideoControls::*bar, irr::s32 pos) {
        return [bar, pos](OptionsMenuTest& t) { (t.video().*bar)->setPos(pos); };
    };
    const Case cases[] = {
        {"nothing", [](OptionsMenuTest&) {}, false},
        {"water reflection", tick(&OptionsMenu::VideoControls::waterReflection), false},
        {"post process", tick(&OptionsMenu::VideoControls::postProcess), false},
        {"anisotropic", tick(&OptionsMenu::VideoControls::anisotropic), false},
        {"decals", slide(&OptionsMenu::VideoControls::decalBar, 2), false},
        {"particles", slide(&OptionsMenu::VideoControls::particleBar, 2), false},
        {"tree distance", slide(&OptionsMenu::VideoControls::treeBar, 120), false},
        {"vegetation", slide(&OptionsMenu::VideoControls::vegetationBar, 3), false},
        {"full screen", tick(&OptionsMenu::VideoControls::fullScreen), true},
        {"tank shadows", tick(&OptionsMenu::VideoControls::tankShadows), true},
        {"v sync", tick(&OptionsMenu::VideoControls::vSync), true},
        {"anti-aliasing", slide(&OptionsMenu::VideoControls::antialiasBar, 1), true},
        {"resolution", [](OptionsMenuTest& t) { t.video().resolutionList->setSelected(0); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        build();
        // A fresh file says Direct3D, which runs as OpenGL: storing OpenGL changes nothing.
        ASSERT_EQ(stored(Setting::kDriver), "EDT_DIRECT3D9");
        view->getMenu()->showMenu(kMenuOptions);
        // A restart is requested only by a save that changes one of the restart values.
        EXPECT_FALSE(view->isRestartRequested()) << "opening the menu never restarts";
        c.change(*this);
        // Every case here is accepted by save.
        EXPECT_TRUE(options()->save());
        EXPECT_EQ(view->isRestartRequested(), c.restart);
        // Save always writes EDT_OPENGL, whatever else changes.
        EXPECT_EQ(stored(Setting::kDriver), "EDT_OPENGL");
    }
}

TEST_F(OptionsMenuTest, StoredAntialiasOneShowsOffAndIsRepairedByTheNextSave)
{
    store(Setting::kAntialias, "1");
    build();
    view->getMenu()->showMenu(kMenuOptions);
    // A stored 1 is shown as the bar at 0 with the text "Off".
    EXPECT_EQ(video().antialiasBar->getPos(), 0);
    EXPECT_EQ(std::wstring(video().antialiasValue->getText()), L"Off");
    EXPECT_FALSE(view->isRestartRequested());
    options()->save();
    EXPECT_EQ(stored(Setting::kAntialias), "0");
    // Save writes 0, which differs from the stored 1, so a restart is requested.
    EXPECT_TRUE(view->isRestartRequested());
}

TEST_F(OptionsMenuTest, AWindowLargerThanTheDesktopIsRefusedWithTwoRedLines)
{
    build();
    view->getMenu()->showMenu(kMenuOptions);
    video().fullScreen->setChecked(false);
    // The window limit is checked only when full screen is off.
    video().resolutionList->setSelected(2); // 1280 x 1024 on a 1024 x 768 desktop
    video().decalBar->setPos(2);
    // Save refuses the mode, keeps the stored 1024x768 and writes the other values.
    EXPECT_FALSE(options()->save());
    EXPECT_EQ(stored(Setting::kResolutionWidth), "1024");
    EXPECT_EQ(stored(Setting::kResolutionHeight), "768");
    EXPECT_EQ(stored(Setting::kFullscreen), "false") << "the other values are stored";
    EXPECT_EQ(stored(Setting::kDecalLevel), "2");
    EXPECT_FALSE(view->isRestartRequested());
    Notification* box = options()->getMessageBox();
    EXPECT_TRUE(box->isVisible());
    ASSERT_EQ(box->getLayout().getLines().size(), 2u);
    EXPECT_EQ(std::wstring(box->getLayout().getLines()[0]->getTexts()[0].c_str()),
              L"You cannot select this video mode if you dont select fullscreen");
    EXPECT_EQ(std::wstring(box->getLayout().getLines()[1]->getTexts()[0].c_str()),
              L"Max resolution when NOT in fullscreen: 1024X768");
    EXPECT_EQ(box->getLayout().getLines()[1]->getColors()[0], irr::video::SColor(0xFFFF0000));
    EXPECT_EQ(box->getDisplayTime(), 10u);

    // Save keeps the player in the options, where the lines say why.
    menuController->saveOptions();
    EXPECT_EQ(view->getMenu()->getCurrentMenuId(), kMenuOptions);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(OptionsMenuTest, ChoosingTheLargestModeChecksFullScreenAndASmallerOneKeepsIt)
{
    // 1280x1024 is larger than the 1024x768 desktop.
    build();
    view->getMenu()->showMenu(kMenuOptions);
    video().fullScreen->setChecked(false);
    choose(video().resolutionList, 2);
    // Choosing the too-large mode checks full screen by itself, and a later smaller choice leaves
    // it checked.
    EXPECT_TRUE(video().fullScreen->isChecked());
    choose(video().resolutionList, 0);
    EXPECT_TRUE(video().fullScreen->isChecked());
}

TEST_F(OptionsMenuTest, WithoutAnyModeTheStoredResolutionStaysAndNothingRestarts)
{
    engineModes.clear();
    desktop = DesktopMode{640, 480, 24}; // too small for every offered size
    // The desktop has to be changed before build, where the video modes are read.
    setDesktopModeOverride(&desktop);
    build();
    LogCapture log;
    view->getMenu()->showMenu(kMenuOptions);
    EXPECT_EQ(video().resolutionList->getItemCount(), 0u);
    // With an empty list, save keeps the stored size and depth, counts no change and logs no
    // unknown resolution.
    EXPECT_TRUE(options()->save());
    EXPECT_FALSE(view->isRestartRequested());
    EXPECT_EQ(stored(Setting::kResolutionWidth), "1024");
    EXPECT_EQ(stored(Setting::kBits), "32");
    EXPECT_FALSE(log.contains("Unknown Resolution"));
}

TEST(VideoModeListTest, EngineModesOrAFallbackThatFitsTheDesktop)
{
    // All three cases use this 1366x768x24 desktop.
    const DesktopMode desktop{1366, 768, 24};
    const struct
    {
        const char* name;
        std::vector<VideoModeRecord> engine;
        VideoModeRecord stored;
        std::vector<VideoModeRecord> offered;
    } cases[] = {
        {"engine modes filtered, order kept",
         {{32, 1024, 768}, {8, 1280, 1024}, {32, 640, 480}, {16, 800, 600}},
         {},
         {{32, 1024, 768}, {16, 800, 600}}},
        {"fallback with the stored size",
         {},
         {24, 1000, 700},
         {{24, 800, 600}, {24, 1000, 700}, {24, 1024, 768}, {24, 1280, 720}, {24, 1366, 768}}},
        {"fallback without a stored size too large or small",
         {{8, 1024, 768}},
         {24, 1920, 1080},
         {{24, 800, 600}, {24, 1024, 768}, {24, 1280, 720}, {24, 1366, 768}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offeredVideoModes(c.engine, desktop, c.stored), c.offered);
    }
}
} // namespace
