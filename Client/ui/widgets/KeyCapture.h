#pragma once

#include <IEventReceiver.h>

namespace irr
{
namespace gui
{

// The binding state of a key box: the bound key code and the two steps before a new one
// is taken. Focus arms the box; a left-button release while armed starts the capture; while
// capturing, the next key or left, right or middle button release is the new key. Losing
// the focus ends a capture. The box feeds it its events and acts on the outcome.
class KeyCapture
{
public:
    enum class MouseOutcome
    {
        kPassOn, // not the box's business
        kConsumed, // taken, nothing bound
        kCaptured // the button's code is the new key
    };

    explicit KeyCapture(u32 keyCode) : key(keyCode) {}

    void onFocused() { armed = true; }
    void onFocusLost() { capturing = false; }
    // With kCaptured, code is 1, 2 or 4 for the left, right or middle button.
    MouseOutcome onMouse(EMOUSE_INPUT_EVENT kind, u32& code);

    u32 getKey() const { return key; }
    void setKey(u32 keyCode) { key = keyCode; }
    bool isCapturing() const { return capturing; }
    bool isArmed() const { return armed; }

private:
    u32 key;
    bool capturing = false;
    bool armed = false;
};

// The display name of a key code; "NONE" for a code without one (0 and above 251 too). The
// settings file spells several keys differently.
const c8* keyDisplayName(u32 keyCode);

} // namespace gui
} // namespace irr
