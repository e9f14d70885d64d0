#pragma once

#include "core/EngineRef.h"
#include "ui/widgets/KeyBoxLines.h"
#include "ui/widgets/KeyCapture.h"

#include <IGUIEditBox.h>

namespace irr
{
namespace gui
{

// The box with which the player binds an action to a key or a mouse button: a caption to
// its left (a sibling static text) and, in a sunken field, the name of the bound key. Focus
// arms it, a left-button release over it starts the capture, and the next key or left,
// right or middle button release becomes its key; then the parent hears of it through one
// GUI event of kind EGET_EDITBOX_MARKING_CHANGED (caller the box) and the focus is dropped.
//
// Written on the public edit-box interface with its own single-purpose layout: the text is
// always the key's name and typing never edits it, so there is no cursor and no selection
// (nor the cursor setters of later engine versions). The binding steps live in KeyCapture,
// the shown lines in KeyBoxLines.
class CGUIEditKey : public IGUIEditBox
{
public:
    // The field starts 150 pixels right of rectangle's left edge; the caption takes the
    // first 140 pixels of rectangle, beside the field in parent.
    CGUIEditKey(u32 keyCode, const wchar_t* caption, IGUIEnvironment* environment, IGUIElement* parent,
                const core::recti& rectangle);
    ~CGUIEditKey() override;

    // The display name of a key code; "NONE" for a code without one (0 and above 251 too).
    static const c8* getKeyName(u32 keyCode);

    void setKey(u32 keyCode);
    u32 getKey() const { return binding.getKey(); }
    bool isCapturing() const { return binding.isCapturing(); }
    bool isArmed() const { return binding.isArmed(); }

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void setText(const wchar_t* text) override;
    void updateAbsolutePosition() override;

    void setOverrideFont(IGUIFont* font = 0) override;
    IGUIFont* getOverrideFont() const override { return overrideFont.get(); }
    IGUIFont* getActiveFont() const override;
    void setOverrideColor(video::SColor color) override;
    video::SColor getOverrideColor() const override { return overrideColor; }
    void enableOverrideColor(bool enable) override { overrideColorEnabled = enable; }
    bool isOverrideColorEnabled() const override { return overrideColorEnabled; }
    void setDrawBackground(bool draw) override { background = draw; }
    bool isDrawBackgroundEnabled() const { return background; }
    void setDrawBorder(bool draw) override { border = draw; }
    bool isDrawBorderEnabled() const { return border; }
    void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
    void setWordWrap(bool enable) override;
    bool isWordWrapEnabled() const override { return wordWrap; }
    void setMultiLine(bool enable) override;
    bool isMultiLineEnabled() const override { return multiLine; }
    void setAutoScroll(bool enable) override { autoScroll = enable; }
    bool isAutoScrollEnabled() const override { return autoScroll; }
    void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') override;
    bool isPasswordBox() const override { return passwordBox; }
    core::dimension2du getTextDimension() override;
    void setMax(u32 max) override;
    u32 getMax() const override { return maxChars; }

    EGUI_ALIGNMENT getHorizontalAlignment() const { return horizontalAlign; }
    EGUI_ALIGNMENT getVerticalAlignment() const { return verticalAlign; }
    video::SColor getPaneColour() const;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
    bool passOn(const SEvent& event);
    bool onMouseEvent(const SEvent& event);
    void capture(u32 keyCode);
    void breakText();

    bool border = true;
    bool background = true;
    bool overrideColorEnabled = false;
    KeyCapture binding;
    video::SColor overrideColor{101, 255, 255, 255};
    EngineRef<IGUIFont> overrideFont;
    u32 maxChars = 0;
    bool wordWrap = false;
    bool multiLine = false;
    bool autoScroll = true;
    bool passwordBox = false;
    wchar_t passwordChar = L'*';
    EGUI_ALIGNMENT horizontalAlign = EGUIA_UPPERLEFT;
    EGUI_ALIGNMENT verticalAlign = EGUIA_CENTER;
    KeyBoxLines lines;
    core::recti frameRect;
};

} // namespace gui
} // namespace irr
