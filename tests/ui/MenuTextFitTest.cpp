// The menus' texts fit the boxes they are given, with the fonts the media generator makes:
// the workshop's panels for every part, the options' labels and check boxes.
#include "WorkshopFixture.h"

#include "ui/hud/HUD.h"
#include "ui/menus/InGameOptionsMenu.h"
#include "ui/menus/Menu.h"
#include "ui/menus/OptionsMenu.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "ui/widgets/TextArea.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using MenuTextFitTest = WorkshopFixture;

// Where a piece of a laid-out panel runs past the panel's box, as "text @ x,y"; empty
// when every piece lies inside. On the null device the area lays out in screen
// coordinates, so the box is its absolute rectangle.
std::vector<std::string> piecesOutside(const TextArea& area)
{
    const irr::core::recti box = area.getAbsolutePosition();
    std::vector<std::string> outside;
    for (const GlyphBatches::PlacedPiece& piece : area.getLayout().getPlacedPieces())
    {
        const irr::core::recti covered(
            piece.position, piece.position + irr::core::position2di(static_cast<irr::s32>(piece.size.Width),
                                                                    static_cast<irr::s32>(piece.size.Height)));
        if (!box.isRectCollided(covered) || covered.LowerRightCorner.X > box.LowerRightCorner.X ||
            covered.LowerRightCorner.Y > box.LowerRightCorner.Y)
            outside.push_back(irr::core::stringc(piece.text).c_str() + std::string(" @ ") +
                              std::to_string(covered.LowerRightCorner.X - box.LowerRightCorner.X) + "," +
                              std::to_string(covered.LowerRightCorner.Y - box.LowerRightCorner.Y));
    }
    return outside;
}

// Every part of every category, described in the part info, summed up in the overview and
// counted in the points panel, stays inside the panels' boxes.
TEST_F(MenuTextFitTest, EveryPanelTextStaysInsideItsBox)
{
    showWorkshop();
    for (irr::u32 category = 0; category < TankWorkshopSelection::kCategoryCount; ++category)
        for (irr::u32 index = 0; index < TankWorkshopSelection::categoryCount(category); ++index)
        {
            SCOPED_TRACE("category " + std::to_string(category) + " part " + std::to_string(index));
            irr::u32 chosen[5] = {0, 0, 0, 0, 0};
            chosen[category] = index;
            select(parts(chosen[0], chosen[1], chosen[2], chosen[3], chosen[4]));
            while (workshop().getCurrentCategory() != category)
                workshop().nextCategory();
            for (TextArea* area :
                 {workshop().getPartInfoArea(), workshop().getOverviewArea(), workshop().getPointsArea()})
            {
                area->updateLayout();
                EXPECT_EQ(piecesOutside(*area), std::vector<std::string>());
                EXPECT_LE(area->getLayout().getDisplayLines().size(), area->getLayout().getMaxLines())
                    << "every row of the panel is shown";
            }
        }
}

// The labels and check boxes of both options menus draw their whole text inside their
// boxes with the GUI's font (the HUD gives it to the skin): a check box's text starts
// right of its square.
TEST_F(MenuTextFitTest, EveryLabelAndCheckBoxTextFitsItsBox)
{
    irr::gui::IGUISkin* skin = device->getGUIEnvironment()->getSkin();
    irr::gui::IGUIFont* guiFont = device->getGUIEnvironment()->getFont(HUD::skinFontPath);
    ASSERT_NE(guiFont, nullptr);
    const irr::s32 square = skin->getSize(irr::gui::EGDS_CHECK_BOX_WIDTH);
    std::vector<std::wstring> cut;
    std::function<void(irr::gui::IGUIElement*)> visit = [&](irr::gui::IGUIElement* element) {
        const irr::gui::EGUI_ELEMENT_TYPE type = element->getType();
        const std::wstring text = element->getText() ? element->getText() : L"";
        irr::s32 room = element->getRelativePosition().getWidth();
        irr::gui::IGUIFont* font = guiFont;
        if (type == irr::gui::EGUIET_STATIC_TEXT)
        {
            auto* label = static_cast<irr::gui::IGUIStaticText*>(element);
            if (label->getOverrideFont())
                font = label->getOverrideFont();
            if (label->isWordWrapEnabled())
                room = 1 << 20;
        }
        if (type == irr::gui::EGUIET_CHECK_BOX)
            room -= square + 5;
        if ((type == irr::gui::EGUIET_STATIC_TEXT || type == irr::gui::EGUIET_CHECK_BOX) && !text.empty() &&
            static_cast<irr::s32>(font->getDimension(text.c_str()).Width) > room)
            cut.push_back(text);
        for (irr::gui::IGUIElement* child : element->getChildren())
            visit(child);
    };
    visit(view.getMenu()->getOptionsMenu());
    visit(view.getMenu()->getInGameOptionsMenu());
    EXPECT_EQ(cut, std::vector<std::wstring>());
}
} // namespace
