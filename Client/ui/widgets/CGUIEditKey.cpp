/*
 * Implements the key-binding box. OnEvent hands focus notices and mouse input to the KeyCapture
 * binding. While the binding captures, the next key code or captured mouse code goes to capture,
 * which renames the text, tells the parent and drops focus. Drawing lays out the KeyBoxLines lines
 * inside frameRect, which draw rebuilds from the absolute rectangle each frame, and the setters
 * that change text, font or wrapping rebreak the lines.
 */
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
// The field inside the sunken border, by the skin's text distances.
void insetFrame(IGUISkin* skin, core::recti& frame)
{
    // Without a skin the frame stays the full rectangle.
    if (!skin)
        return;
    // For example, a text distance of 2 insets each edge by 3, so a 200-pixel-wide field leaves
    // 194 for text.
    const s32 x = skin->getSize(EGDS_TEXT_DISTANCE_X) + 1;
    const s32 y = skin->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
    frame.UpperLeftCorner.X += x;
    frame.UpperLeftCorner.Y += y;
    frame.LowerRightCorner.X -= x;
    frame.LowerRightCorner.Y -= y;
}
} // namespace

const c8* CGUIEditKey::getKeyName(u32 keyCode)
{
    return keyDisplayName(keyCode);
}

CGUIEditKey::CGUIEditKey(u32 keyCode, const wchar_t* caption, IGUIEnvironment* environment, IGUIElement* parent,
                         const core::recti& rectangle)
    : IGUIEditBox(environment, parent, -1, rectangle), binding(keyCode)
{
    core::recti field = rectangle;
    // Only the part right of the 150-pixel offset becomes this element; the caption is a sibling
    // over the first 140 pixels, leaving a 10-pixel gap.
    field.UpperLeftCorner.X += 150;
    RelativeRect = DesiredRect = AbsoluteRect = AbsoluteClippingRect = field;
    frameRect = field;
    if (parent)
        updateAbsolutePosition();
    // The base setText is used here, and the lines are broken once at the end, after frameRect is
    // inset.
    IGUIElement::setText(core::stringw(keyDisplayName(keyCode)).c_str());

    IGUIStaticText* label =
        environment->addStaticText(caption,
                                   core::recti(rectangle.UpperLeftCorner.X, rectangle.UpperLeftCorner.Y,
                                               rectangle.UpperLeftCorner.X + 140, rectangle.LowerRightCorner.Y),
                                   false, false, parent, -1, false);
    if (label)
        label->setTextAlignment(EGUIA_LOWERRIGHT, EGUIA_CENTER);

    setTabStop(true);
    setTabOrder(-1);
    // frameRect is inset only when bordered, as in draw, so the first breaking uses the width draw
    // will use.
    if (border)
        insetFrame(Environment->getSkin(), frameRect);
    breakText();
}

CGUIEditKey::~CGUIEditKey() = default;

void CGUIEditKey::setKey(u32 keyCode)
{
    // This class's setText, so the lines are rebroken for the new name.
    binding.setKey(keyCode);
    setText(core::stringw(keyDisplayName(keyCode)).c_str());
}

bool CGUIEditKey::passOn(const SEvent& event)
{
    return Parent ? Parent->OnEvent(event) : false;
}

bool CGUIEditKey::OnEvent(const SEvent& event)
{
    // A disabled box handles nothing itself, so focus changes never reach the binding and no
    // capture can start.
    if (!isEnabled())
        return passOn(event);
    switch (event.EventType)
    {
    case EET_GUI_EVENT:
        // Only focus notices about this box move the binding's state; every GUI event is still
        // passed to the parent.
        if (event.GUIEvent.Caller == this && event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST)
            binding.onFocusLost();
        else if (event.GUIEvent.Caller == this && event.GUIEvent.EventType == EGET_ELEMENT_FOCUSED)
            binding.onFocused();
        return passOn(event);
    case EET_MOUSE_INPUT_EVENT:
        return onMouseEvent(event);
    case EET_KEY_INPUT_EVENT:
        // While capturing, the key event's code becomes the binding and the event goes no further.
        if (!binding.isCapturing())
            return passOn(event);
        capture(static_cast<u32>(event.KeyInput.Key));
        return true;
    default:
        return passOn(event);
    }
}

bool CGUIEditKey::onMouseEvent(const SEvent& event)
{
    u32 code = 0;
    // KeyCapture decides from the mouse event kind: a captured button code, an event it swallows,
    // or one for the parent.
    switch (binding.onMouse(event.MouseInput.Event, code))
    {
    case KeyCapture::MouseOutcome::kCaptured:
        capture(code);
        return true;
    case KeyCapture::MouseOutcome::kConsumed:
        return true;
    default:
        return passOn(event);
    }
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
        // The marking-changed kind is how this box reports a new key; the parent's answer is
        // ignored.
        Parent->OnEvent(notice);
    }
    // The environment answers with the focus-lost event, which ends the capture.
    Environment->removeFocus(this);
}

video::SColor CGUIEditKey::getPaneColour() const
{
    // A lighter pane marks a running capture.
    return binding.isCapturing() ? video::SColor(255, 180, 180, 180) : video::SColor(255, 140, 140, 140);
}

void CGUIEditKey::breakText()
{
    // Lines are broken against frameRect's width, so frameRect must be current; draw reassigns it
    // before it may rebreak.
    lines.rebreak(Text, getActiveFont(), frameRect.getWidth(), {multiLine, wordWrap, passwordBox, passwordChar});
}

void CGUIEditKey::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;
    // Rebuilt from AbsoluteRect each frame, so moving the element never leaves a stale inset.
    frameRect = AbsoluteRect;
    if (border)
    {
        skin->draw3DSunkenPane(this, getPaneColour(), false, true, frameRect, &AbsoluteClippingRect);
        insetFrame(skin, frameRect);
    }
    IGUIFont* font = getActiveFont();
    if (font && !Text.empty())
    {
        // A skin font change, which calls no setter here, is caught by comparing with the font the
        // lines were broken with.
        if (font != lines.getBreakFont())
            breakText();
        video::SColor colour = overrideColorEnabled ? overrideColor : skin->getColor(EGDC_BUTTON_TEXT);
        // Disabled text turns grey only when no override colour is enabled.
        if (!isEnabled() && !overrideColorEnabled)
            colour = skin->getColor(EGDC_GRAY_TEXT);
        const s32 lineHeight = static_cast<s32>(font->getDimension(L"A").Height);
        const core::array<core::stringw>& shown = lines.get();
        const s32 total = lineHeight * static_cast<s32>(shown.size());
        s32 y = frameRect.UpperLeftCorner.Y;
        // For example, one 14-pixel line centred in a 30-pixel field starts 8 pixels down; taller
        // text starts above the field and is clipped to frameRect.
        if (verticalAlign == EGUIA_CENTER)
            y += (frameRect.getHeight() - total) / 2;
        else if (verticalAlign == EGUIA_LOWERRIGHT)
            y = frameRect.LowerRightCorner.Y - total;
        for (u32 i = 0; i < shown.size(); ++i, y += lineHeight)
        {
            const s32 width = static_cast<s32>(font->getDimension(shown[i].c_str()).Width);
            s32 x = frameRect.UpperLeftCorner.X;
            if (horizontalAlign == EGUIA_CENTER)
                x += (frameRect.getWidth() - width) / 2;
            else if (horizontalAlign == EGUIA_LOWERRIGHT)
                x = frameRect.LowerRightCorner.X - width;
            core::recti lineRect(x, y, x + width, y + lineHeight);
            font->draw(shown[i].c_str(), lineRect, colour, false, false, &frameRect);
        }
    }
    IGUIElement::draw();
}

void CGUIEditKey::setText(const wchar_t* text)
{
    Text = text;
    // A max of 0 means no limit; longer text keeps its first maxChars characters.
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
    // Setting the same font again keeps the held reference and skips rebreaking.
    if (font == overrideFont.get())
        return;
    // The box holds its own reference while an override is set; a null font falls back to the
    // skin's font.
    overrideFont = shareRef(font);
    breakText();
}

IGUIFont* CGUIEditKey::getActiveFont() const
{
    if (overrideFont)
        return overrideFont.get();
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
    // Disabling ignores the given character and keeps the previous one.
    if (enable)
        passwordChar = character;
    breakText();
}

core::dimension2du CGUIEditKey::getTextDimension()
{
    return lines.measure(getActiveFont());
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
    // The flag is applied after the colour because setOverrideColor also enables it; the stored
    // flag decides.
    enableOverrideColor(in->getAttributeAsBool("OverrideColorEnabled"));
    setMax(static_cast<u32>(in->getAttributeAsInt("MaxChars")));
    setWordWrap(in->getAttributeAsBool("WordWrap"));
    setMultiLine(in->getAttributeAsBool("MultiLine"));
    setAutoScroll(in->getAttributeAsBool("AutoScroll"));
    const core::stringw character = in->getAttributeAsStringW("PasswordChar");
    // An empty stored mask character falls back to '*'.
    setPasswordBox(in->getAttributeAsBool("PasswordBox"), character.empty() ? L'*' : character[0]);
    setTextAlignment(static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames)),
                     static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames)));
}

} // namespace gui
} // namespace irr
