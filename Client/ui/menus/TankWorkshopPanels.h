#pragma once

#include <irrTypes.h>

#include <memory>
#include <vector>

class Line;
class TankWorkshopSelection;
class TextArea;

namespace irr
{
namespace gui
{
class IGUIButton;
class IGUIElement;
class IGUIEnvironment;
class IGUIFont;
} // namespace gui
} // namespace irr

// The tank workshop's buttons, text panels and title, children of the workshop menu, and
// the texts they show after the selection it borrows from the menu: the part info of the
// current category, the points panel and the tank overview.
class TankWorkshopPanels
{
public:
    // Creates every widget under menu in the order they are drawn.
    TankWorkshopPanels(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* menu,
                       const TankWorkshopSelection& selection);
    TankWorkshopPanels(const TankWorkshopPanels&) = delete;
    TankWorkshopPanels& operator=(const TankWorkshopPanels&) = delete;

    // The texts of the current category, the points and the overview.
    void showTexts(irr::u32 category);
    // Over the budget: the notice instead of the Create Tank button.
    void checkPoints();
    // The arrows beside the current carousel and above and below the carousels.
    void placeArrows(irr::u32 category);
    void focusCreateTank();

    TextArea* getPartInfoArea() const { return partInfo; }
    TextArea* getOverviewArea() const { return overview; }
    TextArea* getPointsArea() const { return points; }
    TextArea* getNoticeArea() const { return notice; }
    irr::gui::IGUIButton* getCreateTankButton() const { return createTankButton; }
    irr::gui::IGUIButton* getNextButton() const { return nextButton; }
    irr::gui::IGUIButton* getPreviousButton() const { return previousButton; }
    irr::gui::IGUIButton* getUpButton() const { return upButton; }
    irr::gui::IGUIButton* getDownButton() const { return downButton; }

private:
    using Lines = std::vector<std::unique_ptr<Line>>;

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

    irr::gui::IGUIEnvironment* Environment;
    irr::gui::IGUIElement* menu;
    const TankWorkshopSelection& selection;
    irr::gui::IGUIFont* infoFont = nullptr;
    irr::s32 screenW = 0;
    irr::s32 screenH = 0;
    TextArea* partInfo = nullptr;
    TextArea* overview = nullptr;
    TextArea* points = nullptr;
    TextArea* notice = nullptr;
    irr::gui::IGUIButton* previousButton = nullptr;
    irr::gui::IGUIButton* nextButton = nullptr;
    irr::gui::IGUIButton* upButton = nullptr;
    irr::gui::IGUIButton* downButton = nullptr;
    irr::gui::IGUIButton* createTankButton = nullptr;
};
