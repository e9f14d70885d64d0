#pragma once

#include "ui/ILoadingMenu.h"
#include "ui/menus/IMenuView.h"

class TextArea;
namespace irr
{
namespace gui
{
class IGUIButton;
}
} // namespace irr

// The loading screen, from the connect request until the map is loaded: a full-screen
// picture, Cancel in the middle and the game server's announcement at the bottom.
class LoadingMenu : public IMenuView, public ILoadingMenu
{
public:
    LoadingMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment);

    void show() override;
    void hide() override;
    void clearText() override;
    // The title in yellow, the text in white, in place of what the area held.
    void showAnnouncement(const std::string& title, const std::string& text) override;

    TextArea* getTextArea() const { return textArea; }
    irr::gui::IGUIButton* getCancelButton() const { return cancelButton; }

private:
    irr::gui::IGUIButton* cancelButton;
    TextArea* textArea;
};
