/*
 * Decides what a key box does with mouse events while a key is being bound, and names key codes
 * for display. onMouse() moves the box from armed to capturing on a left-button release. While
 * capturing, it reports the code of a left, right or middle button release. keyDisplayName() looks
 * codes up in a table indexed by code, falling back to a few fixed cases.
 */
#include "ui/widgets/KeyCapture.h"

namespace irr
{
namespace gui
{

KeyCapture::MouseOutcome KeyCapture::onMouse(EMOUSE_INPUT_EVENT kind, u32& code)
{
    // Nothing here stores the captured code or clears capturing. That is left to the caller acting
    // on kCaptured.
    if (capturing)
    {
        // Only the three buttons the bindings know; the wheel, moves and presses change nothing.
        if (kind == EMIE_LMOUSE_LEFT_UP)
            code = 1;
        else if (kind == EMIE_RMOUSE_LEFT_UP)
            code = 2;
        else if (kind == EMIE_MMOUSE_LEFT_UP)
            code = 4;
        else
            return MouseOutcome::kConsumed;
        return MouseOutcome::kCaptured;
    }
    if (!armed)
        return MouseOutcome::kPassOn;
    // While armed, every mouse event is consumed, but only a left-button release moves the box on
    // to capturing.
    if (kind == EMIE_LMOUSE_LEFT_UP)
    {
        capturing = true;
        armed = false;
    }
    return MouseOutcome::kConsumed;
}

const c8* keyDisplayName(u32 code)
{
    // The table has 124 entries, indexed by code. The button codes that onMouse() reports land
    // here: 1, 2 and 4 give "Left Mouse", "Right Mouse" and "Middle Mouse", and 65 gives "A".
    static const c8* const low[] = {
        "NONE",      "Left Mouse", "Right Mouse", "MOUSE_M",   "Middle Mouse",
        "XBUTTON_1", "XBUTTON_2",  "NONE",        "BACK",      "TAB",
        "NONE",      "NONE",       "CLEAR",       "RETURN",    "NONE",
        "NONE",      "SHIFT",      "CTRL",        "MENU",      "PAUSE",
        "CAPITAL",   "NONE",       "NONE",        "NONE",      "NONE",
        "NONE",      "NONE",       "ESCAPE",      "NONE",      "NONE",
        "NONE",      "NONE",       "SPACE",       "PRIOR",     "NEXT",
        "END",       "HOME",       "LEFT",        "UP",        "RIGHT",
        "DOWN",      "SELECT",     "PRINT",       "EXECUTE",   "SNAPSHOT",
        "INSERT",    "DELETE",     "HELP",        "0",         "1",
        "2",         "3",          "4",           "5",         "6",
        "7",         "8",          "9",           "NONE",      "NONE",
        "NONE",      "NONE",       "NONE",        "NONE",      "NONE",
        "A",         "B",          "C",           "D",         "E",
        "F",         "G",          "H",           "I",         "J",
        "K",         "L",          "M",           "N",         "O",
        "P",         "Q",          "R",           "S",         "T",
        "U",         "V",          "W",           "X",         "Y",
        "Z",         "LWIN",       "RWIN",        "APPS",      "NONE",
        "SLEEP",     "NUMPAD 0",   "NUMPAD 1",    "NUMPAD 2",  "NUMPAD 3",
        "NUMPAD 4",  "NUMPAD 5",   "NUMPAD 6",    "NUMPAD 7",  "NUMPAD 8",
        "NUMPAD 9",  "MULTIPLY",   "ADD",         "SEPARATOR", "SUBTRACT",
        "DECIMAL",   "DIVIDE",     "F1",          "F2",        "F3",
        "F4",        "F5",         "F6",          "F7",        "F8",
        "F9",        "F10",        "F11",         "F12",
    };
    if (code < sizeof low / sizeof low[0])
        return low[code];
    // Codes of 124 and above go through the switch, and any code not listed gives "NONE".
    switch (code)
    {
    case 144:
        return "NUMLOCK";
    case 187:
        return "+";
    case 188:
        return ",";
    case 189:
        return "-";
    case 190:
        return "PERIOD";
    case 250:
        return "PLAY";
    case 251:
        return "ZOOM";
    default:
        return "NONE";
    }
}

} // namespace gui
} // namespace irr
