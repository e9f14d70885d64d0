#pragma once

#include "ui/IWindow.h"

#include <irrString.h>

// The dialog that adds a server to the list by name and "host:port".
class IAddServerWindow : public virtual IWindow
{
public:
    // Gives the window the GUI focus.
    virtual void focus() = 0;
    virtual irr::core::stringc getServerName() const = 0;
    virtual irr::core::stringc getServerHost() const = 0;
};

// Stands in while no add-server window is built.
class NoAddServerWindow final : public IAddServerWindow, public NoWindow
{
public:
    void focus() override {}
    irr::core::stringc getServerName() const override { return {}; }
    irr::core::stringc getServerHost() const override { return {}; }
};
