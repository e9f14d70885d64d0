/*
 * Builds the program's options menus over a null device and a settings file in a temporary folder,
 * so tests can drive them the way a player would. RecordingMenuSound and RecordingFrame collect
 * the sounds, music, settings reloads and quit requests that the menus send out. SetUp removes
 * client.ini, points Config at it with defaults for a 1024x768x32 desktop, and creates the world
 * and view. build() must come after any store() that the menus should read, because it runs
 * View::init and wires a MenuController to the recorders. The remaining helpers read and write
 * single settings through Config's open/close pair, read the raw file or one of its sections, and
 * send controls the engine events a player would cause.
 */
#pragma once

#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"

#include "core/Config.h"
#include "core/DefaultSettings.h"
#include "core/DesktopMode.h"
#include "core/ISoundController.h"
#include "core/SettingsSchema.h"
#include "network/IFrameController.h"
#include "ui/menus/InGameOptionsMenu.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuController.h"
#include "ui/menus/OptionsMenu.h"
#include "ui/menus/VideoModeList.h"
#include "ui/widgets/CGUIEditKey.h"
#include "view/View.h"
#include "world/World.h"

#include <irrlicht.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Menu sounds and music asked for, in order.
class RecordingMenuSound : public ISoundController
{
public:
    // Returns no node, so nothing is placed in the scene.
    irr::scene::SoundSceneNode* createSoundSceneNode(const char*, irr::scene::ISceneNode*, bool, bool, irr::f32,
                                                     irr::f32) override
    {
        return nullptr;
    }
    void playSound(const char* file, const irr::core::vector3df&, irr::f32, irr::f32) override
    {
        // Only the file name is kept; the other arguments are dropped.
        played.push_back(file);
    }
    void playSound2d(const char* file) override { played.push_back(file); }
    void playMusic(const char* file) override { played.push_back(file); }
    void stopMusic() override {}
    void setSoundVolume(irr::s32) override {}
    irr::f32 getSoundVolume() const override { return 1.f; }
    void releaseSounds() override {}
    void createAmbientSounds() override {}
    // File names in call order, duplicates kept, for sounds, 2D sounds and music alike.
    std::vector<std::string> played;
};

// The frame controller as the menu actions see it: it records the settings reloads.
class RecordingFrame : public IFrameController
{
public:
    NetworkController* getNetworkController() const override { return nullptr; }
    void reloadSettings(irr::io::IrrIni* settings) override
    {
        ++reloads;
        // Keeps the master volume that the reload was given, or -1 when the settings pointer is
        // null, so a test can tell which stored value the reload saw.
        reloadedMasterVolume = settings ? getValueAsInt(*settings, Setting::kMasterVolume) : -1;
    }
    void quit() override { quitAsked = true; }
    int reloads = 0;
    irr::s32 reloadedMasterVolume = -1;
    bool quitAsked = false;
};

// The menus as the program builds them (View::init on a null device) over a settings file
// in a temporary folder, with the engine's video modes and the desktop given by the test.
class OptionsFixture : public NullDeviceFixture
{
public:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        // Both overrides read fixture fields at call time (desktop by address, engineModes through
        // the lambda), so a test can change them after SetUp and before build.
        setDesktopModeOverride(&desktop);
        setEngineVideoModesOverride([this] { return engineModes; });
        // The removal has to happen before Config takes the name, or Config could read the
        // previous case's values.
        std::remove(tempDir.file("client.ini").c_str()); // each case starts from a fresh file
        Config::setFileName(tempDir.file("client.ini").c_str());
        // The defaults are made from a fixed 1024x768x32 desktop, not from the desktop field, so a
        // test that changes desktop does not change the defaults.
        Config::getInstance()->setDefaults(createDefaultSettingsDocument(DesktopMode{1024, 768, 32}));
        world = std::make_unique<World>(device);
        view = std::make_unique<View>();
        // The names are handed over in SetUp, which is why a test clears audioDevices before
        // calling SetUp to get an empty device list.
        view->setAudioDeviceNames(audioDevices);
        view->setWorld(world.get());
    }
    void TearDown() override
    {
        // Teardown runs in reverse of creation: controller, then view, then world, then Config,
        // and the overrides last.
        menuController.reset();
        if (view)
            view->cleanup();
        view.reset();
        world.reset();
        // Destroying the instance lets the next SetUp set a new file name and new defaults.
        Config::destroyInstance();
        setEngineVideoModesOverride(nullptr);
        setDesktopModeOverride(nullptr);
        NullDeviceFixture::TearDown();
    }
    // Builds the menus: the video modes and the stored file are read now.
    void build()
    {
        view->init(DeviceLease{device});
        menuController = std::make_unique<MenuController>(&frame);
        menuController->setView(view.get());
        menuController->setWorld(world.get());
        menuController->setSoundController(&sound);
    }

    void store(Setting setting, const char* value)
    {
        // The value is saved and closed before returning, so it is on disk when build or a show
        // reads the file.
        irr::io::IrrIni* settings = Config::getInstance()->open();
        setValue(*settings, setting, value);
        settings->save();
        Config::getInstance()->close();
    }
    std::string stored(Setting setting)
    {
        const irr::c8* value = getValue(*Config::getInstance()->open(), setting);
        // A setting absent from the file comes back as "<missing>" instead of a null pointer.
        std::string text = value ? value : "<missing>";
        Config::getInstance()->close();
        return text;
    }
    std::string fileText() const { return readWholeFile(tempDir.file("client.ini")); }
    // The lines of one section of the file, its header included.
    std::string sectionText(const std::string& name) const
    {
        const std::string text = fileText();
        const std::string::size_type start = text.find("[" + name + "]");
        if (start == std::string::npos)
            return "<none>";
        // The section ends just before the next line that starts with "[". For "[a]\nx=1\n[b]" and
        // name "a": start is 0, end is 7, and the result is "[a]\nx=1" without the newline. The
        // last section runs to the end of the file.
        const std::string::size_type end = text.find("\n[", start + 1);
        return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    OptionsMenu* options() { return view->getMenu()->getOptionsMenu(); }
    InGameOptionsMenu* inGame() { return view->getMenu()->getInGameOptionsMenu(); }
    const OptionsMenu::VideoControls& video() { return options()->getVideoControls(); }

    // The player's way of binding: focus, left release, then the key.
    void bind(irr::gui::CGUIEditKey* box, irr::EKEY_CODE key)
    {
        // The box gets focus first and then the events directly, not through the environment's
        // event path.
        device->getGUIEnvironment()->setFocus(box);
        irr::SEvent event{};
        event.EventType = irr::EET_MOUSE_INPUT_EVENT;
        event.MouseInput.Event = irr::EMIE_LMOUSE_LEFT_UP;
        box->OnEvent(event);
        // Cleared so that the key event carries nothing left over from the mouse event.
        event = irr::SEvent{};
        event.EventType = irr::EET_KEY_INPUT_EVENT;
        event.KeyInput.Key = key;
        event.KeyInput.PressedDown = true;
        box->OnEvent(event);
    }
    // A control's change as the engine reports it, sent through the menu.
    void changed(irr::gui::IGUIElement* menu, irr::gui::IGUIElement* caller, irr::gui::EGUI_EVENT_TYPE type)
    {
        irr::SEvent event{};
        event.EventType = irr::EET_GUI_EVENT;
        event.GUIEvent.Caller = caller;
        event.GUIEvent.EventType = type;
        // The event goes to the menu element, which recognises the control by Caller.
        menu->OnEvent(event);
    }
    void choose(irr::gui::IGUIComboBox* list, irr::s32 index)
    {
        // Selecting an item sends no event by itself, so the combo change is sent explicitly.
        list->setSelected(index);
        changed(options(), list, irr::gui::EGET_COMBO_BOX_CHANGED);
    }

    DesktopMode desktop{1024, 768, 32};
    // Three 32-bit sizes; only the last is larger than the desktop.
    std::vector<VideoModeRecord> engineModes = {{32, 800, 600}, {32, 1024, 768}, {32, 1280, 1024}};
    std::vector<irr::core::stringw> audioDevices = {L"First device", L"Second device"};
    TempDir tempDir;
    std::unique_ptr<World> world;
    std::unique_ptr<View> view;
    RecordingFrame frame;
    RecordingMenuSound sound;
    std::unique_ptr<MenuController> menuController;
};
