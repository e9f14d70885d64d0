#pragma once

#include "core/EngineRef.h"

#include <irrString.h>
#include <vector3d.h>

class CollisionModelStore;
class TankWorkshopSelection;

namespace irr
{
namespace scene
{
class IAnimatedMeshSceneNode;
class ICameraSceneNode;
class ISceneManager;
class ISceneNode;
} // namespace scene
namespace video
{
class IVideoDriver;
}
} // namespace irr

// The tank workshop's hangar: a scene manager of its own with its camera, lights, one
// carousel per part category and the preview tank. Every part exists twice from
// construction on (a carousel copy and a preview copy over the same cached mesh), so
// browsing only shows, hides, turns and re-parents nodes and never loads anything. The
// nodes are painted after the selection it borrows from the workshop menu.
class TankWorkshopHangar
{
public:
    static constexpr irr::s32 kPreviewTankId = 999;
    static constexpr irr::s32 kPartsGroupId = 1000;
    static constexpr irr::s32 kPartsStoreId = 2000;

    // Builds the whole scene in manager, which it keeps; the shadows come from the store of
    // the device whose mesh cache the manager shares.
    TankWorkshopHangar(EngineRef<irr::scene::ISceneManager> manager, CollisionModelStore& collisionModels,
                       const TankWorkshopSelection& selection);
    ~TankWorkshopHangar();
    TankWorkshopHangar(const TankWorkshopHangar&) = delete;
    TankWorkshopHangar& operator=(const TankWorkshopHangar&) = delete;

    irr::scene::ISceneManager* getSceneManager() const { return sceneManager.get(); }
    irr::scene::ISceneNode* findNode(const char* name, irr::scene::ISceneNode* start = nullptr) const;
    // The node the preview tank's parts are mounted on (and the drive moves).
    irr::scene::ISceneNode* previewTank() const { return findNode("WORKSHOP_TANK"); }
    // Where the preview tank stands and where the drive takes it (the hangar's joints).
    irr::core::vector3df startPosition() const;
    irr::core::vector3df endPosition() const;

    // The carousels shown (the workshop is the menu) or hidden.
    void setPartsVisible(bool visible);
    // Every surface filtered anisotropically as the settings ask now (read at each visit,
    // so that a change in the options applies at the next one) and as the match does.
    void applyFilterSetting();
    // Every carousel copy hidden and still.
    void hideCarousels();
    // Shows the carousel's selected part, turned to the front, and turns it when current.
    // False when the part (or a turret's barrel) has no node.
    bool showSelected(irr::u32 carousel, bool current);
    // Repaints the selected armor, turret and barrel after the selection's camouflage.
    void repaintCamouflage();
    // Mounts the selected parts' second copies on the preview tank.
    void updatePreviewTank();
    // The two head-light sprites on the preview tank's armor.
    void addHeadLights();

    // width / height raised to 4/3 and lowered to 16/9; 4/3 for a height of 0.
    static irr::f32 cameraAspect(irr::u32 width, irr::u32 height);
    // The platform's and the armor's scale on the preview tank, so that the armor keeps the
    // size of its model on its platform.
    static void previewScales(irr::u32 platform, irr::u32 armor, irr::f32& platformScale, irr::f32& armorScale);

private:
    // Construction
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

    // The preview tank
    void mountPreviewParts(irr::scene::ISceneNode* tank);
    void paintCamouflage(irr::scene::ISceneNode* node, irr::u32 set) const;

    const TankWorkshopSelection& selection;
    CollisionModelStore& collisionModels;
    EngineRef<irr::scene::ISceneManager> sceneManager;
    irr::scene::ICameraSceneNode* camera = nullptr;
    irr::scene::ISceneNode* partsGroup = nullptr;
    irr::scene::ISceneNode* partsStore = nullptr;
};
