#pragma once

#include <string>

// The loading screen shown while a map loads.
class ILoadingMenu
{
public:
    virtual ~ILoadingMenu() = default;
    // Empties the loading screen's text area.
    virtual void clearText() = 0;
    // The game server's announcement in its place: the title, then the text (bytes off the
    // wire).
    virtual void showAnnouncement(const std::string& title, const std::string& text) = 0;
};

// Stands in while no loading screen is built.
class NoLoadingMenu final : public ILoadingMenu
{
public:
    void clearText() override {}
    void showAnnouncement(const std::string&, const std::string&) override {}
};
