#pragma once

#include "core/EngineRef.h"

#include <IGUIElement.h>

#include <string>
#include <vector>

namespace irr
{
namespace gui
{
class IGUIImage;
}
} // namespace irr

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
    ~IMenuView() override;

    // Loads the pictures still waiting for the menu's first drawing, then draws.
    void draw() override;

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

    // Gives image (a child of the menu) the picture at path the first time the menu is
    // drawn, not now: most menus are not shown for a long while or at all, and a
    // full-screen picture costs about 8 MiB (the engine keeps the decoded image beside the
    // driver's texture and its mip levels). missingLine is logged when it cannot be loaded.
    void setPictureWhenFirstDrawn(irr::gui::IGUIImage* image, const char* path, const std::string& missingLine);

private:
    void addFullScreenImage(const char* path, irr::video::SColor tint);
    void loadWaitingPictures();

    struct WaitingPicture
    {
        EngineRef<irr::gui::IGUIImage> image; // held while it waits
        std::string path;
        std::string missingLine;
    };
    std::vector<WaitingPicture> waitingPictures;
};
