#pragma once

// An options menu's controls as the menu actions see them (the start menu's options and the
// in-game options).
class IOptionsPage
{
public:
    virtual ~IOptionsPage() = default;
    // Every control back to its built-in default.
    virtual void standard() = 0;
    // Writes the controls to the settings file; false when the menu refused a value (it
    // then says why).
    virtual bool save() = 0;
};

// Stands in while no options menu is built: it saves nothing.
class NoOptionsPage final : public IOptionsPage
{
public:
    void standard() override {}
    bool save() override { return false; }
};
