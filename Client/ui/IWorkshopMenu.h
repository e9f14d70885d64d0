#pragma once

struct TankPartIndices;

// The tank workshop (menu 7) as the game input sees it.
class IWorkshopMenu
{
public:
    virtual ~IWorkshopMenu() = default;
    // Once the assembly of the chosen tank has played to its end: its parts, handed out
    // once per assembly (false before, after, and without one).
    virtual bool takeAssembledTank(TankPartIndices& parts) = 0;
};

// Stands in while no workshop is built: no tank is ever assembled.
class NoWorkshopMenu final : public IWorkshopMenu
{
public:
    bool takeAssembledTank(TankPartIndices&) override { return false; }
};
