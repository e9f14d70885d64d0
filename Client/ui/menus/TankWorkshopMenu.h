#pragma once

#include "core/EngineRef.h"
#include "ui/menus/IMenuView.h"
#include "world/TankPartIndices.h"

#include <irrString.h>
#include <vector3d.h>

#include <memory>
#include <vector>

class Line;
struct PartInfo;
class TextArea;

namespace irr
{
namespace gui
{
class IGUIButton;
class IGUIFont;
} // namespace gui
namespace scene
{
class IAnimatedMeshSceneNode;
class ICameraSceneNode;
class ISceneManager;
class ISceneNode;
class TankAnimator;
} // namespace scene
namespace video
{
class IVideoDriver;
}
} // namespace irr

// The tank workshop (menu 7): a hangar scene of its own in which the player browses one
// carousel per part category, sees a preview tank built from the chosen parts and creates
// the tank. Every part exists twice in the scene from construction on (a carousel copy and
// a preview copy over the same cached mesh), so browsing only shows, hides, turns and
// re-parents nodes and never loads anything. The menu handles no events itself: the menu
// controller calls its operations.
class TankWorkshopMenu : public IMenuView
{
public:
    enum Category : irr::u32
    {
        kPlatform = 0,
        kArmor = 1,
        kTurret = 2,
        kSecondaryWeapon = 3,
        kKit = 4,
        kCategoryCount = 5
    };
    static constexpr irr::s32 kPreviewTankId = 999;
    static constexpr irr::s32 kPartsGroupId = 1000;
    static constexpr irr::s32 kPartsStoreId = 2000;
    static constexpr irr::u32 kAssemblyTravelMs = 3000;

    TankWorkshopMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment);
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
    irr::u32 getPointsUsed() const;
    void checkPoints();

    const TankPartIndices& getSelectedParts() const { return selection; }
    // Written as it stands; the caller refreshes.
    void setSelectedParts(const TankPartIndices& parts) { selection = parts; }
    irr::u32 getCurrentCategory() const { return currentCategory; }
    irr::scene::ISceneManager* getSceneManager() const { return sceneManager.get(); }
    irr::scene::TankAnimator* getAssemblyAnimator() const { return assemblyAnimator.get(); }
    // Only for a test that stands in for the drive.
    void setAssemblyAnimator(irr::scene::TankAnimator* animator);
    bool isTankCreated() const { return tankCreated; }
    void setTankCreated(bool created) { tankCreated = created; }
    // True while the drive is attached to the preview tank: from the start of an assembly
    // until the next show or hide.
    bool isAssembling() const;

    TextArea* getPartInfoArea() const { return partInfo; }
    TextArea* getOverviewArea() const { return overview; }
    TextArea* getPointsArea() const { return points; }
    TextArea* getNoticeArea() const { return notice; }
    irr::gui::IGUIButton* getCreateTankButton() const { return createTankButton; }
    irr::gui::IGUIButton* getNextButton() const { return nextButton; }
    irr::gui::IGUIButton* getPreviousButton() const { return previousButton; }
    irr::gui::IGUIButton* getUpButton() const { return upButton; }
    irr::gui::IGUIButton* getDownButton() const { return downButton; }

    // width / height raised to 4/3 and lowered to 16/9; 4/3 for a height of 0.
    static irr::f32 cameraAspect(irr::u32 width, irr::u32 height);
    // The platform's and the armor's scale on the preview tank, so that the armor keeps the
    // size of its model on its platform.
    static void previewScales(irr::u32 platform, irr::u32 armor, irr::f32& platformScale, irr::f32& armorScale);
    // The seven "tank" keys, each out-of-range index (and a camouflage of 9 or more) read as 0.
    static TankPartIndices readStoredSelection();

private:
    using Lines = std::vector<std::unique_ptr<Line>>;

    // Construction (TankWorkshopScene.cpp)
    void createCamera();
    void createScene();
    void createHangar();
    void createLights(const irr::core::vector3df& start);
    void createCategory(irr::u32 category);
    void createPartNode(irr::u32 category, irr::u32 index, irr::u32 pass, irr::scene::ISceneNode* categoryNode);
    irr::scene::ISceneNode* createBarrel(irr::u32 index, irr::u32 pass, irr::scene::IAnimatedMeshSceneNode* turret);
    void setPartMaterials(irr::u32 category, irr::u32 index, irr::scene::ISceneNode* node) const;
    static void setBodyMaterials(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node, irr::u32 set,
                                 irr::u32 camouflage);
    irr::scene::IAnimatedMeshSceneNode* hangarNode() const;
    void addShadow(irr::scene::IAnimatedMeshSceneNode* node, const irr::core::stringc& collisionPath);
    irr::core::vector3df jointPosition(const char* joint, const irr::core::vector3df& fallback) const;

    // Widgets and texts (TankWorkshopWidgets.cpp)
    void createTextAreas();
    void createInsufficientPointsNotice();
    void createRandomTankButton();
    void createNextButton();
    void createPreviousButton();
    void createUpButton();
    void createDownButton();
    void createCreateTankButton();
    void createCamouflageButtons();
    void createTitleImage();
    TextArea* createTextArea(irr::s32 width, irr::s32 height, irr::u32 rows, irr::s32 x, irr::s32 y);
    void updatePointsPanel();
    void updateOverview();
    Lines partInfoText(irr::u32 category) const;

    // Selection and preview (TankWorkshopNavigation.cpp)
    void resetCarousels();
    void updatePlatformInfo() { updateCategory(kPlatform); }
    void updateArmorInfo() { updateCategory(kArmor); }
    void updateTurretInfo() { updateCategory(kTurret); }
    void updateSecondaryWeaponInfo() { updateCategory(kSecondaryWeapon); }
    void updateKitInfo() { updateCategory(kKit); }
    void updateCategory(irr::u32 category);
    void updatePreviewTank();
    void mountPreviewParts(irr::scene::ISceneNode* tank);
    void resetPreviewTank();
    irr::u32& selectedIndex(irr::u32 category);
    irr::u32 selectedIndex(irr::u32 category) const;
    irr::u32 categoryCount(irr::u32 category) const;
    void paintCamouflage(irr::scene::ISceneNode* node, irr::u32 set) const;
    irr::scene::ISceneNode* findNode(const char* name, irr::scene::ISceneNode* start = nullptr) const;

    TankPartIndices selection;
    EngineRef<irr::scene::ISceneManager> sceneManager;
    irr::scene::ICameraSceneNode* camera = nullptr;
    irr::scene::ISceneNode* partsGroup = nullptr;
    irr::scene::ISceneNode* partsStore = nullptr;
    irr::u32 currentCategory = kArmor;
    TextArea* partInfo = nullptr;
    TextArea* overview = nullptr;
    TextArea* points = nullptr;
    TextArea* notice = nullptr;
    irr::gui::IGUIButton* previousButton = nullptr;
    irr::gui::IGUIButton* nextButton = nullptr;
    irr::gui::IGUIButton* upButton = nullptr;
    irr::gui::IGUIButton* downButton = nullptr;
    irr::gui::IGUIButton* createTankButton = nullptr;
    irr::gui::IGUIFont* infoFont = nullptr;
    EngineRef<irr::scene::TankAnimator> assemblyAnimator;
    bool tankCreated = false;
    irr::s32 screenW = 0;
    irr::s32 screenH = 0;
};
