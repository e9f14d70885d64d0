#pragma once

#include <IGUISkin.h>
#include <IGUIWindow.h>

// A movable dialog window with a title bar and its close, minimise and restore buttons,
// drawn with the GUI skin. Written on the engine's public window interface. The close
// button hides the window; it is never removed by its own controls.
class DialogWindow : public irr::gui::IGUIWindow
{
public:
    DialogWindow(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent, irr::s32 id,
                 const irr::core::recti& rectangle);

    bool OnEvent(const irr::SEvent& event) override;
    void draw() override;
    void updateAbsolutePosition() override;

    irr::gui::IGUIButton* getCloseButton() const override { return closeButton; }
    irr::gui::IGUIButton* getMinimizeButton() const override { return minimizeButton; }
    irr::gui::IGUIButton* getMaximizeButton() const override { return restoreButton; }
    bool isDraggable() const override { return draggable; }
    void setDraggable(bool on) override;
    void setDrawBackground(bool on) override;
    bool getDrawBackground() const override { return drawBackground; }
    void setDrawTitlebar(bool on) override;
    bool getDrawTitlebar() const override { return drawTitlebar; }
    irr::core::recti getClientRect() const override { return clientRect; }

protected:
    // Called when the title bar's close button is clicked.
    virtual void onCloseClicked();

private:
    irr::gui::IGUIButton* addTitleButton(irr::s32 right, irr::gui::EGUI_DEFAULT_ICON icon, const wchar_t* tooltip);
    void updateClientRect();
    void dragTo(const irr::core::position2di& mouse);

    irr::gui::IGUIButton* closeButton = nullptr;
    irr::gui::IGUIButton* minimizeButton = nullptr;
    irr::gui::IGUIButton* restoreButton = nullptr;
    irr::core::recti clientRect;
    irr::core::position2di dragStart;
    bool dragging = false;
    bool draggable = true;
    bool drawBackground = true;
    bool drawTitlebar = true;
};
