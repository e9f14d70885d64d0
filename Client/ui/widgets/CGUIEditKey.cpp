#include "ui/widgets/CGUIEditKey.h"

#include <IAttributes.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IGUIStaticText.h>

namespace irr
{
namespace gui
{

namespace
{
// The names shown in the box; the settings file spells several keys differently.

const c8* nameOfCode(u32 code)
{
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
} // namespace

const c8* CGUIEditKey::getKeyName(u32 keyCode)
{
    return nameOfCode(keyCode);
}

CGUIEditKey::CGUIEditKey(u32 keyCode, const wchar_t* caption, IGUIEnvironment* environment, IGUIElement* parent,
                         const core::recti& rectangle)
    : IGUIEditBox(environment, parent, -1, rectangle)
{
    core::recti field = rectangle;
    field.UpperLeftCorner.X += 150;
    RelativeRect = DesiredRect = AbsoluteRect = AbsoluteClippingRect = field;
    frameRect = field;
    if (parent)
        updateAbsolutePosition();
    key = keyCode;
    IGUIElement::setText(core::stringw(nameOfCode(keyCode)).c_str());

    IGUIStaticText* label =
        environment->addStaticText(caption,
                                   core::recti(rectangle.UpperLeftCorner.X, rectangle.UpperLeftCorner.Y,
                                               rectangle.UpperLeftCorner.X + 140, rectangle.LowerRightCorner.Y),
                                   false, false, parent, -1, false);
    if (label)
        label->setTextAlignment(EGUIA_LOWERRIGHT, EGUIA_CENTER);

    setTabStop(true);
    setTabOrder(-1);
    insetFrame();
    breakText();
}

CGUIEditKey::~CGUIEditKey()
{
    if (overrideFont)
        overrideFont->drop();
}

void CGUIEditKey::setKey(u32 keyCode)
{
    key = keyCode;
    setText(core::stringw(nameOfCode(keyCode)).c_str());
}

bool CGUIEditKey::passOn(const SEvent& event)
{
    return Parent ? Parent->OnEvent(event) : false;
}

bool CGUIEditKey::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return passOn(event);
    switch (event.EventType)
    {
    case EET_GUI_EVENT:
        return onGuiEvent(event);
    case EET_MOUSE_INPUT_EVENT:
        return onMouseEvent(event);
    case EET_KEY_INPUT_EVENT:
        if (!capturing)
            return passOn(event);
        capture(static_cast<u32>(event.KeyInput.Key));
        return true;
    default:
        return passOn(event);
    }
}

bool CGUIEditKey::onGuiEvent(const SEvent& event)
{
    if (event.GUIEvent.Caller == this)
    {
        if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST && capturing)
            capturing = false;
        else if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUSED)
            armed = true;
    }
    return passOn(event);
}

bool CGUIEditKey::onMouseEvent(const SEvent& event)
{
    const EMOUSE_INPUT_EVENT kind = event.MouseInput.Event;
    if (capturing)
    {
        // Only the three buttons the bindings know; the wheel, moves and presses change nothing.
        if (kind == EMIE_LMOUSE_LEFT_UP)
            capture(1);
        else if (kind == EMIE_RMOUSE_LEFT_UP)
            capture(2);
        else if (kind == EMIE_MMOUSE_LEFT_UP)
            capture(4);
        return true;
    }
    if (armed)
    {
        if (kind == EMIE_LMOUSE_LEFT_UP)
        {
            capturing = true;
            armed = false;
        }
        return true;
    }
    return passOn(event);
}

void CGUIEditKey::capture(u32 keyCode)
{
    setKey(keyCode);
    if (Parent)
    {
        SEvent notice;
        notice.EventType = EET_GUI_EVENT;
        notice.GUIEvent.Caller = this;
        notice.GUIEvent.Element = nullptr;
        notice.GUIEvent.EventType = EGET_EDITBOX_MARKING_CHANGED;
        Parent->OnEvent(notice);
    }
    // The environment answers with the focus-lost event, which ends the capture.
    Environment->removeFocus(this);
}

video::SColor CGUIEditKey::getPaneColour() const
{
    return capturing ? video::SColor(255, 180, 180, 180) : video::SColor(255, 140, 140, 140);
}

void CGUIEditKey::insetFrame()
{
    IGUISkin* skin = Environment->getSkin();
    if (!border || !skin)
        return;
    const s32 x = skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
    const s32 y = skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
    frameRect.UpperLeftCorner.X += x;
    frameRect.UpperLeftCorner.Y += y;
    frameRect.LowerRightCorner.X -= x;
    frameRect.LowerRightCorner.Y -= y;
}

core::stringw CGUIEditKey::shownText() const
{
    if (!passwordBox)
        return Text;
    core::stringw hidden;
    for (u32 i = 0; i < Text.size(); ++i)
        hidden.append(passwordChar);
    return hidden;
}

// Lines as the box shows them: one line unless multi-line, split at line breaks and, with
// word wrap, at the last blank that keeps a line within the frame.
void CGUIEditKey::breakText()
{
    brokenText.clear();
    lastBreakFont = getActiveFont();
    const core::stringw text = shownText();
    if (!multiLine)
    {
        brokenText.push_back(text);
        return;
    }
    const s32 width = frameRect.getWidth();
    core::stringw line;
    for (u32 i = 0; i <= text.size(); ++i)
    {
        const wchar_t c = i < text.size() ? text[i] : L'\n';
        if (c == L'\n')
        {
            brokenText.push_back(line);
            line = L"";
            continue;
        }
        line.append(c);
        if (wordWrap && lastBreakFont && static_cast<s32>(lastBreakFont->getDimension(line.c_str()).Width) > width)
        {
            const s32 blank = line.findLast(L' ');
            if (blank > 0)
            {
                brokenText.push_back(line.subString(0, static_cast<u32>(blank)));
                line = line.subString(static_cast<u32>(blank) + 1, line.size());
            }
        }
    }
}

void CGUIEditKey::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;
    frameRect = AbsoluteRect;
    if (border)
    {
        skin->draw3DSunkenPane(this, getPaneColour(), false, true, frameRect, &AbsoluteClippingRect);
        insetFrame();
    }
    IGUIFont* font = getActiveFont();
    if (font && !Text.empty())
    {
        if (font != lastBreakFont)
            breakText();
        video::SColor colour = overrideColorEnabled ? overrideColor : skin->getColor(EGDC_BUTTON_TEXT);
        if (!isEnabled() && !overrideColorEnabled)
            colour = skin->getColor(EGDC_GRAY_TEXT);
        const s32 lineHeight = static_cast<s32>(font->getDimension(L"A").Height);
        const s32 total = lineHeight * static_cast<s32>(brokenText.size());
        s32 y = frameRect.UpperLeftCorner.Y;
        if (verticalAlign == EGUIA_CENTER)
            y += (frameRect.getHeight() - total) / 2;
        else if (verticalAlign == EGUIA_LOWERRIGHT)
            y = frameRect.LowerRightCorner.Y - total;
        for (u32 i = 0; i < brokenText.size(); ++i, y += lineHeight)
        {
            const s32 width = static_cast<s32>(font->getDimension(brokenText[i].c_str()).Width);
            s32 x = frameRect.UpperLeftCorner.X;
            if (horizontalAlign == EGUIA_CENTER)
                x += (frameRect.getWidth() - width) / 2;
            else if (horizontalAlign == EGUIA_LOWERRIGHT)
                x = frameRect.LowerRightCorner.X - width;
            core::recti lineRect(x, y, x + width, y + lineHeight);
            font->draw(brokenText[i].c_str(), lineRect, colour, false, false, &frameRect);
        }
    }
    IGUIElement::draw();
}

void CGUIEditKey::setText(const wchar_t* text)
{
    Text = text;
    if (maxChars && Text.size() > maxChars)
        Text = Text.subString(0, maxChars);
    breakText();
}

void CGUIEditKey::updateAbsolutePosition()
{
    const core::recti before = AbsoluteRect;
    IGUIElement::updateAbsolutePosition();
    if (before != AbsoluteRect)
        breakText();
}

void CGUIEditKey::setOverrideFont(IGUIFont* font)
{
    if (font == overrideFont)
        return;
    if (overrideFont)
        overrideFont->drop();
    overrideFont = font;
    if (overrideFont)
        overrideFont->grab();
    breakText();
}

IGUIFont* CGUIEditKey::getActiveFont() const
{
    if (overrideFont)
        return overrideFont;
    IGUISkin* skin = Environment->getSkin();
    return skin ? skin->getFont() : nullptr;
}

void CGUIEditKey::setOverrideColor(video::SColor color)
{
    overrideColor = color;
    overrideColorEnabled = true;
}

void CGUIEditKey::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
    horizontalAlign = horizontal;
    verticalAlign = vertical;
}

void CGUIEditKey::setWordWrap(bool enable)
{
    wordWrap = enable;
    breakText();
}

void CGUIEditKey::setMultiLine(bool enable)
{
    multiLine = enable;
    breakText();
}

void CGUIEditKey::setPasswordBox(bool enable, wchar_t character)
{
    passwordBox = enable;
    if (enable)
        passwordChar = character;
    breakText();
}

core::dimension2du CGUIEditKey::getTextDimension()
{
    core::dimension2du size;
    IGUIFont* font = getActiveFont();
    if (!font)
        return size;
    for (u32 i = 0; i < brokenText.size(); ++i)
    {
        const core::dimension2du line = font->getDimension(brokenText[i].c_str());
        size.Width = core::max_(size.Width, line.Width);
        size.Height += line.Height;
    }
    return size;
}

void CGUIEditKey::setMax(u32 max)
{
    maxChars = max;
    if (maxChars && Text.size() > maxChars)
        setText(Text.c_str());
}

void CGUIEditKey::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    out->addBool("OverrideColorEnabled", overrideColorEnabled);
    out->addColor("OverrideColor", overrideColor);
    out->addInt("MaxChars", static_cast<s32>(maxChars));
    out->addBool("WordWrap", wordWrap);
    out->addBool("MultiLine", multiLine);
    out->addBool("AutoScroll", autoScroll);
    out->addBool("PasswordBox", passwordBox);
    const wchar_t shown[2] = {passwordChar, 0};
    out->addString("PasswordChar", shown);
    out->addEnum("HTextAlign", horizontalAlign, GUIAlignmentNames);
    out->addEnum("VTextAlign", verticalAlign, GUIAlignmentNames);
    IGUIEditBox::serializeAttributes(out, options);
}

void CGUIEditKey::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIEditBox::deserializeAttributes(in, options);
    setOverrideColor(in->getAttributeAsColor("OverrideColor"));
    enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
    setMax(static_cast<u32>(in->getAttributeAsInt("MaxChars")));
    setWordWrap(in->getAttributeAsBool("WordWrap"));
    setMultiLine(in->getAttributeAsBool("MultiLine"));
    setAutoScroll(in->getAttributeAsBool("AutoScroll"));
    const core::stringw character = in->getAttributeAsStringW("PasswordChar");
    setPasswordBox(in->getAttributeAsBool("PasswordBox"), character.empty() ? L'*' : character[0]);
    setTextAlignment(static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
                     static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
}

} // namespace gui
} // namespace irr
