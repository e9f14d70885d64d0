#pragma once

#include <SColor.h>
#include <irrString.h>
#include <irrTypes.h>

#include <ctime>

// A centred text shown for a number of whole seconds (0: until hidden).
class INotification
{
public:
    virtual ~INotification() = default;
    virtual bool isShowing() const = 0;
    virtual void setDisplayTime(irr::u32 seconds) = 0;
    virtual void setShowTime(std::time_t now) = 0;
    virtual void clear() = 0;
    // Adds one line holding one text piece in the colour.
    virtual void addTextLine(const irr::core::stringw& text, irr::video::SColor colour) = 0;
    virtual void setVisible(bool visible) = 0;
};

// Stands in while no notification is built.
class NoNotification final : public INotification
{
public:
    bool isShowing() const override { return false; }
    void setDisplayTime(irr::u32) override {}
    void setShowTime(std::time_t) override {}
    void clear() override {}
    void addTextLine(const irr::core::stringw&, irr::video::SColor) override {}
    void setVisible(bool) override {}
};
