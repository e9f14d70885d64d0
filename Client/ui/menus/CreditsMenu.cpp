/*
 * Builds the static credits screen: the background, a framed text area filled row by row from
 * kCreditRows, a transparent strip of three library badges below it, and the Back and Quit
 * buttons. Everything is created in the constructor and the menu ends hidden, so showing it only
 * makes the prepared elements visible.
 */
#include "ui/menus/CreditsMenu.h"

#include "core/EngineRef.h"
#include "ui/Line.h"
#include "ui/UserInterface.h"
#include "ui/menus/MenuImageButton.h"
#include "ui/widgets/TextArea.h"

#include <IGUIEnvironment.h>
#include <IVideoDriver.h>

#include <memory>
#include <vector>

using irr::core::recti;

namespace
{
// One credits row; a null text becomes an empty Line, which serves as spacing between groups.
struct CreditRow
{
    const wchar_t* text; // none: an empty row
    irr::u32 colour;
};

constexpr irr::u32 kHeading = 0xFF0A0A0A;
constexpr irr::u32 kName = 0xFFFFFFFF;

const CreditRow kCreditRows[] = {
    {L"Developers:", kHeading},
    {L"Developer 1", kName},
    {L"Developer 2", kName},
    {L"Developer 3", kName},
    {L"Developer 4", kName},
    {nullptr, 0},
    {L"Graphic Artist:", kHeading},
    {L"Artist 1", kName},
    {L"Artist 2", kName},
    {nullptr, 0},
    {L"Special thanks:", 0xFF0A0A11},
    {L"Helper 1 (helper-one)", kName},
    {L"Helper 2 (helper-two)", kName},
    {L"Helper 3 (helper-three)", kName},
    {L"Helper 4 (helper-four)", kName},
    {nullptr, 0},
    {L"www.example.org", 0xFF191970},
    {nullptr, 0},
};
} // namespace

CreditsMenu::CreditsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
    : IMenuView(parent, environment)
{
    addBackground();
    createCredits();
    // Half and a quarter of the screen width place the buttons. At 800 by 600, Back spans x 336 to
    // 464 and Quit spans x 552 to 648, both from y 528 to 576.
    const irr::s32 w = static_cast<irr::s32>(static_cast<irr::u32>(screenWidth()) / 2);
    const irr::s32 quarter = static_cast<irr::s32>(static_cast<irr::u32>(screenWidth()) / 4);
    const irr::s32 h = screenHeight();
    addMenuImageButton(Environment, this, recti(w - 64, h - 72, w + 64, h - 24), kGuiBackToStartMenu,
                       "CreditsMenu Back Button Sprite Bank", "media/textures/menu/btn_back.png");
    addMenuImageButton(Environment, this, recti(w + quarter - 48, h - 72, w + quarter + 48, h - 24), kGuiQuit,
                       "CreditsMenu Quit Button Sprite Bank", "media/textures/menu/btn_quit.png");
    IMenuView::hide();
}

void CreditsMenu::createCredits()
{
    const irr::u32 w = static_cast<irr::u32>(screenWidth());
    const irr::u32 h = static_cast<irr::u32>(screenHeight());
    TextArea* credits = keptByParent(new TextArea(Environment, this));
    credits->setSize(400, 330);
    credits->setBackgroundColor(irr::video::SColor(0xE1646464));
    credits->setBorderColor(irr::video::SColor(0xFFFFFFFF));
    // The table's 18 rows fit within the 20-line limit set here.
    credits->setMaxLines(20);
    credits->setPadding(15);
    credits->setFont(Environment->getFont("./media/fonts/fontlucida_rtt2.png"));
    // 165 is half the area's 330-pixel height, so the area is centred vertically and then raised
    // 70 pixels. At a height of 600 its top is 65, and the badge row starts 40 pixels below its
    // bottom, at 435.
    const irr::s32 top = static_cast<irr::s32>(h / 2) - 165 - 70;
    credits->setPosition(static_cast<irr::s32>(w / 2) - 200, top);
    credits->setTextAlignment(0);
    std::vector<std::unique_ptr<Line>> rows;
    for (const CreditRow& row : kCreditRows)
    {
        auto line = std::make_unique<Line>(0u);
        if (row.text)
            line->addText(row.text, irr::video::SColor(row.colour));
        rows.push_back(std::move(line));
    }
    credits->setLines(std::move(rows));

    TextArea* logos = keptByParent(new TextArea(Environment, this));
    logos->setSize(600, 100);
    // The background and border have zero alpha, so only the badges themselves show.
    logos->setBackgroundColor(irr::video::SColor(0x00646464));
    logos->setBorderColor(irr::video::SColor(0x00FFFFFF));
    logos->setPadding(0);
    logos->setPosition(static_cast<irr::s32>(w / 2) - 300, top + 330 + 40);
    logos->setTextAlignment(0);
    logos->setWordWrap(false);
    irr::video::IVideoDriver* driver = Environment->getVideoDriver();
    // All three badges go into one Line so that they sit side by side.
    auto row = std::make_unique<Line>(0u);
    // The transparent "ww" pieces only leave a gap of two glyphs between the badges.
    row->addImage(driver->getTexture("media/textures/irrlicht_logo.png"));
    row->addText(L"ww", irr::video::SColor(0x00000000));
    row->addImage(driver->getTexture("media/textures/bullet_logo.png"));
    row->addText(L"ww", irr::video::SColor(0x00000000));
    row->addImage(driver->getTexture("media/textures/caudio_logo.png"));
    logos->addLine(std::move(row));
}
