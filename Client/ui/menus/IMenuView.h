#pragma once

#include <IGUIElement.h>

// Show and hide of every view: the element and each direct child (grandchildren are not
// touched) made visible and enabled, or invisible and disabled.
void showViewAndChildren(irr::gui::IGUIElement* view, bool shown);
// Enabled or disabled without changing visibility.
void enableViewAndChildren(irr::gui::IGUIElement* view, bool enabled);

// Base of the full-screen menus: covers the screen, starts hidden.
class IMenuView : public irr::gui::IGUIElement
{
public:
    IMenuView(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment);

    virtual void show();
    virtual void hide();
    virtual void enableAll();
    virtual void disableAll();

protected:
    // The start and credits menus' picture, scaled over the whole screen as the first child.
    void addBackground();
    // The in-game menus' picture, tinted so that the match shows through.
    void addInGameBackground();

    irr::s32 screenWidth() const;
    irr::s32 screenHeight() const;

private:
    void addFullScreenImage(const char* path, irr::video::SColor tint);
};
