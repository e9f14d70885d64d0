#pragma once

// Operations every dialog window answers.
class IWindow
{
public:
    virtual ~IWindow() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    // False while the window takes no input (its menu is disabled).
    virtual bool isEnabled() const = 0;
    // Puts the window above the other windows of its menu.
    virtual void raise() = 0;
};

// What every do-nothing window answers.
class NoWindow : public virtual IWindow
{
public:
    void show() override {}
    void hide() override {}
    bool isVisible() const override { return false; }
    bool isEnabled() const override { return false; }
    void raise() override {}
};
