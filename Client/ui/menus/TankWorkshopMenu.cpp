#include "ui/menus/TankWorkshopMenu.h"

#include "core/Logger.h"
#include "scene/TankAnimator.h"
#include "ui/menus/TankWorkshopHangar.h"
#include "ui/menus/TankWorkshopPanels.h"
#include "world/CheckedMeshLoader.h"

#include <IGUIButton.h>
#include <ISceneManager.h>

TankWorkshopMenu::TankWorkshopMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment,
                                   irr::scene::ISceneManager* deviceScene, CollisionModelStore* collisionModels)
    : IMenuView(parent, environment), deviceScene(deviceScene), collisionModels(collisionModels)
{
    panels = std::make_unique<TankWorkshopPanels>(environment, this, selection);
}

// The hangar's scene (the hangar model, its lights and two copies of every part with their
// textures) is the largest thing the menus hold and the start menu never shows it: it is
// built when the workshop is first asked for it.
TankWorkshopHangar* TankWorkshopMenu::builtHangar()
{
    if (hangar || hangarAttempted)
        return hangar.get();
    hangarAttempted = true;
    EngineRef<irr::scene::ISceneManager> sceneManager;
    if (deviceScene && collisionModels)
        sceneManager = adoptRef(deviceScene->createNewSceneManager(false));
    // A new scene manager has only the engine's loaders: its meshes pass the same gate.
    CheckedMeshLoader::installOn(sceneManager.get());
    if (sceneManager)
        hangar = std::make_unique<TankWorkshopHangar>(std::move(sceneManager), *collisionModels, selection);
    else
        Logger::getInstance().log(1, "The tank workshop has no scene manager: the hangar stays empty");
    return hangar.get();
}

// The widgets go with the element; the scene (and with it every node) and the drive go with
// the hangar and the reference. A device restart builds a new menu.
TankWorkshopMenu::~TankWorkshopMenu() = default;

irr::f32 TankWorkshopMenu::cameraAspect(irr::u32 width, irr::u32 height)
{
    return TankWorkshopHangar::cameraAspect(width, height);
}

irr::scene::ISceneManager* TankWorkshopMenu::getSceneManager()
{
    TankWorkshopHangar* built = builtHangar();
    return built ? built->getSceneManager() : nullptr;
}

TextArea* TankWorkshopMenu::getPartInfoArea() const
{
    return panels->getPartInfoArea();
}
TextArea* TankWorkshopMenu::getOverviewArea() const
{
    return panels->getOverviewArea();
}
TextArea* TankWorkshopMenu::getPointsArea() const
{
    return panels->getPointsArea();
}
TextArea* TankWorkshopMenu::getNoticeArea() const
{
    return panels->getNoticeArea();
}
irr::gui::IGUIButton* TankWorkshopMenu::getCreateTankButton() const
{
    return panels->getCreateTankButton();
}
irr::gui::IGUIButton* TankWorkshopMenu::getNextButton() const
{
    return panels->getNextButton();
}
irr::gui::IGUIButton* TankWorkshopMenu::getPreviousButton() const
{
    return panels->getPreviousButton();
}
irr::gui::IGUIButton* TankWorkshopMenu::getUpButton() const
{
    return panels->getUpButton();
}
irr::gui::IGUIButton* TankWorkshopMenu::getDownButton() const
{
    return panels->getDownButton();
}

bool TankWorkshopMenu::takeAssembledTank(TankPartIndices& parts)
{
    if (!assemblyAnimator || tankCreated || !assemblyAnimator->hasFinished())
        return false;
    tankCreated = true;
    parts = getSelectedParts();
    return true;
}

void TankWorkshopMenu::setAssemblyAnimator(irr::scene::TankAnimator* animator)
{
    assemblyAnimator = shareRef(animator);
}

bool TankWorkshopMenu::isAssembling() const
{
    irr::scene::ISceneNode* tank = hangar ? hangar->previewTank() : nullptr;
    if (!tank || !assemblyAnimator)
        return false;
    for (irr::scene::ISceneNodeAnimator* animator : tank->getAnimators())
        if (animator == assemblyAnimator.get())
            return true;
    return false;
}

void TankWorkshopMenu::startAssembly()
{
    irr::scene::ISceneNode* tank = builtHangar() ? hangar->previewTank() : nullptr;
    if (!tank)
        return;
    hangar->addHeadLights();
    hide();
    if (assemblyAnimator)
    {
        assemblyAnimator->restart();
        assemblyAnimator->setPlatformIndex(selection.getParts().platform);
        assemblyAnimator->setTurretIndex(selection.getParts().turret);
        tank->addAnimator(assemblyAnimator.get());
    }
}

void TankWorkshopMenu::checkPoints()
{
    panels->checkPoints();
}

void TankWorkshopMenu::nextCategory()
{
    selection.nextCategory();
    refresh();
}

void TankWorkshopMenu::previousCategory()
{
    selection.previousCategory();
    refresh();
}

void TankWorkshopMenu::nextPart()
{
    selection.nextPart();
    refresh();
}

void TankWorkshopMenu::previousPart()
{
    selection.previousPart();
    refresh();
}

void TankWorkshopMenu::setCamouflage(irr::u32 camouflage)
{
    selection.setCamouflage(camouflage);
    if (hangar)
        hangar->repaintCamouflage();
}

void TankWorkshopMenu::refresh()
{
    if (builtHangar())
        hangar->hideCarousels();
    panels->placeArrows(selection.getCategory());
    for (irr::u32 category = 0; category < TankWorkshopSelection::kCategoryCount; ++category)
        updateCategory(category);
    if (hangar)
        hangar->updatePreviewTank();
    panels->focusCreateTank();
}

// The texts follow the current carousel only, and only once its part is on show.
void TankWorkshopMenu::updateCategory(irr::u32 category)
{
    const bool current = category == selection.getCategory();
    if (hangar && hangar->showSelected(category, current) && current)
        panels->showTexts(category);
}

void TankWorkshopMenu::resetPreviewTank()
{
    irr::scene::ISceneNode* tank = hangar->previewTank();
    if (!assemblyAnimator || !tank)
        return;
    tank->removeAnimators();
    tank->setPosition(hangar->startPosition());
    assemblyAnimator->restart();
}

void TankWorkshopMenu::show()
{
    IMenuView::show();
    tankCreated = false;
    // Return presses the focused Create Tank button going down and creates the tank going up,
    // which hides the workshop before the GUI hands that release to the button, disabled by
    // then: it would still be drawn pressed at this visit.
    if (irr::gui::IGUIButton* create = getCreateTankButton())
        create->setPressed(false);
    if (!builtHangar())
        return;
    hangar->applyFilterSetting();
    hangar->setPartsVisible(true);
    refresh();
    if (assemblyAnimator)
        resetPreviewTank();
    else
        assemblyAnimator =
            adoptRef(new irr::scene::TankAnimator(hangar->startPosition(), hangar->endPosition(), kAssemblyTravelMs));
    hangar->updatePreviewTank();
}

void TankWorkshopMenu::hide()
{
    IMenuView::hide();
    if (!hangar)
        return;
    hangar->setPartsVisible(false);
    resetPreviewTank();
}
