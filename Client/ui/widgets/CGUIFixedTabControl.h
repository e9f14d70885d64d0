#pragma once

#include "core/EngineRef.h"

#include <IGUITabControl.h>
#include <irrArray.h>

namespace irr
{
namespace gui
{
class IGUIButton;
class CGUIFixedTab;

// A tab control whose tab buttons are all exactly the extra width wide, whatever their
// captions: the options menus' CONTROLS, AUDIO and VIDEO tabs line up in equal columns.
// The maximum tab width is kept (and written as an attribute) but has no effect. Changing
// the active tab tells the parent with EGET_TAB_CHANGED; other events pass on to it.
//
// Written on the public interface: the engine's own tab control carries the name the
// design gives this one, and a second class of that name would replace the engine's.
class CGUIFixedTabControl : public IGUITabControl
{
public:
    CGUIFixedTabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::recti& rectangle,
                        bool fillBackground = true, bool border = true, s32 id = -1);
    ~CGUIFixedTabControl() override;

    IGUITab* addTab(const wchar_t* caption, s32 id = -1) override;
    // A page read from attributes joins the control.
    void addTab(CGUIFixedTab* tab);
    IGUITab* insertTab(s32 idx, const wchar_t* caption, s32 id = -1) override;
    void removeTab(s32 idx) override;
    void clear() override;
    s32 getTabCount() const override { return static_cast<s32>(tabs.size()); }
    IGUITab* getTab(s32 idx) const override;
    bool setActiveTab(s32 idx) override;
    bool setActiveTab(IGUITab* tab) override;
    s32 getActiveTab() const override { return activeTab; }
    s32 getTabAt(s32 xpos, s32 ypos) const override;
    void setTabHeight(s32 height) override;
    s32 getTabHeight() const override { return tabHeight; }
    void setTabMaxWidth(s32 width) override { maxTabWidth = width; }
    s32 getTabMaxWidth() const override { return maxTabWidth; }
    void setTabVerticalAlignment(EGUI_ALIGNMENT alignment) override;
    EGUI_ALIGNMENT getTabVerticalAlignment() const override { return verticalAlignment; }
    void setTabExtraWidth(s32 extraWidth) override;
    s32 getTabExtraWidth() const override { return extraWidth; }

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void removeChild(IGUIElement* child) override;
    void updateAbsolutePosition() override;

    bool areScrollButtonsShown() const { return scrollControl; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
    core::recti bodyRect() const;
    core::recti stripRect(bool forDrawing) const;
    // The x where the strip ends while the scroll buttons are shown.
    s32 scrollLimit() const;
    bool needScroll(s32 startIndex, bool withScrollButtons) const;
    void recalculateScrollBar();
    void placeScrollButtons();
    void refreshScrollIcons();
    void renumber();
    void scrollLeft();
    void scrollRight();
    void drawStrip(const core::recti& strip);

    core::array<EngineRef<CGUIFixedTab>> tabs;
    s32 activeTab = -1;
    bool border;
    bool fillBackground;
    bool scrollControl = false;
    s32 tabHeight;
    EGUI_ALIGNMENT verticalAlignment = EGUIA_UPPERLEFT;
    EngineRef<IGUIButton> upButton;
    EngineRef<IGUIButton> downButton;
    s32 maxTabWidth = 0;
    s32 currentScrollIndex = 0;
    s32 extraWidth = 20;
};

} // namespace gui
} // namespace irr
