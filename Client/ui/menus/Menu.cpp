/*
 * Builds one full-screen element under the GUI root that parents every menu, then the version
 * text, the title image and the replacement cursor, in that order. showMenu and hideMenu switch
 * the current menu through getMenuView, which maps an id to its menu. currentMenuId is the only
 * record of that choice, and hideMenu relies on it to know what to hide. Each switch also decides
 * whether the shared decoration shows, makes the cursor visible and reapplies the skin colours.
 */
#include "ui/menus/Menu.h"

#include "core/BuildConfig.h"
#include "core/EngineRef.h"
#include "core/Logger.h"
#include "core/WindowCursor.h"
#include "ui/IViewHost.h"
#include "ui/ScreenRect.h"
#include "ui/menus/AddServerWindow.h"
#include "ui/menus/CreditsMenu.h"
#include "ui/menus/InGameMenu.h"
#include "ui/menus/InGameOptionsMenu.h"
#include "ui/menus/LoadingMenu.h"
#include "ui/menus/LoginWindow.h"
#include "ui/menus/OptionsMenu.h"
#include "ui/menus/RegisterWindow.h"
#include "ui/menus/ServerListWindow.h"
#include "ui/menus/StartMenu.h"
#include "ui/menus/TankWorkshopMenu.h"
#include "ui/widgets/Notification.h"
#include "world/World.h"

#include <ICursorControl.h>
#include <IGUIEnvironment.h>
#include <IGUIImage.h>
#include <IGUIInOutFader.h>
#include <IGUISkin.h>
#include <IGUISpriteBank.h>
#include <IGUIStaticText.h>
#include <IImage.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

namespace
{
const char* const kCursorPath = "media/textures/menu/cursor.png";

// Null when there is no view or no device, so callers skip any cursor work.
irr::gui::ICursorControl* cursorOf(const IViewHost* view)
{
    irr::IrrlichtDevice* device = view ? view->getDevice() : nullptr;
    return device ? device->getCursorControl() : nullptr;
}

// Builds a menu from the given constructor arguments and hands it to keptByParent; the Menu keeps
// only the plain pointer that comes back.
template <typename MenuView, typename... Args>
MenuView* addMenu(Args&&... args)
{
    return keptByParent(new MenuView(args...));
}
} // namespace

Menu::Menu(IViewHost* owner, irr::gui::IGUIEnvironment* environment)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, environment->getRootGUIElement(), -1,
                  screenRect(*environment->getVideoDriver())),
      view(owner)
{
    // The menus are added before the version text and the logo, so those two come later among the
    // children and are drawn after them.
    buildMenus();
    addVersionAndLogo();
    replaceCursor();
}

void Menu::buildMenus()
{
    // World and device may both be missing; the in-game menu then gets no world, and the workshop
    // gets no scene manager or collision models.
    World* world = view ? view->getWorld() : nullptr;
    startMenu = addMenu<StartMenu>(this, Environment);
    optionsMenu = addMenu<OptionsMenu>(this, Environment, view);
    inGameMenu = addMenu<InGameMenu>(this, Environment, world);
    inGameOptionsMenu = addMenu<InGameOptionsMenu>(this, Environment);
    loadingMenu = addMenu<LoadingMenu>(this, Environment);
    irr::IrrlichtDevice* device = view ? view->getDevice() : nullptr;
    tankWorkshopMenu = addMenu<TankWorkshopMenu>(this, Environment, device ? device->getSceneManager() : nullptr,
                                                 world ? &world->getCollisionModels() : nullptr);
    creditsMenu = addMenu<CreditsMenu>(this, Environment);
}

void Menu::addVersionAndLogo()
{
    // The version text runs from x 0 to five pixels short of the right edge and is right-aligned,
    // so on an 800-pixel-wide screen it ends at x 795.
    const irr::s32 width = RelativeRect.getWidth();
    const irr::core::stringw text = irr::core::stringw(L"Version: ") + buildconfig::kVersion;
    version =
        Environment->addStaticText(text.c_str(), irr::core::recti(0, 5, width - 5, 25), false, false, this, -1, false);
    version->setTextAlignment(irr::gui::EGUIA_LOWERRIGHT, irr::gui::EGUIA_CENTER);
    irr::video::ITexture* title = Environment->getVideoDriver()->getTexture("media/textures/quillfen_logo.png");
    if (!title)
        Logger::getInstance().log(1, "Missing title image");
    logo = Environment->addImage(title, irr::core::position2di(0, 0), true, this, -1);
    if (!logo) // addImage without a texture gives no element: an empty one keeps the layout
        logo = Environment->addImage(irr::core::recti(0, 0, 0, 0), this, -1, nullptr, true);
}

Menu::~Menu() = default;

void Menu::replaceCursor()
{
    // The cursor image joins the GUI's banks so that a cursor that can take a sprite shows
    // it. The engine's X11 cursor control cannot take one safely (it frees the converted
    // image with the wrong deallocator), so on X11 the menus make an X cursor of their own
    // from the same picture.
    irr::gui::IGUISpriteBank* bank = Environment->addEmptySpriteBank("Cursor Sprite Bank");
    irr::video::IVideoDriver* driver = Environment->getVideoDriver();
    irr::video::ITexture* cursor = driver->getTexture(kCursorPath);
    // Without the sprite bank or the cursor texture, the engine keeps its own cursor.
    if (!bank || !cursor)
        return;
    const irr::s32 sprite = bank->addTextureAsSprite(cursor);
    irr::gui::ICursorControl* control = cursorOf(view);
    if (!control)
        return;
    // Any device type other than X11 takes the sprite as its normal cursor icon and needs no
    // WindowCursor.
    if (view->getDevice()->getType() != irr::EIDT_X11)
    {
        control->changeIcon(irr::gui::ECI_NORMAL, irr::gui::SCursorSprite(bank, sprite, irr::core::position2di(0, 0)));
        return;
    }
    // The X cursor is made from an image loaded separately from the texture. It is shown at once
    // only if the engine's cursor is visible now, so building it never reveals a hidden cursor.
    EngineRef<irr::video::IImage> picture = adoptRef(driver->createImageFromFile(kCursorPath));
    windowCursor = std::make_unique<WindowCursor>(view->getDevice(), picture.get());
    if (control->isVisible())
        windowCursor->show();
}

void Menu::showCursor()
{
    if (irr::gui::ICursorControl* cursor = cursorOf(view))
        cursor->setVisible(true);
    if (windowCursor)
        windowCursor->show();
}

IMenuView* Menu::getMenuView(irr::u32 menuId) const
{
    // Ids outside the seven menus, kMenuNone among them, give null, and callers then skip the show
    // or hide.
    switch (menuId)
    {
    case kMenuStart:
        return startMenu;
    case kMenuOptions:
        return optionsMenu;
    case kMenuLoading:
        return loadingMenu;
    case kMenuInGame:
        return inGameMenu;
    case kMenuInGameOptions:
        return inGameOptionsMenu;
    case kMenuCredits:
        return creditsMenu;
    case kMenuTankWorkshop:
        return tankWorkshopMenu;
    default:
        return nullptr;
    }
}

void Menu::showSharedDecoration(bool shown)
{
    version->setVisible(shown);
    logo->setVisible(shown);
}

void Menu::showMenu(irr::u32 menuId)
{
    // Example: going from Start to Options hides the decoration, and hideMenu hides the start menu
    // and the Menu itself. The options menu is then shown, the decoration returns, and the Menu is
    // made visible and enabled again. Showing the current id again skips hideMenu.
    showSharedDecoration(false);
    if (menuId != currentMenuId)
        hideMenu();
    if (IMenuView* menu = getMenuView(menuId))
        menu->show();
    if (menuId == kMenuStart || menuId == kMenuOptions || menuId == kMenuLoading || menuId == kMenuCredits)
        showSharedDecoration(true);
    if (menuId == kMenuLoading)
    {
        // The loading screen covers the other menus; the version text and the title stay
        // above it, as on every menu that shows them.
        bringToFront(loadingMenu);
        bringToFront(logo);
        bringToFront(version);
    }
    // Only the workshop resets the view's fader, to opaque black and fully transparent black.
    if (menuId == kMenuTankWorkshop && view && view->getFader())
        view->getFader()->setColor(irr::video::SColor(0xFF000000), irr::video::SColor(0x00000000));
    currentMenuId = menuId;
    showCursor();
    setVisible(true);
    setEnabled(true);
    applySkinColours();
}

void Menu::hideMenu()
{
    // The decoration is hidden even when no menu is current; with none current there is nothing
    // else to undo.
    showSharedDecoration(false);
    if (currentMenuId == kMenuNone)
        return;
    if (IMenuView* menu = getMenuView(currentMenuId))
        menu->hide();
    currentMenuId = kMenuNone;
    if (irr::gui::ICursorControl* cursor = cursorOf(view))
        cursor->setVisible(false);
    setVisible(false);
    setEnabled(false);
}

void Menu::applySkinColours()
{
    irr::gui::IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;
    // Colours are ARGB: 0xDC646464 is alpha 0xDC (220 of 255) over grey 0x64 in each channel, so
    // most faces are slightly see-through.
    static const struct
    {
        irr::gui::EGUI_DEFAULT_COLOR which;
        irr::u32 argb;
    } colours[] = {
        {irr::gui::EGDC_WINDOW, 0xFF646464},           {irr::gui::EGDC_EDITABLE, 0xC8C8C8C8},
        {irr::gui::EGDC_FOCUSED_EDITABLE, 0xDCFFFFFF}, {irr::gui::EGDC_ACTIVE_BORDER, 0xFF282828},
        {irr::gui::EGDC_3D_FACE, 0xDC646464},          {irr::gui::EGDC_3D_SHADOW, 0xDC282828},
        {irr::gui::EGDC_HIGH_LIGHT, 0xDC282828},       {irr::gui::EGDC_BUTTON_TEXT, 0xDCFFFFFF},
        {irr::gui::EGDC_GRAY_TEXT, 0xDCB4FF28},        {irr::gui::EGDC_3D_HIGH_LIGHT, 0x65FFFFFF},
    };
    for (const auto& colour : colours)
        skin->setColor(colour.which, irr::video::SColor(colour.argb));
}

UserInterface::Parts Menu::getUserInterfaceParts() const
{
    // The login, register, server-list and add-server windows and the disconnect notice all come
    // from the start menu, so buildMenus must have run before this.
    UserInterface::Parts parts;
    parts.gui = Environment;
    parts.menu = const_cast<Menu*>(this);
    parts.loginWindow = startMenu->getLoginWindow();
    parts.registerWindow = startMenu->getRegisterWindow();
    parts.serverListWindow = startMenu->getServerListWindow();
    parts.addServerWindow = startMenu->getAddServerWindow();
    parts.disconnectNotice = startMenu->getDisconnectNotice();
    parts.optionsMenu = optionsMenu;
    parts.inGameOptionsMenu = inGameOptionsMenu;
    parts.loadingMenu = loadingMenu;
    parts.workshop = tankWorkshopMenu;
    return parts;
}
