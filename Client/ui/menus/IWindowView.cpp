/*
 * Gives the start menu's dialog windows their common behaviour and building blocks: showing and
 * hiding together with direct children, coming to the front, dropping title buttons, and locking
 * size and position. It also adds the error box and the labelled edit boxes that the account
 * dialogs lay out by y position.
 */
#include "ui/menus/IWindowView.h"

#include "ui/menus/IMenuView.h"

#include <IGUIButton.h>
#include <IGUIEditBox.h>
#include <IGUIEnvironment.h>
#include <IGUIStaticText.h>

IWindowView::IWindowView(const irr::core::recti& rectangle, irr::gui::IGUIElement* parent,
                         irr::gui::IGUIEnvironment* environment)
    : DialogWindow(environment, parent, -1, rectangle)
{
    IWindowView::hide();
}

void IWindowView::show()
{
    showViewAndChildren(this, true);
}
void IWindowView::hide()
{
    showViewAndChildren(this, false);
}

void IWindowView::raise()
{
    // A window without a parent cannot be raised and is left as it is.
    if (Parent)
        Parent->bringToFront(this);
}

void IWindowView::hideTitleButtons(bool alsoClose)
{
    irr::gui::IGUIButton* buttons[] = {getMinimizeButton(), getMaximizeButton(),
                                       alsoClose ? getCloseButton() : nullptr};
    for (irr::gui::IGUIButton* button : buttons)
    {
        if (!button)
            continue;
        button->setVisible(false);
        button->setEnabled(false);
    }
}

void IWindowView::fixInPlace()
{
    setDraggable(false);
    const irr::core::dimension2du size(RelativeRect.getWidth(), RelativeRect.getHeight());
    // Equal minimum and maximum sizes stop resizing, so a 400 by 300 window stays 400 by 300.
    setMinSize(size);
    setMaxSize(size);
}

irr::gui::IGUIStaticText* IWindowView::addErrorText()
{
    irr::gui::IGUIStaticText* text =
        Environment->addStaticText(L"", irr::core::recti(100, 30, clientWidth() - 10, 70), true, true, this, -1, true);
    text->setBackgroundColor(irr::video::SColor(0xFFC83232));
    text->setOverrideColor(irr::video::SColor(0xFF000000));
    text->setVisible(false);
    // Tab navigation passes over the error box.
    text->setTabStop(false);
    return text;
}

irr::gui::IGUIEditBox* IWindowView::addLabelledEditBox(irr::s32 top, const wchar_t* label, irr::u32 maxCharacters,
                                                       bool passwordBox)
{
    // The box and its label share one 20-pixel row: the label spans x 10 to 100 and the box x 100
    // to 300.
    irr::gui::IGUIEditBox* box = Environment->addEditBox(L"", irr::core::recti(100, top, 300, top + 20), true, this);
    box->setMax(maxCharacters);
    box->setOverrideColor(irr::video::SColor(0xFF141414));
    if (passwordBox)
        box->setPasswordBox(true, L'*');
    Environment->addStaticText(label, irr::core::recti(10, top, 100, top + 20), false, false, this, -1, false);
    return box;
}
