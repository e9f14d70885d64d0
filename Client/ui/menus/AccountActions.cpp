/*
 * Handles the account buttons of the menus: starting play, logging in and out, switching between
 * the login and register windows, and registering. Each action reads and writes the windows
 * through the UserInterface of its MenuActionContext, stores the name and password digest with
 * saveStoredAccount, and sends the request to the authentication server. Typed passwords go out as
 * an MD5 hex digest; logout ends by calling play, so the usual start path runs again.
 */
#include "ui/menus/AccountActions.h"

#include "core/EmailCheck.h"
#include "core/ISoundController.h"
#include "core/Logger.h"
#include "core/MD5.h"
#include "core/StoredAccount.h"
#include "network/NetworkController.h"
#include "network/PacketBuilders.h"
#include "ui/UserInterface.h"
#include "ui/menus/MenuActionContext.h"
#include "world/Player.h"

namespace
{
// The password as typed or as stored, without any space.
irr::core::stringc withoutSpaces(const irr::core::stringc& text)
{
    // Only the space character is removed; tabs and line breaks stay, and registerAccount trims
    // them from the ends afterwards.
    irr::core::stringc result;
    for (irr::u32 i = 0; i < text.size(); ++i)
        if (text[i] != ' ')
            result.append(text[i]);
    return result;
}

// One registration rule: a test over all fields, the message shown when it fails, and for each
// field whether its box is emptied.
struct FieldCheck
{
    bool (*fails)(const irr::core::stringc* fields);
    const wchar_t* message;
    bool clear[IRegisterWindow::kFieldCount];
};

using F = IRegisterWindow::Field;

// In the order the player is told about them; the first failure ends the check.
const FieldCheck kChecks[] = {
    {[](const irr::core::stringc* f) { return f[F::kUserName].empty(); }, L"Username is empty", {}},
    {[](const irr::core::stringc* f) { return f[F::kUserName].size() < 3; },
     L"Username is to short (min 3 chars)",
     {true, false, false, false}},
    {[](const irr::core::stringc* f) { return f[F::kPassword].empty(); }, L"Password is empty", {}},
    {[](const irr::core::stringc* f) { return f[F::kPassword].size() < 4; },
     L"Password is to short (min 4 chars)",
     {false, true, true, false}},
    {[](const irr::core::stringc* f) { return f[F::kPassword] != f[F::kPasswordRepeat]; },
     L"Passwords are not the same",
     {false, true, true, false}},
    {[](const irr::core::stringc* f) { return f[F::kEmail].empty(); }, L"Email is empty", {}},
    {[](const irr::core::stringc* f) { return !isValidEmail(f[F::kEmail]); },
     L"Email is not valid",
     {false, false, false, true}},
};
} // namespace

void AccountActions::play()
{
    context.playMenuSound(ISoundController::acceptSound);
    // Play belongs to the start menu: before the menus are built it does not even ask for
    // the authentication server.
    if (!context.menu())
        return;
    UserInterface& ui = context.ui();
    ui.disconnectNotice().setVisible(false);
    Player* player = context.localPlayer();
    NetworkController* network = context.network();
    // A nonzero id marks a logged-in player (logout resets it to 0), so the server list is shown;
    // otherwise the login window opens once the auth server connection exists, and before that
    // only a connection attempt is made.
    if (player && player->getId() != 0)
    {
        IServerListWindow& list = ui.serverListWindow();
        list.raise();
        list.show();
        list.sortByActiveColumn();
        list.focus();
    }
    else if (network && network->isConnectedToAuthServer())
    {
        ui.loginWindow().show();
    }
    else if (network)
    {
        network->connectToAuthServer(1);
    }
}

void AccountActions::login(bool fromButton)
{
    if (fromButton)
        context.playMenuSound(ISoundController::acceptSound);
    ILoginWindow& window = context.ui().loginWindow();
    // Spaces are stripped before comparing and sending, and the cleaned text is written back to
    // the boxes below.
    const irr::core::stringc userName = withoutSpaces(irr::core::stringc(window.getUserNameText()));
    const irr::core::stringc password = withoutSpaces(irr::core::stringc(window.getPasswordText()));

    const StoredAccount stored = loadStoredAccount();
    // Boxes still holding the stored values are the automatic login: the password box
    // then holds the stored digest, which is sent as it is.
    const bool storedCredentials = userName == stored.userName.c_str() && password == stored.passwordDigest.c_str();
    // Typed passwords are hashed, while the stored digest is sent as it is, so a digest is never
    // hashed a second time.
    const irr::core::stringc digest =
        storedCredentials ? password : irr::core::stringc(md5HexDigest(password.c_str()).c_str());

    window.setUserNameText(irr::core::stringw(userName));
    window.setPasswordText(irr::core::stringw(password));
    window.setErrorText(L"");
    window.setErrorVisible(false);
    // An empty username is reported before an empty password; only one message shows.
    const wchar_t* error = userName.empty() ? L"Username is empty" : password.empty() ? L"Password is empty" : nullptr;
    if (error)
    {
        window.setErrorText(error);
        window.setErrorVisible(true);
        return;
    }
    if (Player* player = context.localPlayer())
        player->setName(userName);
    // Without the automatic login the digest stored before stays as it is.
    saveStoredAccount({userName.c_str(), window.isAutoLogin() ? std::string(digest.c_str()) : stored.passwordDigest});
    if (NetworkController* network = context.network())
        network->sendToAuthServer(buildLogin(userName.c_str(), digest.c_str()));
    Logger::getInstance().log(1, "Trying to log in");
}

void AccountActions::logout()
{
    saveStoredAccount(StoredAccount());
    context.ui().serverListWindow().clear();
    if (Player* player = context.localPlayer())
    {
        player->setId(0);
        player->setName("");
        player->setAccountFlag(0);
    }
    // With the id now 0, play leads to the login window or a new auth connection instead of the
    // server list.
    play();
}

void AccountActions::showRegisterWindow()
{
    ILoginWindow& login = context.ui().loginWindow();
    // Only a visible, enabled login window may hand over, so a click while it is hidden or
    // disabled changes nothing.
    if (!login.isVisible() || !login.isEnabled())
        return;
    login.hide();
    context.ui().registerWindow().show();
}

void AccountActions::showLoginWindow()
{
    IRegisterWindow& window = context.ui().registerWindow();
    if (!window.isVisible() || !window.isEnabled())
        return;
    window.hide();
    context.ui().loginWindow().show();
}

bool AccountActions::validateRegistration(const irr::core::stringc* fields)
{
    IRegisterWindow& window = context.ui().registerWindow();
    // Checks run in table order and stop at the first failure. Example: a two-letter name passes
    // the empty check and fails the length check, so the length message shows and the fields its
    // flags mark are emptied.
    for (const FieldCheck& check : kChecks)
    {
        if (!check.fails(fields))
            continue;
        window.setErrorText(check.message);
        window.setErrorVisible(true);
        for (int i = 0; i < IRegisterWindow::kFieldCount; ++i)
            if (check.clear[i])
                window.setFieldText(static_cast<F>(i), L"");
        return false;
    }
    return true;
}

void AccountActions::registerAccount()
{
    IRegisterWindow& window = context.ui().registerWindow();
    irr::core::stringc fields[IRegisterWindow::kFieldCount];
    for (int i = 0; i < IRegisterWindow::kFieldCount; ++i)
    {
        const auto field = static_cast<F>(i);
        fields[i] = withoutSpaces(irr::core::stringc(window.getFieldText(field)));
        // Space removal comes first, then tabs and line breaks at the ends are trimmed; the boxes
        // are refilled with the result, so the player sees what is checked.
        fields[i].trim(" \t\n\r");
        window.setFieldText(field, irr::core::stringw(fields[i]));
    }
    // The digest is made before validation but used only once every check passes.
    const std::string digest = md5HexDigest(fields[F::kPassword].c_str());
    window.setErrorText(L"");
    window.setErrorVisible(false);
    if (!validateRegistration(fields))
        return;

    if (Player* player = context.localPlayer())
        player->setName(fields[F::kUserName]);
    // Registering always stores the name and digest, unlike login, where the stored digest depends
    // on auto-login.
    saveStoredAccount({fields[F::kUserName].c_str(), digest});
    if (NetworkController* network = context.network())
        network->sendToAuthServer(buildRegister(fields[F::kUserName].c_str(), digest, fields[F::kEmail].c_str()));
    Logger::getInstance().log(1, "Trying to register");
}
