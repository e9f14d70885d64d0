// The tank workshop's selection: browsing parts and categories, the carousels that show the
// selection and the preview tank built from it.
#include "ui/menus/TankWorkshopMenu.h"

#include "scene/TankAnimator.h"
#include "ui/Line.h"
#include "ui/widgets/TextArea.h"
#include "world/TankWorkshop.h"

#include <IAnimatedMeshSceneNode.h>
#include <IBoneSceneNode.h>
#include <IGUIButton.h>
#include <IGUIEnvironment.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

using irr::core::vector3df;

namespace
{
// Where the preview tank starts and where its drive ends when the hangar model has no "tank" or
// "end_pos" joint. The drive runs along z from 18 to -6 at the same x and height.
const vector3df kDefaultStart(-11.f, -4.f, 18.f);
const vector3df kDefaultEnd(-11.f, -4.f, -6.f);
// The group node of each carousel, indexed by category: platform, armor, turret, secondary weapon,
// kit. categoryCount and selectedIndex use the same order, so the three tables must change
// together.
const char* const kCategoryNodes[TankWorkshopMenu::kCategoryCount] = {
    "WORKSHOP_PLATFORMS", "WORKSHOP_ARMORS", "WORKSHOP_TURRETS", "WORKSHOP_SECONDARY_WEAPONS", "WORKSHOP_KITS"};

// Builds a node name from a prefix and an index; for example "ARMOR_" and 3 give "ARMOR_3".
irr::core::stringc numbered(const char* prefix, irr::u32 index)
{
    return irr::core::stringc(prefix) + irr::core::stringc(index);
}

// Null for a missing node and for any node that is not an animated mesh, so callers can ask for
// joints without an unchecked cast.
irr::scene::IAnimatedMeshSceneNode* asAnimated(irr::scene::ISceneNode* node)
{
    if (!node || node->getType() != irr::scene::ESNT_ANIMATED_MESH)
        return nullptr;
    return static_cast<irr::scene::IAnimatedMeshSceneNode*>(node);
}

// The relative place of a joint of node; the origin when node or joint is missing.
vector3df jointOf(irr::scene::ISceneNode* node, const char* joint)
{
    irr::scene::IAnimatedMeshSceneNode* animated = asAnimated(node);
    irr::scene::IBoneSceneNode* bone = animated ? animated->getJointNode(joint) : nullptr;
    return bone ? bone->getPosition() : vector3df(0, 0, 0);
}

// Turns node about the vertical axis. Irrlicht reads the speed in degrees per 10 ms, so 0.1 makes
// a full turn in 36 seconds.
void addTurning(irr::scene::ISceneManager* manager, irr::scene::ISceneNode* node)
{
    irr::scene::ISceneNodeAnimator* turning = manager->createRotationAnimator(vector3df(0, 0.1f, 0));
    node->addAnimator(turning);
    // addAnimator takes its own reference, so the one returned by create is dropped here. Keeping
    // it would leak the animator.
    turning->drop();
}
} // namespace

// category must be below kCategoryCount, because counts is indexed without a check. The counts are
// read from the catalogue on each call.
irr::u32 TankWorkshopMenu::categoryCount(irr::u32 category) const
{
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    const irr::u32 counts[kCategoryCount] = {catalogue.getPlatformCount(), catalogue.getArmorCount(),
                                             catalogue.getTurretCount(), catalogue.getSecondaryWeaponCount(),
                                             catalogue.getKitCount()};
    return counts[category];
}

// Returns a reference into the selection, so the navigation code can write any category's index
// through one path.
irr::u32& TankWorkshopMenu::selectedIndex(irr::u32 category)
{
    irr::u32* indices[kCategoryCount] = {&selection.platform, &selection.armor, &selection.turret,
                                         &selection.secondaryWeapon, &selection.kit};
    return *indices[category];
}

irr::u32 TankWorkshopMenu::selectedIndex(irr::u32 category) const
{
    // The const overload calls the writable one and only reads through the reference it returns.
    return const_cast<TankWorkshopMenu*>(this)->selectedIndex(category);
}

// Puts the texture for part index set and the current camouflage on texture layer 0 of every
// material of node. A null node is ignored, so callers can pass the result of a lookup directly.
void TankWorkshopMenu::paintCamouflage(irr::scene::ISceneNode* node, irr::u32 set) const
{
    if (!node)
        return;
    irr::video::ITexture* texture =
        sceneManager->getVideoDriver()->getTexture(TankWorkshop::getCamouflageTexturePath(set, selection.camouflage));
    for (irr::u32 i = 0; i < node->getMaterialCount(); ++i)
        node->getMaterial(i).setTexture(0, texture);
}

void TankWorkshopMenu::nextCategory()
{
    // Categories run 0 to 4 and wrap: 4 goes to 0, and every other category steps up by one.
    currentCategory = currentCategory > 3 ? 0 : currentCategory + 1;
    refresh();
}

void TankWorkshopMenu::previousCategory()
{
    // Category 0 wraps to 4, the last category.
    currentCategory = currentCategory == 0 ? 4 : currentCategory - 1;
    refresh();
}

// The turret's gun moves with it in step, even when the stored pair started apart.
void TankWorkshopMenu::nextPart()
{
    irr::u32& index = selectedIndex(currentCategory);
    // wraps is true on the last part. For example, with 4 turrets, index 3 goes back to 0.
    const bool wraps = !(index < categoryCount(currentCategory) - 1);
    // The primary weapon changes before index does, so the wrap test in both steps is based on the
    // old turret index.
    if (currentCategory == kTurret)
        selection.primaryWeapon = wraps ? 0 : selection.primaryWeapon + 1;
    index = wraps ? 0 : index + 1;
    refresh();
}

void TankWorkshopMenu::previousPart()
{
    irr::u32& index = selectedIndex(currentCategory);
    const irr::u32 last = categoryCount(currentCategory) - 1;
    // Going back from turret 0 puts both the turret and the primary weapon on the last index.
    if (currentCategory == kTurret)
        selection.primaryWeapon = index > 0 ? selection.primaryWeapon - 1 : last;
    index = index > 0 ? index - 1 : last;
    refresh();
}

void TankWorkshopMenu::setCamouflage(irr::u32 camouflage)
{
    // The camouflage is stored even when there is no scene, so a later paint picks it up.
    selection.camouflage = camouflage;
    if (!sceneManager)
        return;
    // Repaints only the selected carousel copies of the armor and the turret, and the barrel
    // inside the turret. updatePreviewTank at the end repaints the preview copies.
    paintCamouflage(
        sceneManager->getSceneNodeFromId(static_cast<irr::s32>(selection.armor), findNode(kCategoryNodes[kArmor])),
        selection.armor);
    irr::scene::ISceneNode* turrets = findNode(kCategoryNodes[kTurret]);
    irr::scene::ISceneNode* turret =
        turrets ? sceneManager->getSceneNodeFromId(static_cast<irr::s32>(selection.turret), turrets) : nullptr;
    paintCamouflage(turret, selection.turret);
    // A turret's barrel has the id (turret index + 1) * 10 inside the turret node; turret 2's
    // barrel, for example, is id 30.
    paintCamouflage(sceneManager->getSceneNodeFromId(static_cast<irr::s32>((selection.turret + 1) * 10), turret),
                    selection.turret);
    updatePreviewTank();
}

void TankWorkshopMenu::refresh()
{
    // Hides and stops every carousel copy first, so after the loop only the selected part of each
    // category is visible.
    resetCarousels();
    for (irr::u32 category = 0; category < kCategoryCount; ++category)
        updateCategory(category);
    updatePreviewTank();
    // Keeps keyboard focus on Create Tank after each browse step.
    Environment->setFocus(createTankButton);
}

void TankWorkshopMenu::resetCarousels()
{
    for (const char* name : kCategoryNodes)
    {
        irr::scene::ISceneNode* category = findNode(name);
        if (!category)
            continue;
        for (irr::scene::ISceneNode* child : category->getChildren())
        {
            child->removeAnimators();
            child->setVisible(false);
        }
    }
    // The arrows follow the current category's row and the screen size as read now. With h = 600,
    // category 0 gives y = 300 + 120 = 420 and category 4 gives y = 300 - 180 = 120. With w = 800,
    // xNext is 560 and xPrevious is 200.
    const irr::core::dimension2du screen = Environment->getVideoDriver()->getScreenSize();
    const irr::s32 w = static_cast<irr::s32>(screen.Width);
    const irr::s32 h = static_cast<irr::s32>(screen.Height);
    const irr::s32 rise[kCategoryCount] = {static_cast<irr::s32>(0.2 * h), 0, -static_cast<irr::s32>(0.1 * h),
                                           -static_cast<irr::s32>(0.2 * h), -static_cast<irr::s32>(0.3 * h)};
    const irr::s32 y = static_cast<irr::s32>(0.5 * h) + rise[currentCategory];
    const irr::s32 xNext = static_cast<irr::s32>(w - 0.3 * w);
    const irr::s32 xPrevious = static_cast<irr::s32>(0.25 * w);
    // h / 100 is rounded down before the multiply. For h = 650 this gives top = 60 and bottom =
    // 650 - 108 = 542.
    const irr::s32 top = (h / 100) * 10;
    const irr::s32 bottom = h - (h / 100) * 18;
    nextButton->setRelativePosition(irr::core::recti(xNext, y, xNext + 90, y + 45));
    previousButton->setRelativePosition(irr::core::recti(xPrevious, y, xPrevious + 90, y + 45));
    upButton->setRelativePosition(irr::core::recti(w / 2 - 45, top, w / 2 + 45, top + 45));
    downButton->setRelativePosition(irr::core::recti(w / 2 - 45, bottom, w / 2 + 45, bottom + 45));
}

void TankWorkshopMenu::updateCategory(irr::u32 category)
{
    irr::scene::ISceneNode* categoryNode = findNode(kCategoryNodes[category]);
    const irr::u32 index = selectedIndex(category);
    // A carousel copy's node id is its part index within its category node.
    irr::scene::ISceneNode* node =
        categoryNode ? sceneManager->getSceneNodeFromId(static_cast<irr::s32>(index), categoryNode) : nullptr;
    if (!node)
        return;
    node->setVisible(true);
    // Turns the carousel by an equal share per part. With 4 parts, index 3 turns it by 270
    // degrees.
    categoryNode->setRotation(
        vector3df(0, (360.f / static_cast<irr::f32>(categoryCount(category))) * static_cast<irr::f32>(index), 0));
    if (category == kArmor)
        paintCamouflage(node, index);
    if (category == kTurret)
    {
        paintCamouflage(node, index);
        irr::scene::ISceneNode* barrel =
            sceneManager->getSceneNodeFromId(static_cast<irr::s32>((index + 1) * 10), node);
        // A turret with no barrel returns here, so even the current category then gets no turning
        // and no text update.
        if (!barrel)
            return;
        paintCamouflage(barrel, index);
    }
    // Only the current category's part turns, and only it refreshes the part info, points,
    // overview and notice.
    if (category != currentCategory)
        return;
    addTurning(sceneManager.get(), node);
    partInfo->setLines(partInfoText(category));
    updatePointsPanel();
    updateOverview();
    // checkPoints runs last, so the notice and the Create Tank button follow the totals just
    // shown.
    checkPoints();
}

void TankWorkshopMenu::updatePreviewTank()
{
    // Nothing is mounted until both the tank node and the parts store exist.
    irr::scene::ISceneNode* tank = findNode("WORKSHOP_TANK");
    if (!tank || !partsStore)
        return;
    irr::core::array<irr::scene::ISceneNode*> mounted;
    // Returns every animated-mesh node under the tank to the parts store, so no part from an
    // earlier selection stays mounted. The chosen copies are then mounted again from the store.
    sceneManager->getSceneNodesFromType(irr::scene::ESNT_ANIMATED_MESH, mounted, tank);
    for (irr::u32 i = 0; i < mounted.size(); ++i)
        mounted[i]->setParent(partsStore);
    tank->updateAbsolutePosition();
    mountPreviewParts(tank);
    irr::core::array<irr::scene::ISceneNode*> shadows;
    // After the remount, the shadow volumes under the tank are switched on.
    sceneManager->getSceneNodesFromType(irr::scene::ESNT_SHADOW_VOLUME, shadows, tank);
    for (irr::u32 i = 0; i < shadows.size(); ++i)
        shadows[i]->setVisible(true);
}

// Platform on the tank node, armor on the platform, turret on the armor, barrel and
// secondary weapon on the turret, each at its mount joint. A copy that is missing leaves
// the parts above it unmounted.
void TankWorkshopMenu::mountPreviewParts(irr::scene::ISceneNode* tank)
{
    // The preview copies are looked up by name in the parts store, while the carousel copies are
    // looked up by id in their category nodes.
    irr::scene::ISceneNode* platform = findNode(numbered("PLATFORM_", selection.platform).c_str(), partsStore);
    irr::scene::ISceneNode* armor = findNode(numbered("ARMOR_", selection.armor).c_str(), partsStore);
    irr::scene::ISceneNode* turret = findNode(numbered("TURRET_", selection.turret).c_str(), partsStore);
    if (!platform || !armor || !turret)
        return;
    platform->setVisible(true);
    // The platform sits at the tank node's origin, turned half a turn about y.
    platform->setRotation(vector3df(0, 180, 0));
    platform->setPosition(vector3df(0, 0, 0));
    tank->addChild(platform);

    armor->setVisible(true);
    armor->setRotation(vector3df(0, 0, 0));
    // jointOf gives the origin when the platform has no "armor_mount" joint, so the armor then
    // sits at the platform's origin.
    armor->setPosition(jointOf(platform, "armor_mount"));
    paintCamouflage(armor, selection.armor);
    platform->addChild(armor);
    irr::core::array<irr::scene::ISceneNode*> sprites;
    // Removes every billboard under the armor on each mount, so sprites added to it do not pile up
    // over refreshes.
    sceneManager->getSceneNodesFromType(irr::scene::ESNT_BILLBOARD, sprites, armor);
    for (irr::u32 i = 0; i < sprites.size(); ++i)
        sprites[i]->remove();

    turret->setVisible(true);
    turret->setRotation(vector3df(0, 0, 0));
    turret->setPosition(jointOf(armor, "turret_mount"));
    paintCamouflage(turret, selection.turret);
    if (irr::scene::ISceneNode* barrel = findNode(numbered("BARREL_", selection.turret).c_str()))
    {
        barrel->setVisible(true);
        // The barrel is tilted 15 degrees about x and moved onto the selected turret with
        // setParent.
        barrel->setRotation(vector3df(-15, 0, 0));
        barrel->setParent(turret);
        paintCamouflage(barrel, selection.turret);
    }
    const irr::core::stringc weaponName = numbered("SECONDARY_WEAPON_", selection.secondaryWeapon);
    if (irr::scene::ISceneNode* weapon = findNode(weaponName.c_str(), partsStore))
    {
        weapon->setVisible(true);
        weapon->setRotation(vector3df(0, 0, 0));
        weapon->setPosition(vector3df(0, 0, 0));
        // The weapon stays at the turret's origin unless the turret has a "secondary_weapon_mount"
        // joint; then it takes that joint's relative position.
        irr::scene::IAnimatedMeshSceneNode* animatedTurret = asAnimated(turret);
        if (irr::scene::IBoneSceneNode* mount =
                animatedTurret ? animatedTurret->getJointNode("secondary_weapon_mount") : nullptr)
        {
            mount->updateAbsolutePosition();
            weapon->setPosition(mount->getPosition());
        }
        turret->addChild(weapon);
    }
    // Adds the turning only once, because each refresh remounts the same turret and stacked
    // rotation animators would add their speeds.
    if (turret->getAnimators().empty())
        addTurning(sceneManager.get(), turret);
    armor->addChild(turret);

    irr::f32 platformScale = 1.f;
    irr::f32 armorScale = 1.f;
    // previewScales overwrites both values; 1 is used only where it leaves one unchanged.
    previewScales(selection.platform, selection.armor, platformScale, armorScale);
    platform->setScale(vector3df(platformScale));
    armor->setScale(vector3df(armorScale));
}

// Does nothing until the drive exists. It removes every animator from the tank, the drive
// included, and puts the tank back at its start, so the next assembly runs from the beginning.
void TankWorkshopMenu::resetPreviewTank()
{
    irr::scene::ISceneNode* tank = findNode("WORKSHOP_TANK");
    if (!assemblyAnimator || !tank)
        return;
    tank->removeAnimators();
    tank->setPosition(jointPosition("tank", kDefaultStart));
    assemblyAnimator->restart();
}

void TankWorkshopMenu::show()
{
    IMenuView::show();
    // Cleared on each visit, so a tank can be taken again after the next assembly.
    tankCreated = false;
    if (!sceneManager)
        return;
    if (partsGroup)
        partsGroup->setVisible(true);
    refresh();
    // The drive is created once, at the first visit with a scene, between the "tank" and "end_pos"
    // joints (or the defaults). Later visits reset it instead.
    if (assemblyAnimator)
        resetPreviewTank();
    else
        assemblyAnimator = adoptRef(new irr::scene::TankAnimator(
            jointPosition("tank", kDefaultStart), jointPosition("end_pos", kDefaultEnd), kAssemblyTravelMs));
    updatePreviewTank();
}

void TankWorkshopMenu::hide()
{
    IMenuView::hide();
    // Without a scene, only the widgets are hidden.
    if (!sceneManager)
        return;
    if (partsGroup)
        partsGroup->setVisible(false);
    resetPreviewTank();
}
