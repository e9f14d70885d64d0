/*
 * Tests the in-game options menu and the MenuController actions on top of OptionsFixture. The
 * fixture's helpers seed settings, read back what was written, build the view and reach the menus'
 * pages. Each test stores settings first and then calls build(), so the view and controller start
 * from those values. Edits go through the ControlsAudioPages widgets, as a player's would. The
 * checks cover what a save writes and leaves alone, and what Default keeps and how it writes
 * client.ini. They also cover the sound, resulting menu and reload count of each action, the
 * camera mode restore, and the credits layout.
 */
#include "OptionsFixture.h"

#include "ui/Line.h"
#include "ui/menus/CreditsMenu.h"
#include "ui/widgets/TextArea.h"
#include "view/CameraDirector.h"

#include <sys/stat.h>

#include <functional>

namespace
{
class InGameOptionsTest : public OptionsFixture
{
};

TEST_F(InGameOptionsTest, SaveWritesOnlyControlsAndVolumes)
{
    // Seeded before build(), so the value is present when the menu reads the settings.
    store(Setting::kAudioDevice, "1");
    build();
    // Snapshots of the device and video sections, taken before saving, to show the save leaves
    // them unchanged.
    const std::string device = sectionText("device");
    const std::string video = sectionText("video");
    view->getMenu()->showMenu(kMenuInGameOptions);
    const ControlsAudioPages& pages = inGame()->getPages();
    // Binding T to Move Left takes the key from Chat, whose box drops to 0; that 0 is stored as
    // NONE.
    bind(pages.getKeyBox(Setting::kMoveLeft), irr::KEY_KEY_T); // Chat's key
    EXPECT_EQ(pages.getKeyBox(Setting::kChat)->getKey(), 0u);
    pages.getVolumeBar(ControlsAudioPages::kMaster)->setPos(0);
    // After this, only controls and volumes may differ; the seeded audio device must still read 1.
    EXPECT_TRUE(inGame()->save());
    EXPECT_EQ(sectionText("device"), device);
    EXPECT_EQ(sectionText("video"), video);
    EXPECT_EQ(stored(Setting::kAudioDevice), "1");
    EXPECT_EQ(stored(Setting::kMoveLeft), "T");
    EXPECT_EQ(stored(Setting::kChat), "NONE");
    EXPECT_EQ(stored(Setting::kMasterVolume), "0");
}

TEST_F(InGameOptionsTest, DefaultKeepsTheLoginAndTheTankAndWritesThePrivateFile)
{
    store(Setting::kUserName, "tom");
    store(Setting::kPassword, "0123456789abcdef0123456789abcdef");
    store(Setting::kArmor, "3");
    store(Setting::kMoveForward, "I");
    store(Setting::kDecalLevel, "2");
    build();
    view->getMenu()->showMenu(kMenuInGameOptions);
    // Default resets the controls and options such as the decal level, but keeps the login and the
    // armour choice.
    menuController->restoreDefaultOptions();
    EXPECT_EQ(stored(Setting::kUserName), "tom");
    EXPECT_EQ(stored(Setting::kPassword), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(stored(Setting::kArmor), "3");
    EXPECT_EQ(stored(Setting::kMoveForward), "W");
    EXPECT_EQ(stored(Setting::kDecalLevel), "1");
    // 87 is the code the key box shows as W.
    EXPECT_EQ(inGame()->getPages().getKeyBox(Setting::kMoveForward)->getKey(), 87u) << "the menu shows the defaults";
    EXPECT_FALSE(view->isRestartRequested()) << "Default applies nothing to the running program";
    struct stat info = {};
    ASSERT_EQ(::stat(tempDir.file("client.ini").c_str(), &info), 0);
    // Only the owner may read or write the file (mode 0600).
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(InGameOptionsTest, MenuActionsPlayTheirSoundAndLeaveThePlayerInTheirMenu)
{
    struct Case
    {
        const char* name;
        std::function<void(MenuController&)> action;
        std::vector<std::string> sounds;
        irr::u32 menuAfter;
        int reloads;
    };
    const std::string accept = ISoundController::acceptSound;
    const std::string cancel = ISoundController::cancelSound;
    const std::string music = ISoundController::mainMenuMusic;
    // The columns are the sounds played in order, the menu shown afterwards, and the number of
    // reloads the frame recorded.
    const Case cases[] = {
        {"options", [](MenuController& m) { m.showOptionsMenu(); }, {accept}, kMenuOptions, 0},
        {"in-game options", [](MenuController& m) { m.showInGameOptionsMenu(); }, {accept}, kMenuInGameOptions, 0},
        {"credits", [](MenuController& m) { m.showCreditsMenu(); }, {accept}, kMenuCredits, 0},
        {"back to start", [](MenuController& m) { m.backToStartMenu(); }, {cancel}, kMenuStart, 0},
        {"default", [](MenuController& m) { m.restoreDefaultOptions(); }, {cancel}, kMenuInGame, 0},
        {"save options", [](MenuController& m) { m.saveOptions(); }, {accept, music}, kMenuStart, 1},
        {"save in-game options", [](MenuController& m) { m.saveInGameOptions(); }, {accept}, kMenuNone, 1},
        {"back to game", [](MenuController& m) { m.backToGame(); }, {}, kMenuNone, 0},
        {"disconnect without a link", [](MenuController& m) { m.disconnect(); }, {}, kMenuInGame, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // TearDown then SetUp gives each case a fresh fixture; the frame and sound records are
        // reset too before build().
        TearDown();
        SetUp();
        frame = RecordingFrame();
        sound.played.clear();
        build();
        // Every action starts from the in-game menu. For example, Default stays on kMenuInGame and
        // plays only the cancel sound.
        view->getMenu()->showMenu(kMenuInGame);
        c.action(*menuController);
        EXPECT_EQ(sound.played, c.sounds);
        EXPECT_EQ(view->getMenu()->getCurrentMenuId(), c.menuAfter);
        // Only the two save actions reload, once each.
        EXPECT_EQ(frame.reloads, c.reloads);
    }
}

TEST_F(InGameOptionsTest, BackToGameRestoresTheCameraModeOfBeforeTheMenus)
{
    build();
    view->getCameraDirector().setCameraMode(1);
    view->getCameraDirector().setCameraMode(4); // what opening the menus does
    // Mode 1 is now the remembered previous mode.
    ASSERT_EQ(view->getCameraDirector().getPreviousCameraMode(), 1);
    view->getMenu()->showMenu(kMenuInGameOptions);
    menuController->saveInGameOptions();
    // Saving in-game options closes the menus and returns to mode 1, not to the menus' mode 4.
    EXPECT_EQ(view->getCameraDirector().getCameraMode(), 1);
    EXPECT_EQ(view->getMenu()->getCurrentMenuId(), kMenuNone);
}

TEST_F(InGameOptionsTest, SaveOptionsReloadsWhatWasJustStored)
{
    build();
    view->getMenu()->showMenu(kMenuOptions);
    // Master volume is set to 0 through the bar; the single reload must already see 0, so the
    // value is stored before the reload.
    options()->getPages().getVolumeBar(ControlsAudioPages::kMaster)->setPos(0);
    menuController->saveOptions();
    EXPECT_EQ(frame.reloads, 1);
    EXPECT_EQ(frame.reloadedMasterVolume, 0);
}

TEST_F(InGameOptionsTest, CreditsShowEighteenRowsInTheirColours)
{
    build();
    CreditsMenu* credits = view->getMenu()->getCreditsMenu();
    const TextArea* area = nullptr;
    for (irr::gui::IGUIElement* child : credits->getChildren())
        if (auto* text = dynamic_cast<const TextArea*>(child); text && !area)
            area = text;
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->getLayout().getLines().size(), 18u);
    const struct
    {
        std::size_t row;
        const wchar_t* text;
        irr::u32 colour;
    } rows[] = {
        {0, L"Developers:", 0xFF0A0A0A},
        {6, L"Graphic Artist:", 0xFF0A0A0A},
        {10, L"Special thanks:", 0xFF0A0A11},
        {16, L"www.example.org", 0xFF191970},
    };
    // Each listed row holds exactly one text run in the expected colour.
    for (const auto& row : rows)
    {
        const Line& line = *area->getLayout().getLines()[row.row];
        ASSERT_EQ(line.getTexts().size(), 1u) << row.row;
        EXPECT_EQ(std::wstring(line.getTexts()[0].c_str()), row.text);
        EXPECT_EQ(line.getColors()[0], irr::video::SColor(row.colour));
    }
    // Rows 5, 9, 15 and 17 are blank separators with no text runs.
    for (std::size_t empty : {5u, 9u, 15u, 17u})
        EXPECT_TRUE(area->getLayout().getLines()[empty]->getTexts().empty()) << empty;
}
} // namespace
