/*
 * Gives every full-screen menu its shared behaviour: covering the screen, showing and hiding
 * itself with its direct children, and loading large pictures late. Pictures registered through
 * setPictureWhenFirstDrawn wait in waitingPictures until the first draw while the menu is visible.
 * At that point loadWaitingPictures loads them all once and empties the list.
 */
#include "ui/menus/IMenuView.h"

#include "core/Logger.h"
#include "core/TexturesWithoutMipMaps.h"
#include "ui/ScreenRect.h"

#include <IGUIEnvironment.h>
#include <IGUIImage.h>
#include <IVideoDriver.h>

void showViewAndChildren(irr::gui::IGUIElement* view, bool shown)
{
    view->setVisible(shown);
    view->setEnabled(shown);
    for (irr::gui::IGUIElement* child : view->getChildren())
    {
        child->setVisible(shown);
        child->setEnabled(shown);
    }
}

void enableViewAndChildren(irr::gui::IGUIElement* view, bool enabled)
{
    view->setEnabled(enabled);
    for (irr::gui::IGUIElement* child : view->getChildren())
        child->setEnabled(enabled);
}

IMenuView::IMenuView(irr::gui::IGUIElement* parent, irr::gui::IGUIEnvironment* environment)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, parent, -1, screenRect(*environment->getVideoDriver()))
{
    // No children exist yet, so this hides only the element itself; derived constructors call
    // IMenuView::hide again after adding their children.
    IMenuView::hide();
}

IMenuView::~IMenuView() = default;

void IMenuView::draw()
{
    // A hidden menu returns before loading anything, so its pictures keep waiting until it is
    // first drawn while shown.
    if (!isVisible())
        return;
    loadWaitingPictures();
    IGUIElement::draw();
}

void IMenuView::setPictureWhenFirstDrawn(irr::gui::IGUIImage* image, const char* path, const std::string& missingLine)
{
    waitingPictures.push_back(WaitingPicture{shareRef(image), path, missingLine});
}

void IMenuView::loadWaitingPictures()
{
    if (waitingPictures.empty())
        return;
    // The guard stays alive for the whole loop, so each texture fetched here is loaded while it is
    // in scope.
    const TexturesWithoutMipMaps drawnIn2d(Environment->getVideoDriver());
    for (WaitingPicture& waiting : waitingPictures)
    {
        irr::video::ITexture* texture = Environment->getVideoDriver()->getTexture(waiting.path.c_str());
        // A missing texture is logged and the image gets no texture. The entry is still removed,
        // so the load is not tried again.
        if (!texture)
            Logger::getInstance().log(1, waiting.missingLine.c_str());
        waiting.image->setImage(texture);
    }
    waitingPictures.clear();
}

void IMenuView::show()
{
    showViewAndChildren(this, true);
}
void IMenuView::hide()
{
    showViewAndChildren(this, false);
}
void IMenuView::enableAll()
{
    enableViewAndChildren(this, true);
}
void IMenuView::disableAll()
{
    enableViewAndChildren(this, false);
}

irr::s32 IMenuView::screenWidth() const
{
    return static_cast<irr::s32>(Environment->getVideoDriver()->getScreenSize().Width);
}

irr::s32 IMenuView::screenHeight() const
{
    return static_cast<irr::s32>(Environment->getVideoDriver()->getScreenSize().Height);
}

void IMenuView::addBackground()
{
    addFullScreenImage("media/textures/menu/logo.jpg", irr::video::SColor(0xFFFFFFFF));
}

void IMenuView::addInGameBackground()
{
    addFullScreenImage("media/textures/menu/in_game.jpg", irr::video::SColor(0xC8FFFFFF));
}

void IMenuView::addFullScreenImage(const char* path, irr::video::SColor tint)
{
    irr::gui::IGUIImage* image =
        Environment->addImage(screenRect(*Environment->getVideoDriver()), this, -1, nullptr, true);
    // When no image could be made, nothing is registered and the menu shows without a background.
    if (!image)
        return;
    sendToBack(image); // the first child: drawn below the menu's buttons
    setPictureWhenFirstDrawn(image, path, std::string("Missing menu picture ") + path);
    image->setScaleImage(true);
    image->setColor(tint);
}
