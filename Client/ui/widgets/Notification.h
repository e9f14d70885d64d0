#pragma once

#include "ui/INotification.h"
#include "ui/widgets/TextArea.h"

// A text area centred on the screen that hides itself once its duration has passed since
// its show time (whole seconds of the calendar clock; duration 0 never runs out).
class Notification : public TextArea, public INotification
{
public:
    Notification(irr::u32 durationSec, irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent);

    // Looks only at the times, not at visibility.
    bool isShowing() const override;
    void centerOnScreen();

    void setDisplayTime(irr::u32 seconds) override { duration = seconds; }
    void setShowTime(std::time_t now) override { showTime = static_cast<irr::u32>(now); }
    irr::u32 getDisplayTime() const { return duration; }
    irr::u32 getShowTime() const { return showTime; }
    void clear() override { TextArea::clear(); }
    void addTextLine(const irr::core::stringw& text, irr::video::SColor colour) override;
    void setVisible(bool visible) override { TextArea::setVisible(visible); }

    void draw() override;

private:
    irr::u32 showTime = 0;
    irr::u32 duration;
};
