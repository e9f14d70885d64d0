#pragma once

#include "support/NullDeviceFixture.h"

#include "core/TankPartIndices.h"
#include "view/View.h"
#include "world/World.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Player;
class Tank;

// The View as the program builds it (init on the device lent to it, with a World), on a
// device of the test's choice: the null driver unless a test makes its own. Settings come
// from a private file; the generated media of the run folder (the working directory) are
// read as they are.
class ViewFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the device (null driver of the given size unless overridden) and sets it up.
    virtual irr::IrrlichtDevice* makeDevice();
    // The device as the World and the View borrow it: without caches unless overridden
    // (the World then keeps its own, the particle drawers no pool).
    virtual DeviceLease lendDevice(irr::IrrlichtDevice* made) { return DeviceLease{made}; }
    void startView(irr::IrrlichtDevice* newDevice);
    void stopView();

    // A tank from the catalogue, built as the set-tank handler builds it (level of detail on).
    std::unique_ptr<Tank> buildTank(const TankPartIndices& indices);
    static TankPartIndices indices(irr::u32 platform, irr::u32 armor, irr::u32 turret, irr::u32 secondary = 3,
                                   irr::u32 camouflage = 0);
    // A listed remote player with a built tank.
    Player* addPlayerWithTank(irr::s32 id, const TankPartIndices& parts);

    // The names of the View's animators on the camera, sorted; a kill camera reads "kill",
    // anything else "other". An animator attached twice shows twice.
    std::vector<std::string> attachedAnimators() const;

    irr::core::dimension2du screenSize{1280, 720};
    irr::IrrlichtDevice* device = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    irr::scene::ISceneManager* smgr = nullptr;
    std::filesystem::path settingsPath;
    std::unique_ptr<World> world;
    std::unique_ptr<View> view;
};
