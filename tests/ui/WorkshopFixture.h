#pragma once

#include "support/TempDir.h"

#include "app/Controller.h"
#include "core/ISoundController.h"
#include "core/TankPartIndices.h"
#include "ui/menus/MenuController.h"
#include "view/View.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <memory>
#include <string>
#include <vector>

class TankWorkshopMenu;

// Records the menu sounds by file.
class RecordingSounds : public ISoundController
{
public:
    irr::scene::SoundSceneNode* createSoundSceneNode(const char*, irr::scene::ISceneNode*, bool, bool, irr::f32,
                                                     irr::f32) override
    {
        return nullptr;
    }
    void playSound(const char*, const irr::core::vector3df&, irr::f32, irr::f32) override {}
    void playSound2d(const char* file) override { played.push_back(file); }
    void playMenuSound(const char* name, const char* file) override
    {
        played.push_back(file);
        names.push_back(name);
    }
    void playMusic(const char*) override {}
    void stopMusic() override {}
    void setSoundVolume(irr::s32) override {}
    irr::f32 getSoundVolume() const override { return 0.f; }
    void releaseSounds() override {}
    void createAmbientSounds() override {}

    std::vector<std::string> played;
    std::vector<std::string> names;
};

// The program's menus on a null device of 1024 x 768 (View::init, a World, the Controller
// with its menu controller and a recording sound controller, settings in a temporary
// folder), with the workshop as the current menu when a test shows it.
class WorkshopFixture : public ::testing::Test
{
protected:
    static constexpr irr::u32 kWidth = 1024;
    static constexpr irr::u32 kHeight = 768;

    void SetUp() override;
    void TearDown() override;

    // Writes the seven "tank" keys of the settings file.
    static void storeSelection(const TankPartIndices& parts);
    TankWorkshopMenu& workshop() const;
    irr::scene::ISceneManager& hangar() const;
    irr::scene::ISceneNode* node(const char* name, irr::scene::ISceneNode* start = nullptr) const;
    void showWorkshop();
    // Writes the selection into the shown workshop and refreshes it.
    void select(const TankPartIndices& parts);

    TempDir tempDir;
    irr::IrrlichtDevice* device = nullptr;
    std::unique_ptr<World> world;
    View view;
    std::unique_ptr<Controller> controller;
    MenuController* menuController = nullptr;
    RecordingSounds sounds;
};

// A selection from its indices in the set-tank message's order of the struct's fields.
TankPartIndices parts(irr::u32 platform, irr::u32 armor, irr::u32 turret, irr::u32 secondary, irr::u32 kit,
                      irr::u32 camouflage = 0);
