#include "ui/menus/MenuController.h"

#include "core/ISoundController.h"
#include "core/Logger.h"
#include "core/MD5.h"
#include "core/StoredAccount.h"
#include "network/Connection.h"
#include "network/IFrameController.h"
#include "network/NetworkController.h"
#include "network/PacketBuilders.h"
#include "ui/IViewHost.h"
#include "ui/menus/LoginWindow.h"
#include "ui/menus/Menu.h"
#include "ui/menus/RegisterWindow.h"
#include "ui/menus/ServerListWindow.h"
#include "ui/menus/StartMenu.h"
#include "ui/widgets/Notification.h"
#include "world/Player.h"
#include "world/World.h"

#include <IGUIEnvironment.h>

irr::core::stringc withoutSpaces(const irr::core::stringc& text)
{
    irr::core::stringc result;
    for (irr::u32 i = 0; i < text.size(); ++i)
        if (text[i] != ' ')
            result.append(text[i]);
    return result;
}

MenuController::MenuController(IFrameController* controller) : owner(controller) {}

MenuController::~MenuController() = default;

Menu* MenuController::menu() const
{
    return view ? view->getMenu() : nullptr;
}
StartMenu* MenuController::startMenu() const
{
    return menu() ? menu()->getStartMenu() : nullptr;
}
LoginWindow* MenuController::loginWindow() const
{
    return startMenu() ? startMenu()->getLoginWindow() : nullptr;
}
RegisterWindow* MenuController::registerWindow() const
{
    return startMenu() ? startMenu()->getRegisterWindow() : nullptr;
}
ServerListWindow* MenuController::serverListWindow() const
{
    return startMenu() ? startMenu()->getServerListWindow() : nullptr;
}
NetworkController* MenuController::network() const
{
    return owner ? owner->getNetworkController() : nullptr;
}
Player* MenuController::localPlayer() const
{
    return world ? world->getLocalPlayer() : nullptr;
}

void MenuController::playMenuSound(const char* file)
{
    if (sound)
        sound->playMenuSound(file, file);
}

void MenuController::showStartMenu()
{
    if (menu())
        menu()->showMenu(kMenuStart);
    if (sound)
        sound->playMusic(ISoundController::mainMenuMusic);
}

void MenuController::play()
{
    playMenuSound(ISoundController::acceptSound);
    if (!startMenu())
        return;
    startMenu()->getDisconnectNotice()->setVisible(false);
    Player* player = localPlayer();
    if (player && player->getId() != 0)
    {
        ServerListWindow* list = serverListWindow();
        startMenu()->bringToFront(list);
        list->show();
        list->sortByActiveColumn();
        list->focus();
    }
    else if (network() && network()->isConnectedToAuthServer())
    {
        loginWindow()->show();
    }
    else if (network())
    {
        network()->connectToAuthServer(1);
    }
}

void MenuController::login(bool fromButton)
{
    if (fromButton)
        playMenuSound(ISoundController::acceptSound);
    LoginWindow* window = loginWindow();
    if (!window)
        return;
    const irr::core::stringc userName = withoutSpaces(irr::core::stringc(window->getUserNameText()));
    const irr::core::stringc password = withoutSpaces(irr::core::stringc(window->getPasswordText()));

    const StoredAccount stored = loadStoredAccount();
    // Boxes still holding the stored values are the automatic login: the password box
    // then holds the stored digest, which is sent as it is.
    const bool storedCredentials = userName == stored.userName.c_str() && password == stored.passwordDigest.c_str();
    const irr::core::stringc digest =
        storedCredentials ? password : irr::core::stringc(md5HexDigest(password.c_str()).c_str());

    window->setUserNameText(irr::core::stringw(userName));
    window->setPasswordText(irr::core::stringw(password));
    window->setErrorText(L"");
    window->setErrorVisible(false);
    const wchar_t* error = userName.empty() ? L"Username is empty" : password.empty() ? L"Password is empty" : nullptr;
    if (error)
    {
        window->setErrorText(error);
        window->setErrorVisible(true);
    }
    else
    {
        Player* player = localPlayer();
        if (player)
            player->setName(userName);
        // Without the automatic login the digest stored before stays as it is.
        saveStoredAccount(
            {userName.c_str(), window->isAutoLogin() ? std::string(digest.c_str()) : stored.passwordDigest});
        if (network())
            network()->sendToAuthServer(buildLogin(userName.c_str(), digest.c_str()));
        Logger::getInstance().log(1, "Trying to log in");
    }
}

void MenuController::logout()
{
    saveStoredAccount(StoredAccount());
    if (serverListWindow())
        serverListWindow()->clear();
    if (Player* player = localPlayer())
    {
        player->setId(0);
        player->setName("");
        player->setAccountFlag(0);
    }
    play();
}

void MenuController::showRegisterWindow()
{
    LoginWindow* login = loginWindow();
    if (!login || !login->isVisible() || !login->isEnabled())
        return;
    login->hide();
    registerWindow()->show();
}

void MenuController::showLoginWindow()
{
    RegisterWindow* window = registerWindow();
    if (!window || !window->isVisible() || !window->isEnabled())
        return;
    window->hide();
    loginWindow()->show();
}
