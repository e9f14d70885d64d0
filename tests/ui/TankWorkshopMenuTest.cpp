/*
 * Exercises the tank workshop menu through WorkshopFixture. It covers the hangar scene graph the
 * menu builds, when its models load, how a stored selection is checked, the camera aspect,
 * category and part navigation, arrow button placement, the carousel, the preview tank, the points
 * and info panels, camouflage, and rebuilding and reshowing the workshop. Scene nodes are looked
 * up by name through node(), or by numeric id under a given parent through the scene manager's
 * getSceneNodeFromId. The menu is driven through workshop(), select() and showWorkshop(). Loop
 * bounds come from the TankWorkshop catalogue counts. Text panels are compared after joining each
 * Line's pieces into one wide string.
 */
#include "WorkshopFixture.h"

#include "scene/TankAnimator.h"
#include "ui/Line.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "ui/widgets/TextArea.h"
#include "world/CollisionModelStore.h"
#include "world/TankWorkshop.h"

#include <algorithm>
#include <string>

using irr::core::vector3df;

namespace
{
// Dereferences the singleton pointer with no check; the counts read through it bound every index
// loop below.
const TankWorkshop& catalogue()
{
    return *TankWorkshop::getInstance();
}

// Joins the pieces in order with no separator, so a grey label and a white value compare as one
// string, e.g. "Reload time: " followed by "3.00 seconds".
std::wstring textOf(const Line& line)
{
    std::wstring text;
    for (const irr::core::stringw& piece : line.getTexts())
        text += piece.c_str();
    return text;
}

// The line whose text starts with prefix; fails the test when there is none.
const Line& lineStartingWith(const TextArea& area, const std::wstring& prefix)
{
    // rfind with start position 0 can only match at the beginning, so this is a starts-with test,
    // and the first matching line in layout order wins.
    for (const auto& line : area.getLayout().getLines())
        if (textOf(*line).rfind(prefix, 0) == 0)
            return *line;
    // On no match the failure is recorded and the test carries on with an empty static Line, so
    // later expectations fail on its empty text instead of reading through a dangling reference.
    ADD_FAILURE() << "no line starting with the prefix";
    static const Line none;
    return none;
}

// One joined string per stored line, in layout order, so a whole panel can be compared to a vector
// or searched with std::find.
std::vector<std::wstring> textsOf(const TextArea& area)
{
    std::vector<std::wstring> texts;
    for (const auto& line : area.getLayout().getLines())
        texts.push_back(textOf(*line));
    return texts;
}

// Adds no state of its own; workshop(), hangar(), node(), parts(), select(), storeSelection(),
// showWorkshop() and the device, view and world members come from WorkshopFixture.
class TankWorkshopMenuTest : public WorkshopFixture
{
};

// Runs right after fixture setup, before showWorkshop, so the preview tank holder is still empty
// and both the carousel group and the preview store are hidden.
TEST_F(TankWorkshopMenuTest, TheHangarSceneHoldsTheCarouselAndPreviewCopiesOfEveryPart)
{
    ASSERT_NE(workshop().getSceneManager(), nullptr);
    EXPECT_EQ(hangar().getActiveCamera(), node("WORKSHOP_CAMERA"));
    EXPECT_NE(node("WORKSHOP_AREA"), nullptr);
    EXPECT_NE(node("light1"), nullptr);
    irr::scene::ISceneNode* tank = node("WORKSHOP_TANK");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->getID(), 999);
    EXPECT_TRUE(tank->getChildren().empty());
    irr::scene::ISceneNode* group = node("WORKSHOP_PARTS");
    irr::scene::ISceneNode* store = node("SHOW_TANK_PARTS");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(group->getID(), 1000);
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(group->getScale(), vector3df(0.8f, 0.8f, 0.8f));
    EXPECT_EQ(store->getID(), 2000);
    EXPECT_FALSE(store->isVisible());

    // Each row ties a carousel group to its expected id, the name prefix of its preview copies and
    // its catalogue count; with a count of 3 the group must hold children with ids 0, 1 and 2, and
    // the store PLATFORM_0 to PLATFORM_2.
    struct Category
    {
        const char* name;
        irr::s32 id;
        const char* prefix;
        irr::u32 count;
    } categories[] = {
        {"WORKSHOP_PLATFORMS", 1001, "PLATFORM_", catalogue().getPlatformCount()},
        {"WORKSHOP_ARMORS", 1002, "ARMOR_", catalogue().getArmorCount()},
        {"WORKSHOP_TURRETS", 1003, "TURRET_", catalogue().getTurretCount()},
        {"WORKSHOP_SECONDARY_WEAPONS", 1004, "SECONDARY_WEAPON_", catalogue().getSecondaryWeaponCount()},
        {"WORKSHOP_KITS", 1005, "KIT_", catalogue().getKitCount()},
    };
    for (const Category& c : categories)
    {
        SCOPED_TRACE(c.name);
        irr::scene::ISceneNode* category = node(c.name);
        ASSERT_NE(category, nullptr);
        EXPECT_EQ(category->getID(), c.id);
        EXPECT_EQ(category->getParent(), group);
        // Exactly one carousel child per catalogue entry, with nothing extra in the group.
        EXPECT_EQ(category->getChildren().size(), c.count);
        for (irr::u32 i = 0; i < c.count; ++i)
        {
            // Carousel children are found by catalogue index used as scene id inside their
            // category, while preview copies are found by name under the store.
            EXPECT_NE(hangar().getSceneNodeFromId(static_cast<irr::s32>(i), category), nullptr) << i;
            const std::string copy = c.prefix + std::to_string(i);
            irr::scene::ISceneNode* preview = node(copy.c_str(), store);
            ASSERT_NE(preview, nullptr) << copy;
            EXPECT_EQ(preview->getParent(), store) << copy;
        }
    }
    // The barrels ride on their turrets in both copies.
    for (irr::u32 i = 0; i < catalogue().getTurretCount(); ++i)
    {
        irr::scene::ISceneNode* turret =
            hangar().getSceneNodeFromId(static_cast<irr::s32>(i), node("WORKSHOP_TURRETS"));
        // The search starts at the turret, so only its own barrel can match; barrel ids are (i +
        // 1) * 10, e.g. turret 0 holds id 10 and turret 2 holds id 30.
        irr::scene::ISceneNode* barrel = hangar().getSceneNodeFromId(static_cast<irr::s32>((i + 1) * 10), turret);
        ASSERT_NE(barrel, nullptr) << i;
        EXPECT_EQ(barrel->getParent(), turret);
        const std::string previewName = "BARREL_" + std::to_string(i);
        // The preview barrel is matched by the same index to the preview turret of that name.
        EXPECT_EQ(node(previewName.c_str())->getParent(), node(("TURRET_" + std::to_string(i)).c_str()));
    }
    // No secondary weapon and no kit are empty places with their index.
    irr::scene::ISceneNode* noWeapon = hangar().getSceneNodeFromId(
        static_cast<irr::s32>(TankWorkshop::kNoSecondaryWeapon), node("WORKSHOP_SECONDARY_WEAPONS"));
    ASSERT_NE(noWeapon, nullptr);
    // An empty node has no mesh, so selecting this place shows nothing while the index still
    // resolves to a node.
    EXPECT_EQ(noWeapon->getType(), irr::scene::ESNT_EMPTY);
    // For kits the empty place is index 0, the first of the ids 0 to count - 1 checked in the loop
    // above.
    irr::scene::ISceneNode* noKit = hangar().getSceneNodeFromId(0, node("WORKSHOP_KITS"));
    ASSERT_NE(noKit, nullptr);
    EXPECT_EQ(noKit->getType(), irr::scene::ESNT_EMPTY);
}

// The start menu never shows the hangar: its models and textures are loaded when the
// workshop is first shown, and the shown workshop has its preview tank.
TEST_F(TankWorkshopMenuTest, TheHangarIsLoadedWhenTheWorkshopIsFirstShownNotWithTheMenus)
{
    // Counts are taken after fixture setup, so any growth measured below can only come from
    // showWorkshop.
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    const irr::u32 meshesAtStart = device->getSceneManager()->getMeshCache()->getMeshCount();
    const irr::u32 texturesAtStart = driver->getTextureCount();
    showWorkshop();
    EXPECT_GT(device->getSceneManager()->getMeshCache()->getMeshCount(), meshesAtStart);
    EXPECT_GT(driver->getTextureCount(), texturesAtStart);
    ASSERT_NE(node("WORKSHOP_TANK"), nullptr);
    EXPECT_FALSE(node("WORKSHOP_TANK")->getChildren().empty()) << "the preview tank stands in the hangar";
    // Hidden at setup, the carousel group becomes visible once the workshop is shown.
    EXPECT_TRUE(node("WORKSHOP_PARTS")->isVisible());
}

// Each case writes a selection to storage and reads it back; comparing inMessageOrder makes every
// field count, the gun and camouflage included.
TEST_F(TankWorkshopMenuTest, StoredSelectionIsValidatedKeyByKey)
{
    struct Case
    {
        const char* what;
        TankPartIndices stored;
        TankPartIndices expected;
    };
    // Gun 7 is out of range for turret 2, and only the gun falls back to 0: the turret keeps 2 and
    // the other keys keep their values.
    TankPartIndices turretAndGunApart = parts(0, 0, 2, 3, 0);
    turretAndGunApart.primaryWeapon = 7;
    TankPartIndices turretKept = parts(0, 0, 2, 3, 0);
    turretKept.primaryWeapon = 0;
    // Camouflage 8 is kept and 9 falls back to 0, so valid camouflages end at 8; a platform or kit
    // equal to its count is one past the last index and falls back to 0 on its own.
    const Case cases[] = {
        {"turret 2 with gun 7", turretAndGunApart, turretKept},
        {"camouflage 9", parts(0, 0, 0, 3, 0, 9), parts(0, 0, 0, 3, 0, 0)},
        {"camouflage 8", parts(0, 0, 0, 3, 0, 8), parts(0, 0, 0, 3, 0, 8)},
        {"platform past the list", parts(catalogue().getPlatformCount(), 1, 1, 1, 1), parts(0, 1, 1, 1, 1)},
        {"kit past the list", parts(1, 1, 1, 1, catalogue().getKitCount()), parts(1, 1, 1, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        storeSelection(c.stored);
        EXPECT_EQ(TankWorkshopMenu::readStoredSelection().inMessageOrder(), c.expected.inMessageOrder());
    }
}

// 1280x1024 is 1.25, below 4:3, so it is raised to 4:3; 2560x1080 is about 2.37, so it is cut to
// 16:9; 1920x1080 lies exactly on 16:9; a zero height gives 4:3 rather than a division result.
TEST_F(TankWorkshopMenuTest, CameraAspectIsHeldBetweenFourThirdsAndSixteenNinths)
{
    struct Case
    {
        irr::u32 width, height;
        irr::f32 aspect;
    } cases[] = {{1280, 1024, 4.f / 3.f}, {2560, 1080, 16.f / 9.f}, {1920, 1080, 1920.f / 1080.f}, {800, 0, 4.f / 3.f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TankWorkshopMenu::cameraAspect(c.width, c.height), c.aspect) << c.width << "x" << c.height;
    // The hangar camera reports 1024/768, exactly the 4:3 bound.
    EXPECT_FLOAT_EQ(hangar().getActiveCamera()->getAspectRatio(), 1024.f / 768.f);
}

TEST_F(TankWorkshopMenuTest, NavigationWrapsInEveryCategoryAndMovesTheTurretWithItsGun)
{
    showWorkshop();
    const irr::u32 counts[] = {catalogue().getPlatformCount(), catalogue().getArmorCount(),
                               catalogue().getTurretCount(), catalogue().getSecondaryWeaponCount(),
                               catalogue().getKitCount()};
    // Maps a category number to its selection field in the order navigation visits them: 0
    // platform, 1 armor, 2 turret, 3 secondary weapon, 4 kit.
    auto indexOf = [this](irr::u32 category) {
        const TankPartIndices& s = workshop().getSelectedParts();
        const irr::u32 indices[] = {s.platform, s.armor, s.turret, s.secondaryWeapon, s.kit};
        return indices[category];
    };
    // Reach platform (0) from the start category (armor) going down.
    workshop().previousCategory();
    // The loop relies on every index starting at 0: previousPart wraps to count - 1 and nextPart
    // wraps back to 0, e.g. with 3 turrets it goes 0 to 2 and back to 0.
    for (irr::u32 category = 0; category < 5; ++category)
    {
        SCOPED_TRACE(category);
        ASSERT_EQ(workshop().getCurrentCategory(), category);
        workshop().previousPart();
        EXPECT_EQ(indexOf(category), counts[category] - 1);
        workshop().nextPart();
        EXPECT_EQ(indexOf(category), 0u);
        // nextCategory moves from category k to k + 1, and from 4 it wraps to 0, as checked just
        // after the loop.
        workshop().nextCategory();
    }
    EXPECT_EQ(workshop().getCurrentCategory(), 0u) << "Up from the kits reaches the platforms";
    workshop().previousCategory();
    EXPECT_EQ(workshop().getCurrentCategory(), 4u) << "Down from the platforms reaches the kits";

    // A stored gun apart from its turret moves in step, wrapping within its own list.
    TankPartIndices apart = parts(0, 0, 0, 3, 0);
    apart.primaryWeapon = 2;
    select(apart);
    // The current category is still the kits (4) from the line above, so the first nextCategory
    // wraps to the platforms.
    workshop().nextCategory(); // platform
    workshop().nextCategory(); // armor
    workshop().nextCategory(); // turret
    // From turret 0 with gun 2, three nextPart presses give turret 1 with gun 0, turret 2 with gun
    // 1, then turret 0 with gun 0.
    const irr::u32 expected[][2] = {{1, 0}, {2, 1}, {0, 0}};
    for (const auto& step : expected)
    {
        workshop().nextPart();
        EXPECT_EQ(workshop().getSelectedParts().turret, step[0]);
        EXPECT_EQ(workshop().getSelectedParts().primaryWeapon, step[1]);
    }
}

TEST_F(TankWorkshopMenuTest, TurretAndGunStayWithinTheirListsInEveryOrderOfKeys)
{
    showWorkshop();
    const irr::u32 turrets = catalogue().getTurretCount();
    const irr::u32 guns = catalogue().getPrimaryWeaponCount();
    // From turret 1 with gun 0, L moves both down and wraps the gun to its last index. From 0 and
    // 0, L wraps the turret to its last index, and the gun follows to that index when it exists
    // among the guns, else to 0. The long key strings check that mixed presses end on the pair
    // given.
    struct Case
    {
        irr::u32 turret, gun;
        const char* keys; // R next part, L previous part
        irr::u32 turretAfter, gunAfter;
    } cases[] = {
        {1, 0, "L", 0, guns - 1}, // the stored pair [tank] turret=1, primary_weapon=0
        {0, 0, "L", turrets - 1, turrets - 1 < guns ? turrets - 1 : 0},
        {0, 2, "LLLRRRRRLRLL", 0, 0},
        {2, 0, "LRLRRRLLLLLLR", 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        TankPartIndices start = parts(0, 0, c.turret, 3, 0);
        start.primaryWeapon = c.gun;
        select(start);
        // nextCategory wraps, so this loop reaches the turret row from any start category.
        while (workshop().getCurrentCategory() != TankWorkshopSelection::kTurret)
            workshop().nextCategory();
        for (const char* key = c.keys; *key; ++key)
        {
            *key == 'R' ? workshop().nextPart() : workshop().previousPart();
            // Bounds are checked after every key, not only at the end, so an index that leaves its
            // list for a single step fails here.
            ASSERT_LT(workshop().getSelectedParts().turret, turrets);
            ASSERT_LT(workshop().getSelectedParts().primaryWeapon, guns);
        }
        EXPECT_EQ(workshop().getSelectedParts().turret, c.turretAfter);
        EXPECT_EQ(workshop().getSelectedParts().primaryWeapon, c.gunAfter);
    }
}

TEST_F(TankWorkshopMenuTest, ArrowButtonsFollowTheRowOfTheCurrentCategory)
{
    showWorkshop();
    // Row offsets from y 384, by category: platform at +153, armor at 0, turret at -76, secondary
    // weapon at -153, kit at -230. For the turret y = 384 - 76 = 308, giving a 45-pixel-high box
    // from 308 to 353.
    const irr::s32 rowOffsets[] = {153, 0, -76, -153, -230};
    workshop().previousCategory(); // platform
    for (irr::u32 category = 0; category < 5; ++category)
    {
        SCOPED_TRACE(category);
        const irr::s32 y = 384 + rowOffsets[category];
        EXPECT_EQ(workshop().getNextButton()->getRelativePosition(), irr::core::recti(716, y, 806, y + 45));
        EXPECT_EQ(workshop().getPreviousButton()->getRelativePosition(), irr::core::recti(256, y, 346, y + 45));
        // The up and down buttons stay in place whatever the category.
        EXPECT_EQ(workshop().getUpButton()->getRelativePosition(), irr::core::recti(467, 70, 557, 115));
        EXPECT_EQ(workshop().getDownButton()->getRelativePosition(), irr::core::recti(467, 642, 557, 687));
        workshop().nextCategory();
    }
}

TEST_F(TankWorkshopMenuTest, CarouselShowsOneTurnedPartPerCategoryAndOnlyTheCurrentOneSpins)
{
    showWorkshop();
    select(parts(0, 2, 0, 3, 3));
    // The whole category group is turned around Y for the selection: armor 2 gives 240 degrees and
    // kit 3 gives 270.
    EXPECT_FLOAT_EQ(node("WORKSHOP_ARMORS")->getRotation().Y, 240.f);
    EXPECT_FLOAT_EQ(node("WORKSHOP_KITS")->getRotation().Y, 270.f);
    // Only the selected child of each group is visible, and only the current category's child
    // carries an animator; armor is current after showWorkshop, the start category named in the
    // navigation test.
    for (const char* name :
         {"WORKSHOP_PLATFORMS", "WORKSHOP_ARMORS", "WORKSHOP_TURRETS", "WORKSHOP_SECONDARY_WEAPONS", "WORKSHOP_KITS"})
    {
        SCOPED_TRACE(name);
        int visible = 0;
        int turning = 0;
        for (irr::scene::ISceneNode* child : node(name)->getChildren())
        {
            visible += child->isVisible() ? 1 : 0;
            turning += child->getAnimators().empty() ? 0 : 1;
        }
        EXPECT_EQ(visible, 1);
        EXPECT_EQ(turning, std::string(name) == "WORKSHOP_ARMORS" ? 1 : 0);
    }
}

TEST_F(TankWorkshopMenuTest, PreviewTankMountsTheSelectedCopiesWithTheirScales)
{
    showWorkshop();
    // Platform scale is read on X and armor scale on Y, and each pair multiplies to 1, e.g. 0.95
    // times 1/0.95. The factor depends on the platform and armor pair: platform 2 gets 1 with
    // armor 2 but 0.9 with armor 0.
    struct Case
    {
        TankPartIndices chosen;
        irr::f32 platformScale, armorScale;
    } cases[] = {
        {parts(2, 2, 1, 0, 0), 1.f, 1.f},
        {parts(0, 0, 2, 3, 0), 0.95f, 1.f / 0.95f},
        {parts(1, 1, 0, 2, 1), 1.01f, 1.f / 1.01f},
        {parts(2, 0, 0, 1, 0), 0.9f, 1.f / 0.9f},
    };
    for (const Case& c : cases)
    {
        const TankPartIndices& s = c.chosen;
        // Platform and armor packed into one trace number, e.g. platform 2 with armor 0 shows 20.
        SCOPED_TRACE(s.platform * 10 + s.armor);
        select(s);
        irr::scene::ISceneNode* platform = node(("PLATFORM_" + std::to_string(s.platform)).c_str());
        irr::scene::ISceneNode* armor = node(("ARMOR_" + std::to_string(s.armor)).c_str());
        irr::scene::ISceneNode* turret = node(("TURRET_" + std::to_string(s.turret)).c_str());
        irr::scene::ISceneNode* weapon = node(("SECONDARY_WEAPON_" + std::to_string(s.secondaryWeapon)).c_str());
        irr::scene::ISceneNode* barrel = node(("BARREL_" + std::to_string(s.turret)).c_str());
        // The preview copies are chained tank, platform, armor, turret, with both the barrel and
        // the secondary weapon under the turret.
        EXPECT_EQ(platform->getParent(), node("WORKSHOP_TANK"));
        EXPECT_EQ(armor->getParent(), platform);
        EXPECT_EQ(turret->getParent(), armor);
        EXPECT_EQ(barrel->getParent(), turret);
        EXPECT_EQ(weapon->getParent(), turret);
        // A single child means the copies mounted for the previous case were taken off before the
        // new ones went on.
        EXPECT_EQ(node("WORKSHOP_TANK")->getChildren().size(), 1u);
        EXPECT_FLOAT_EQ(platform->getScale().X, c.platformScale);
        EXPECT_FLOAT_EQ(armor->getScale().Y, c.armorScale);
        EXPECT_FLOAT_EQ(barrel->getRotation().X, -15.f);
        EXPECT_EQ(turret->getAnimators().size(), 1u);
    }
}

TEST_F(TankWorkshopMenuTest, PointsPanelAndNoticeFollowTheBudget)
{
    showWorkshop();
    // The budget is 15 points. At 15 used, 0 remains in white, Create Tank is shown and the notice
    // hidden. At 17 used, -2 remains in red, the notice is shown and Create Tank hidden.
    struct Case
    {
        TankPartIndices chosen;
        const wchar_t* used;
        const wchar_t* remaining;
        irr::video::SColor colour;
        bool over;
    } cases[] = {
        {parts(2, 2, 1, 3, 0), L"Points used: 15", L"Points remaining: 0", irr::video::SColor(0xFFFFFFFF), false},
        {parts(2, 2, 2, 3, 0), L"Points used: 17", L"Points remaining: -2", irr::video::SColor(0xFFFF0000), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.used);
        select(c.chosen);
        // Comparing the whole line with its own prefix shows that nothing follows the number.
        EXPECT_EQ(textOf(lineStartingWith(*workshop().getPointsArea(), c.used)), c.used);
        const Line& remaining = lineStartingWith(*workshop().getPointsArea(), L"Points remaining: ");
        EXPECT_EQ(textOf(remaining), c.remaining);
        // The colour checked is that of the first piece, which carries the remaining count.
        EXPECT_EQ(remaining.getColors().at(0), c.colour);
        EXPECT_EQ(workshop().getNoticeArea()->isVisible(), c.over);
        EXPECT_EQ(workshop().getCreateTankButton()->isVisible(), !c.over);
    }
}

TEST_F(TankWorkshopMenuTest, PartInfoAndOverviewShowTheSelectedPartsValues)
{
    showWorkshop();
    select(parts(0, 1, 2, 3, 1));
    workshop().nextCategory(); // turret: primary weapon 2 reloads in 3000 ms
    const TextArea& info = *workshop().getPartInfoArea();
    // The part info and overview panels share one font, and the check below shows that it loaded.
    EXPECT_EQ(info.getLayout().getLines().at(0)->getFont(),
              workshop().getOverviewArea()->getLayout().getLines().at(0)->getFont());
    EXPECT_NE(info.getLayout().getLines().at(0)->getFont(), nullptr);
    // The title names the category, then a tab, then the selected turret's cost: 8 for turret 2.
    EXPECT_EQ(textOf(*info.getLayout().getLines().at(0)), L"Turret info \t COSTS: 8");
    const Line& reload = lineStartingWith(info, L"Reload time: ");
    // 3000 ms is shown in seconds with two decimals: 3000 / 1000 = 3.00.
    EXPECT_EQ(textOf(reload), L"Reload time: 3.00 seconds");
    // Label and value are separate pieces, the label grey and the value white.
    EXPECT_EQ(reload.getColors().at(0), irr::video::SColor(0xFFC8C8C8));
    EXPECT_EQ(reload.getColors().at(1), irr::video::SColor(0xFFFFFFFF));

    const TextArea& overview = *workshop().getOverviewArea();
    EXPECT_EQ(textOf(lineStartingWith(overview, L"Force: ")), L"Force: 4600");
    EXPECT_EQ(textOf(lineStartingWith(overview, L"Armor: ")), L"Armor: 150 hp");
    const std::vector<std::wstring> texts = textsOf(overview);
    // Secondary weapon index 3 is the choice without weapon, so the line after its heading is its
    // name with a trailing space.
    const auto heading = std::find(texts.begin(), texts.end(), L"[ Secondary weapon ]");
    ASSERT_NE(heading, texts.end());
    EXPECT_EQ(*(heading + 1), L"None ");
    // The kit section closes the overview, so its last line is kit 1's name.
    EXPECT_EQ(texts.back(), L"Night vision");

    workshop().nextCategory(); // the secondary weapon without weapon: title, empty line, description
    // The weaponless choice shows exactly three lines, with a cost of 0 and an empty spacer line.
    EXPECT_EQ(textsOf(info), (std::vector<std::wstring>{L"Secondary weapon info \t COSTS: 0", L"",
                                                        L"Choose this, if you don't want a secondary weapon."}));
}

TEST_F(TankWorkshopMenuTest, CamouflageRepaintsThePartsAndLeavesTheTexts)
{
    showWorkshop();
    select(parts(1, 1, 1, 0, 0, 0));
    const std::vector<std::wstring> info = textsOf(*workshop().getPartInfoArea());
    const std::vector<std::wstring> overview = textsOf(*workshop().getOverviewArea());
    workshop().setCamouflage(5);
    // getTexture returns the already loaded texture for a path, so pointer equality below shows
    // that each part carries the texture built for index 1 with camouflage 5.
    irr::video::ITexture* painted =
        view.getGuiEnvironment()->getVideoDriver()->getTexture(TankWorkshop::getCamouflageTexturePath(1, 5));
    ASSERT_NE(painted, nullptr);
    irr::scene::ISceneNode* carouselArmor = hangar().getSceneNodeFromId(1, node("WORKSHOP_ARMORS"));
    EXPECT_EQ(carouselArmor->getMaterial(0).getTexture(0), painted);
    EXPECT_EQ(node("ARMOR_1")->getMaterial(0).getTexture(0), painted);
    EXPECT_EQ(node("BARREL_1")->getMaterial(0).getTexture(0), painted);
    // The texts are unchanged: camouflage only changes textures.
    EXPECT_EQ(textsOf(*workshop().getPartInfoArea()), info);
    EXPECT_EQ(textsOf(*workshop().getOverviewArea()), overview);
}

TEST_F(TankWorkshopMenuTest, BrowsingLoadsNoMeshAndNoTexture)
{
    showWorkshop();
    irr::video::IVideoDriver* driver = view.getGuiEnvironment()->getVideoDriver();
    const irr::u32 meshes = hangar().getMeshCache()->getMeshCount();
    const irr::u32 textures = driver->getTextureCount();
    // Fifty steps through a four-step cycle of next part, up, down, up; each cycle climbs one
    // category, so parts change in every category, and each change must come from models that are
    // already loaded.
    for (int step = 0; step < 50; ++step)
    {
        switch (step % 4)
        {
        case 0:
            workshop().nextPart();
            break;
        case 1:
            workshop().nextCategory();
            break;
        case 2:
            workshop().previousCategory();
            break;
        default:
            workshop().nextCategory();
        }
    }
    EXPECT_EQ(hangar().getMeshCache()->getMeshCount(), meshes);
    EXPECT_EQ(driver->getTextureCount(), textures);
}

TEST_F(TankWorkshopMenuTest, RebuildingTheWorkshopNeverGrowsTheCollisionModelsAgain)
{
    // Armor 1's collision model is loaded once before the rebuild, to give a reference bounding
    // box.
    const irr::core::stringc path = catalogue().getArmor(1)->collisionModelPath;
    irr::scene::IAnimatedMesh* mesh = world->getCollisionModels().load(&hangar(), path);
    ASSERT_NE(mesh, nullptr);
    const irr::core::aabbox3df before = mesh->getBoundingBox();
    // cleanup and init over the same device leave the second workshop sharing the first one's mesh
    // cache.
    view.cleanup();
    view.init(DeviceLease{device}); // a second workshop over the same mesh cache
    ASSERT_NE(workshop().getSceneManager(), nullptr);
    const irr::core::aabbox3df after = world->getCollisionModels().load(&hangar(), path)->getBoundingBox();
    // Equal boxes after the second build show the cached collision mesh was not transformed a
    // second time.
    EXPECT_EQ(after.MinEdge, before.MinEdge);
    EXPECT_EQ(after.MaxEdge, before.MaxEdge);
}

TEST_F(TankWorkshopMenuTest, ShowingAgainPutsThePreviewTankBackAndClearsTheCreatedFlag)
{
    showWorkshop();
    irr::scene::TankAnimator* assembly = workshop().getAssemblyAnimator();
    ASSERT_NE(assembly, nullptr);
    const vector3df start = node("WORKSHOP_TANK")->getPosition();
    // Starting assembly hides the workshop and adds the two front light sprites to the scene.
    workshop().startAssembly();
    EXPECT_TRUE(workshop().isAssembling());
    EXPECT_NE(node("left_front_light_sprite"), nullptr);
    EXPECT_NE(node("right_front_light_sprite"), nullptr);
    EXPECT_FALSE(workshop().isVisible());
    // The tank is moved and the created flag set only so that the next showWorkshop has both to
    // reset.
    node("WORKSHOP_TANK")->setPosition(vector3df(1, 2, 3));
    workshop().setTankCreated(true);
    showWorkshop();
    EXPECT_FALSE(workshop().isAssembling());
    EXPECT_FALSE(workshop().isTankCreated());
    // The same animator object survives the reshow; only the preview tank is rebuilt.
    EXPECT_EQ(workshop().getAssemblyAnimator(), assembly);
    EXPECT_EQ(node("WORKSHOP_TANK")->getPosition(), start);
    EXPECT_EQ(node("left_front_light_sprite"), nullptr) << "the head lights go with the rebuilt preview";
}
} // namespace
