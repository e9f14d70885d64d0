#pragma once

#include "ui/menus/IMenuView.h"

// The menus that are not built yet. Each is an empty full-screen view that says so in
// the log when it is shown; its own class replaces it here when it is written.
class UnbuiltMenu : public IMenuView
{
public:
    UnbuiltMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment, const char* menuName);
    void show() override;

private:
    const char* name;
};

class OptionsMenu : public UnbuiltMenu
{
public:
    OptionsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
        : UnbuiltMenu(parent, environment, "OptionsMenu")
    {
    }
};

class InGameOptionsMenu : public UnbuiltMenu
{
public:
    InGameOptionsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
        : UnbuiltMenu(parent, environment, "InGameOptionsMenu")
    {
    }
};

class CreditsMenu : public UnbuiltMenu
{
public:
    CreditsMenu(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
        : UnbuiltMenu(parent, environment, "CreditsMenu")
    {
    }
};
