#pragma once

#include <irrTypes.h>

// Ids of the full-screen menus (IMenu::showMenu, IMenu::getCurrentMenuId).
enum MenuId : irr::u32
{
    kMenuNone = 0,
    kMenuStart = 1,
    kMenuOptions = 2,
    kMenuLoading = 3,
    kMenuInGame = 4,
    kMenuInGameOptions = 5,
    kMenuCredits = 6,
    kMenuTankWorkshop = 7
};

// The menu container: one full-screen menu at a time.
class IMenu
{
public:
    virtual ~IMenu() = default;
    virtual void showMenu(irr::u32 menuId) = 0;
    virtual void hideMenu() = 0;
    virtual irr::u32 getCurrentMenuId() const = 0;
};

// Stands in while no menu container is built.
class NoMenu final : public IMenu
{
public:
    void showMenu(irr::u32) override {}
    void hideMenu() override {}
    irr::u32 getCurrentMenuId() const override { return kMenuNone; }
};
