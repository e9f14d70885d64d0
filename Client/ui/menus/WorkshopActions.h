#pragma once

#include <irrTypes.h>

struct MenuActionContext;
class TankWorkshopMenu;

// The tank workshop's actions: its buttons and, while it is the menu, the arrow keys and
// Return.
class WorkshopActions
{
public:
    explicit WorkshopActions(const MenuActionContext& context) : context(context) {}

    void randomTank();
    void nextPart();
    void previousPart();
    void nextCategory();
    void previousCategory();
    void createTank();
    void selectCamouflage(irr::s32 index);

private:
    TankWorkshopMenu* workshop() const;
    // The workshop while its selection may change; none during an assembly.
    TankWorkshopMenu* openWorkshop() const;
    // An assembly has begun: the selection stays as it was accepted.
    bool selectionFixed() const;

    const MenuActionContext& context;
};
