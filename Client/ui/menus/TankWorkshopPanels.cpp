// The tank workshop's buttons, text panels and title, and the texts they show: the part
// info of the current category, the points panel and the tank overview.
#include "ui/menus/TankWorkshopPanels.h"

#include "core/EngineRef.h"
#include "ui/Line.h"
#include "ui/UserInterface.h"
#include "ui/menus/MenuImageButton.h"
#include "ui/menus/TankWorkshopSelection.h"
#include "ui/widgets/TextArea.h"
#include "world/Armor.h"
#include "world/Platform.h"
#include "world/Projectile.h"
#include "world/TankWorkshop.h"
#include "world/Weapon.h"

#include <IGUIButton.h>
#include <IGUIEnvironment.h>
#include <IGUIImage.h>
#include <IVideoDriver.h>

#include <cstdio>
#include <string>

using irr::core::recti;
using irr::core::stringw;

namespace
{
// Colours in ARGB form, all fully opaque.
const irr::video::SColor kGrey(0xFFC8C8C8);
const irr::video::SColor kWhite(0xFFFFFFFF);
const irr::video::SColor kRed(0xFFFF0000);
// Height of the points panel. The random tank and camouflage buttons are placed by it, below the
// panel.
const irr::s32 kPointsAreaHeight = 115;
const char* const kInfoFont = "./media/fonts/stencil.xml";

// Signed 64-bit, so a negative remainder prints with its minus sign.
stringw number(irr::s64 value)
{
    return stringw(std::to_wstring(value).c_str());
}
// Cuts toward zero: 12.9 gives "12" and -0.5 gives "0".
stringw truncated(irr::f32 value)
{
    return number(static_cast<irr::s64>(value));
}
// Milliseconds as seconds with two decimals; 1500 gives "1.50".
stringw seconds(irr::s32 reloadMs)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<irr::f32>(reloadMs) / 1000.f);
    return stringw(text);
}

std::unique_ptr<Line> emptyLine()
{
    return std::make_unique<Line>();
}
// White unless a colour is given.
std::unique_ptr<Line> plain(const stringw& text, irr::video::SColor colour = kWhite)
{
    auto line = std::make_unique<Line>();
    line->addText(text, colour);
    return line;
}
// A grey label and its white value.
std::unique_ptr<Line> labelled(const wchar_t* label, const stringw& value)
{
    auto line = std::make_unique<Line>();
    line->addText(label, kGrey);
    line->addText(value, kWhite);
    return line;
}

// Null for a missing entry and for any part that is not a Weapon.
const Weapon* weaponOf(const PartInfo* entry)
{
    return entry ? dynamic_cast<const Weapon*>(entry->part.get()) : nullptr;
}

// Adds nothing when there is no weapon or shell template, so the section heading then stands
// alone.
void addPrimaryWeaponLines(std::vector<std::unique_ptr<Line>>& lines, const Weapon* weapon)
{
    const Projectile* shell = weapon ? weapon->getTemplate() : nullptr;
    if (!shell)
        return;
    lines.push_back(labelled(L"Reload time: ", seconds(weapon->getReloadTime()) + L" seconds"));
    lines.push_back(labelled(L"Damage: ", number(shell->getDamage())));
    lines.push_back(labelled(L"Range: ", truncated(shell->getRange()) + L" meters"));
    lines.push_back(labelled(L"Projectile speed: ", truncated(shell->getSpeed()) + L" km/h"));
}

// Unlike the primary weapon, this shows the clip size. A missing shell shows 0 damage and 0 range
// instead of dropping the lines.
void addSecondaryWeaponLines(std::vector<std::unique_ptr<Line>>& lines, const Weapon& weapon)
{
    const Projectile* shell = weapon.getTemplate();
    lines.push_back(labelled(L"Reload time: ", seconds(weapon.getReloadTime()) + L" seconds"));
    lines.push_back(labelled(L"Damage: ", number(shell ? shell->getDamage() : 0)));
    lines.push_back(labelled(L"Clipsize: ", number(weapon.getClipSize())));
    lines.push_back(labelled(L"Range: ", truncated(shell ? shell->getRange() : 0.f) + L" meters"));
}
} // namespace

// The screen size is read once here, and every widget below is placed by it. The text areas come
// first, because checkPoints needs the notice and the buttons that follow are placed under the
// points area.
TankWorkshopPanels::TankWorkshopPanels(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                                       const TankWorkshopSelection& chosen)
    : Environment(environment), menu(parent), selection(chosen)
{
    infoFont = environment->getFont(kInfoFont);
    const irr::core::dimension2du screen = environment->getVideoDriver()->getScreenSize();
    screenW = static_cast<irr::s32>(screen.Width);
    screenH = static_cast<irr::s32>(screen.Height);
    createTextAreas();
    createRandomTankButton();
    createNextButton();
    createPreviousButton();
    createUpButton();
    createDownButton();
    createCreateTankButton();
    createCamouflageButtons();
    createTitleImage();
}

// Fills the part info, the points and the overview, then runs checkPoints so the notice and Create
// Tank follow the totals just written.
void TankWorkshopPanels::showTexts(irr::u32 category)
{
    partInfo->setLines(partInfoText(category));
    updatePointsPanel();
    updateOverview();
    checkPoints();
}

void TankWorkshopPanels::focusCreateTank()
{
    Environment->setFocus(createTankButton);
}

// Read from the driver each time, as the menu's own size is.
void TankWorkshopPanels::placeArrows(irr::u32 category)
{
    const irr::core::dimension2du screen = Environment->getVideoDriver()->getScreenSize();
    const irr::s32 w = static_cast<irr::s32>(screen.Width);
    const irr::s32 h = static_cast<irr::s32>(screen.Height);
    // With h = 600, the rows for categories 0 to 4 are at y = 420, 300, 240, 180 and 120.
    const irr::s32 rise[TankWorkshopSelection::kCategoryCount] = {
        static_cast<irr::s32>(0.2 * h), 0, -static_cast<irr::s32>(0.1 * h), -static_cast<irr::s32>(0.2 * h),
        -static_cast<irr::s32>(0.3 * h)};
    const irr::s32 y = static_cast<irr::s32>(0.5 * h) + rise[category];
    const irr::s32 xNext = static_cast<irr::s32>(w - 0.3 * w);
    const irr::s32 xPrevious = static_cast<irr::s32>(0.25 * w);
    const irr::s32 top = (h / 100) * 10;
    const irr::s32 bottom = h - (h / 100) * 18;
    nextButton->setRelativePosition(irr::core::recti(xNext, y, xNext + 90, y + 45));
    previousButton->setRelativePosition(irr::core::recti(xPrevious, y, xPrevious + 90, y + 45));
    upButton->setRelativePosition(irr::core::recti(w / 2 - 45, top, w / 2 + 45, top + 45));
    downButton->setRelativePosition(irr::core::recti(w / 2 - 45, bottom, w / 2 + 45, bottom + 45));
}

// Creates the area as a child of the menu element with a size, a row limit and a top-left corner.
TextArea* TankWorkshopPanels::createTextArea(irr::s32 width, irr::s32 height, irr::u32 rows, irr::s32 x, irr::s32 y)
{
    TextArea* area = keptByParent(new TextArea(Environment, menu));
    area->setSize(width, height);
    area->setMaxLines(rows);
    area->setPosition(x, y);
    return area;
}

void TankWorkshopPanels::createTextAreas()
{
    // Part info sits at the bottom right, the overview at the top left and the points at the top
    // right, each 5 px from the edges.
    partInfo = createTextArea(300, 185, 10, screenW - 305, screenH - 190);
    overview = createTextArea(300, 355, 19, 5, 5);
    points = createTextArea(300, kPointsAreaHeight, 6, screenW - 305, 5);
    createInsufficientPointsNotice();
}

// Centred: with an 800 × 600 screen, the 200 × 40 box sits at 300, 280. It stays hidden until
// checkPoints finds the budget exceeded.
void TankWorkshopPanels::createInsufficientPointsNotice()
{
    notice = keptByParent(new TextArea(Environment, menu));
    notice->setSize(200, 40);
    notice->setMaxLines(6);
    notice->setPadding(10);
    notice->setPosition(screenW / 2 - 100, screenH / 2 - 20);
    notice->setVisible(false);
    notice->setWordWrap(false);
    notice->setTextAlignment(TextArea::kAlignCentre);
    notice->addLine(plain(L"Insufficient Points!!", kRed));
    notice->setVisible(false);
}

void TankWorkshopPanels::createRandomTankButton()
{
    const irr::s32 p = kPointsAreaHeight;
    // The button is not kept; it is told apart by its id, kGuiRandomTank. With p = 115 it spans y
    // 285 to 333, 28 px from the right edge.
    addMenuImageButton(Environment, menu, recti(screenW - 148, p + 170, screenW - 28, p + 218), kGuiRandomTank,
                       "TankWorkshopMenu Random Tank Button Sprite Bank", "media/textures/menu/btn_random.png");
}

void TankWorkshopPanels::createNextButton()
{
    // placeArrows moves this button, and the other arrows, to its row on each refresh.
    nextButton = addMenuImageButton(
        Environment, menu, recti(screenW - 110, screenH / 2 - 45, screenW - 20, screenH / 2), kGuiNextPart,
        "TankWorkshopMenu Next Button Sprite Bank", "media/textures/menu/btn_next.png", true);
}

void TankWorkshopPanels::createPreviousButton()
{
    previousButton = addMenuImageButton(Environment, menu, recti(10, screenH / 2 - 45, 110, screenH / 2),
                                        kGuiPreviousPart, "TankWorkshopMenu Previous Button Sprite Bank",
                                        "media/textures/menu/btn_previous.png", true);
}

void TankWorkshopPanels::createUpButton()
{
    // Up and down start at the previous button's place until the first placeArrows moves them.
    upButton = addMenuImageButton(Environment, menu, recti(10, screenH / 2 - 45, 110, screenH / 2), kGuiNextCategory,
                                  "TankWorkshopMenu Up Button Sprite Bank", "media/textures/menu/btn_up.png", true);
}

void TankWorkshopPanels::createDownButton()
{
    downButton =
        addMenuImageButton(Environment, menu, recti(10, screenH / 2 - 45, 55, screenH / 2), kGuiPreviousCategory,
                           "TankWorkshopMenu Down Button Sprite Bank", "media/textures/menu/btn_down.png", true);
}

void TankWorkshopPanels::createCreateTankButton()
{
    // Centred and 96 wide. y = h - (h / 100) * 10, so h = 768 gives 768 - 70 = 698.
    const irr::s32 x = static_cast<irr::s32>(0.5 * screenW - 48);
    const irr::s32 y = screenH - (screenH / 100) * 10;
    createTankButton =
        addMenuImageButton(Environment, menu, recti(x, y, x + 96, y + 48), kGuiCreateTank,
                           "TankWorkshopMenu Create Tank Button Sprite Bank", "media/textures/menu/btn_play.png");
}

void TankWorkshopPanels::createCamouflageButtons()
{
    // A grid of three per row, 55 px apart. For example, i = 4 goes to column 1, row 1: x = w -
    // 110, y = 115 + 10 + 55 = 180. Each id is kGuiCamouflageFirst + i.
    for (irr::s32 i = 0; i < static_cast<irr::s32>(TankWorkshop::kCamouflageCount); ++i)
    {
        const irr::s32 x = screenW - 165 + 55 * (i % 3);
        const irr::s32 y = kPointsAreaHeight + 10 + 55 * (i / 3);
        const std::string bank = "TankWorkshopMenu Camouflage" + std::to_string(i) + " Button Sprite Bank";
        const std::string image = "media/textures/menu/btn_camouflage" + std::to_string(i) + ".png";
        addMenuImageButton(Environment, menu, recti(x, y, x + 45, y + 45), kGuiCamouflageFirst + i, bank.c_str(),
                           image.c_str(), true);
    }
}

void TankWorkshopPanels::createTitleImage()
{
    irr::video::ITexture* title =
        Environment->getVideoDriver()->getTexture("./media/textures/menu/customise_your_tank.png");
    // A missing texture counts as width 0, so the image is then placed at the screen's centre
    // line.
    const irr::s32 width = title ? static_cast<irr::s32>(title->getOriginalSize().Width) : 0;
    irr::gui::IGUIImage* image =
        Environment->addImage(title, irr::core::position2di(screenW / 2 - width / 2, 10), true, menu, -1);
    if (image)
        image->setVisible(false);
}

void TankWorkshopPanels::checkPoints()
{
    // Only a total above the budget counts as over; spending exactly the budget is allowed. Create
    // Tank is hidden while the total is over.
    const bool over = TankWorkshop::getInstance()->getPointBudget() < selection.getPointsUsed();
    notice->setVisible(over);
    if (createTankButton)
        createTankButton->setVisible(!over);
}

void TankWorkshopPanels::updatePointsPanel()
{
    const irr::u32 budget = TankWorkshop::getInstance()->getPointBudget();
    const irr::u32 used = selection.getPointsUsed();
    // The subtraction is done unsigned and then cast. A budget of 100 and 120 used wrap to
    // 4294967276, and the cast turns that into -20, which is then shown in red.
    const irr::s32 remaining = static_cast<irr::s32>(budget - used);
    Lines lines;
    lines.push_back(plain(L"This is an overview of the points. These points can be used to compose your tank."));
    lines.push_back(emptyLine());
    lines.push_back(plain(stringw(L"Points: ") + number(budget)));
    lines.push_back(plain(stringw(L"Points used: ") + number(used)));
    lines.push_back(plain(stringw(L"Points remaining: ") + number(remaining), remaining < 0 ? kRed : kWhite));
    points->setLines(std::move(lines));
}

void TankWorkshopPanels::updateOverview()
{
    const TankPartIndices& parts = selection.getParts();
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    Lines lines;
    auto title = std::make_unique<Line>(infoFont);
    title->addText(L"TANK OVERVIEW", kWhite);
    lines.push_back(std::move(title));
    lines.push_back(plain(L"[ Primary weapon ]"));
    // The weapon shown is the selection's primary weapon, not the turret's entry.
    addPrimaryWeaponLines(lines, weaponOf(catalogue.getPrimaryWeapon(parts.primaryWeapon)));
    lines.push_back(emptyLine());
    lines.push_back(plain(L"[ Secondary weapon ]"));
    if (const Weapon* secondary = weaponOf(catalogue.getSecondaryWeapon(parts.secondaryWeapon)))
        addSecondaryWeaponLines(lines, *secondary);
    else
        lines.push_back(plain(L"None ", kGrey));
    lines.push_back(emptyLine());
    lines.push_back(plain(L"[ Armor ]"));
    // The armor, platform and kit entries are dereferenced without a check, so the selected
    // indices must exist in the catalogue.
    const auto* armor = dynamic_cast<const Armor*>(catalogue.getArmor(parts.armor)->part.get());
    lines.push_back(labelled(L"Armor: ", number(armor ? armor->getMaxHitPoints() : 0) + L" hp"));
    lines.push_back(emptyLine());
    lines.push_back(plain(L"[ Platform ]"));
    const PartInfo& platformEntry = *catalogue.getPlatform(parts.platform);
    const auto* platform = dynamic_cast<const Platform*>(platformEntry.part.get());
    lines.push_back(labelled(L"Force: ", truncated(platform ? platform->getEngineForce() : 0.f)));
    lines.push_back(labelled(L"Speed: ", number(platformEntry.topSpeed) + L" km/h"));
    lines.push_back(emptyLine());
    lines.push_back(plain(L"[ Kit ]"));
    lines.push_back(plain(catalogue.getKit(parts.kit)->description, kGrey));
    overview->setLines(std::move(lines));
}

TankWorkshopPanels::Lines TankWorkshopPanels::partInfoText(irr::u32 category) const
{
    static const wchar_t* const titles[TankWorkshopSelection::kCategoryCount] = {
        L"Platform info ", L"Armor info ", L"Turret info ", L"Secondary weapon info ", L"Kit info "};
    const TankWorkshop& catalogue = *TankWorkshop::getInstance();
    const TankPartIndices& parts = selection.getParts();
    // Indexed by category in the same order as titles. The current category's entry must exist,
    // because it is dereferenced on the next line.
    const PartInfo* entries[TankWorkshopSelection::kCategoryCount] = {
        catalogue.getPlatform(parts.platform), catalogue.getArmor(parts.armor), catalogue.getTurret(parts.turret),
        catalogue.getSecondaryWeapon(parts.secondaryWeapon), catalogue.getKit(parts.kit)};
    const PartInfo& entry = *entries[category];
    Lines lines;
    auto title = std::make_unique<Line>(infoFont);
    // The tab separates the category title from its cost in the title font.
    title->addText(stringw(titles[category]) + L"\t", kWhite);
    title->addText(stringw(L" COSTS: ") + number(entry.cost), kWhite);
    lines.push_back(std::move(title));
    lines.push_back(emptyLine());
    if (category == TankWorkshopSelection::kPlatform)
    {
        const auto* platform = dynamic_cast<const Platform*>(entry.part.get());
        lines.push_back(labelled(L"Force: ", truncated(platform ? platform->getEngineForce() : 0.f)));
        lines.push_back(labelled(L"Speed: ", number(entry.topSpeed) + L" km/h"));
        lines.push_back(labelled(L"Mass: ", number(entry.mass) + L" kg"));
        lines.push_back(emptyLine());
    }
    else if (category == TankWorkshopSelection::kArmor)
    {
        const auto* armor = dynamic_cast<const Armor*>(entry.part.get());
        lines.push_back(labelled(L"Armor: ", number(armor ? armor->getMaxHitPoints() : 0) + L" hp"));
        lines.push_back(labelled(L"Mass: ", number(entry.mass) + L" kg"));
        lines.push_back(emptyLine());
    }
    else if (category == TankWorkshopSelection::kTurret)
    {
        // The turret's text shows its primary weapon's numbers, looked up by the selection's
        // primary weapon index.
        addPrimaryWeaponLines(lines, weaponOf(catalogue.getPrimaryWeapon(parts.primaryWeapon)));
        lines.push_back(emptyLine());
    }
    else if (category == TankWorkshopSelection::kSecondaryWeapon)
    {
        // Lines are added only when the entry's part is a Weapon; otherwise the description
        // follows the blank line directly.
        if (const Weapon* weapon = weaponOf(&entry))
        {
            addSecondaryWeaponLines(lines, *weapon);
            lines.push_back(emptyLine());
        }
    }
    // Every category's text ends with the entry's description.
    lines.push_back(plain(entry.description));
    return lines;
}
