#pragma once

#include "core/EngineRef.h"
#include "core/TankPartIndices.h"
#include "ui/IWorkshopMenu.h"
#include "ui/menus/IMenuView.h"
#include "ui/menus/TankWorkshopSelection.h"

#include <memory>

class CollisionModelStore;
class TankWorkshopHangar;
class TankWorkshopPanels;
class TextArea;

namespace irr
{
namespace gui
{
class IGUIButton;
}
namespace scene
{
class ISceneManager;
class TankAnimator;
} // namespace scene
} // namespace irr

// The tank workshop (menu 7): the player browses one carousel per part category in a
// hangar scene of its own, sees a preview tank built from the chosen parts and creates the
// tank. The menu ties three parts together: the selection (what is chosen), the hangar (the
// scene that shows it) and the panels (the widgets and texts that describe it). The menu
// handles no events itself: the menu controller calls its operations.
class TankWorkshopMenu : public IMenuView, public IWorkshopMenu
{
public:
    static constexpr irr::u32 kAssemblyTravelMs = 3000;

    // The hangar gets a scene manager of its own beside the device's (sharing its mesh
    // cache) and the device's collision models; without either it stays empty. It is built
    // when first needed: shown, refreshed or asked for its scene manager.
    TankWorkshopMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment,
                     irr::scene::ISceneManager* deviceScene, CollisionModelStore* collisionModels);
    ~TankWorkshopMenu() override;

    void show() override;
    void hide() override;

    // Navigation; each ends with a refresh.
    void nextPart();
    void previousPart();
    void nextCategory();
    void previousCategory();
    // Repaints the armor, turret and barrel; the texts stay as they are.
    void setCamouflage(irr::u32 camouflage);
    void refresh();
    // Head lights on, widgets and carousels away, the drive attached to the preview tank.
    void startAssembly();

    // The sum of the selected parts' costs (the primary weapon and camouflage cost nothing).
    irr::u32 getPointsUsed() const { return selection.getPointsUsed(); }
    void checkPoints();

    const TankPartIndices& getSelectedParts() const { return selection.getParts(); }
    // Written as it stands; the caller refreshes.
    void setSelectedParts(const TankPartIndices& parts) { selection.setParts(parts); }
    irr::u32 getCurrentCategory() const { return selection.getCategory(); }
    // None when the workshop could not make a scene manager (the hangar stays empty).
    // Builds the hangar if it is not built yet.
    irr::scene::ISceneManager* getSceneManager();
    irr::scene::TankAnimator* getAssemblyAnimator() const { return assemblyAnimator.get(); }
    // Only for a test that stands in for the drive.
    void setAssemblyAnimator(irr::scene::TankAnimator* animator);
    bool isTankCreated() const { return tankCreated; }
    void setTankCreated(bool created) { tankCreated = created; }
    bool takeAssembledTank(TankPartIndices& parts) override;
    // True while the drive is attached to the preview tank: from the start of an assembly
    // until the next show or hide.
    bool isAssembling() const;

    TextArea* getPartInfoArea() const;
    TextArea* getOverviewArea() const;
    TextArea* getPointsArea() const;
    TextArea* getNoticeArea() const;
    irr::gui::IGUIButton* getCreateTankButton() const;
    irr::gui::IGUIButton* getNextButton() const;
    irr::gui::IGUIButton* getPreviousButton() const;
    irr::gui::IGUIButton* getUpButton() const;
    irr::gui::IGUIButton* getDownButton() const;

    // width / height raised to 4/3 and lowered to 16/9; 4/3 for a height of 0.
    static irr::f32 cameraAspect(irr::u32 width, irr::u32 height);
    // The seven "tank" keys, each out-of-range index (and a camouflage of 9 or more) read as 0.
    static TankPartIndices readStoredSelection() { return TankWorkshopSelection::readStored(); }

private:
    TankWorkshopHangar* builtHangar();
    void updateCategory(irr::u32 category);
    void resetPreviewTank();

    TankWorkshopSelection selection;
    // Borrowed to build the hangar: the menus end with the device.
    irr::scene::ISceneManager* deviceScene = nullptr;
    CollisionModelStore* collisionModels = nullptr;
    std::unique_ptr<TankWorkshopHangar> hangar;
    bool hangarAttempted = false;
    std::unique_ptr<TankWorkshopPanels> panels;
    EngineRef<irr::scene::TankAnimator> assemblyAnimator;
    bool tankCreated = false;
};
