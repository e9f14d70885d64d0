#pragma once

#include "ui/UserInterface.h"

#include <IGUIElement.h>

#include <memory>

class CreditsMenu;
class IMenuView;
class InGameMenu;
class InGameOptionsMenu;
class LoadingMenu;
class OptionsMenu;
class StartMenu;
class TankWorkshopMenu;
class IViewHost;
class WindowCursor;

namespace irr
{
namespace gui
{
class IGUIImage;
class IGUIStaticText;
} // namespace gui
} // namespace irr

// The container of the seven full-screen menus; exactly one of them (or none) is current.
// Also shows what the menus share: the version text, the title image, the mouse cursor
// and the GUI skin's colours. A child of the GUI root, owned by it; the View removes it.
class Menu : public irr::gui::IGUIElement, public IMenu
{
public:
    Menu(IViewHost* owner, irr::gui::IGUIEnvironment* environment);
    ~Menu() override;

    void showMenu(irr::u32 menuId) override;
    void hideMenu() override;
    irr::u32 getCurrentMenuId() const override { return currentMenuId; }

    StartMenu* getStartMenu() const { return startMenu; }
    OptionsMenu* getOptionsMenu() const { return optionsMenu; }
    InGameMenu* getInGameMenu() const { return inGameMenu; }
    InGameOptionsMenu* getInGameOptionsMenu() const { return inGameOptionsMenu; }
    LoadingMenu* getLoadingMenu() const { return loadingMenu; }
    TankWorkshopMenu* getTankWorkshopMenu() const { return tankWorkshopMenu; }
    CreditsMenu* getCreditsMenu() const { return creditsMenu; }
    irr::gui::IGUIStaticText* getVersionText() const { return version; }
    irr::gui::IGUIImage* getLogo() const { return logo; }
    // The menu of an id 1 to 7; none for any other id.
    IMenuView* getMenuView(irr::u32 menuId) const;

    // The menus and windows the network and core code reach (the HUD and the View are
    // added by the View), all borrowed.
    UserInterface::Parts getUserInterfaceParts() const;

    // The ten skin colours every menu switch restores.
    void applySkinColours();

private:
    void buildMenus();
    void addVersionAndLogo();
    void replaceCursor();
    // The engine's cursor made visible, with the game's picture where the engine cannot show it.
    void showCursor();
    void showSharedDecoration(bool shown);

    irr::u32 currentMenuId = kMenuNone;
    IViewHost* view;
    StartMenu* startMenu = nullptr;
    OptionsMenu* optionsMenu = nullptr;
    InGameMenu* inGameMenu = nullptr;
    InGameOptionsMenu* inGameOptionsMenu = nullptr;
    LoadingMenu* loadingMenu = nullptr;
    TankWorkshopMenu* tankWorkshopMenu = nullptr;
    CreditsMenu* creditsMenu = nullptr;
    irr::gui::IGUIStaticText* version = nullptr;
    irr::gui::IGUIImage* logo = nullptr;
    std::unique_ptr<WindowCursor> windowCursor; // on X11 only
};
