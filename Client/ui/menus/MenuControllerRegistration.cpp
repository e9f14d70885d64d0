// The registration action of MenuController.
#include "ui/menus/MenuController.h"

#include "core/EmailCheck.h"
#include "core/Logger.h"
#include "core/MD5.h"
#include "core/StoredAccount.h"
#include "network/NetworkController.h"
#include "network/PacketBuilders.h"
#include "ui/menus/RegisterWindow.h"
#include "world/Player.h"

namespace
{
struct FieldCheck
{
    // Each check gets all four cleaned fields. clear marks, in Field order, the fields that are
    // emptied when the check fails; an empty {} clears none.
    bool (*fails)(const irr::core::stringc* fields);
    const wchar_t* message;
    bool clear[RegisterWindow::kFieldCount];
};

using F = RegisterWindow::Field;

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

// Stops at the first failing check in kChecks order, shows its message and empties the fields it
// marks. Example: a user name of "ab" with the password "abc" fails on the name length first, so
// only the name box is emptied, and the password error waits for the next attempt.
bool MenuController::validateRegistration(irr::core::stringc fields[4])
{
    RegisterWindow* window = registerWindow();
    for (const FieldCheck& check : kChecks)
    {
        if (!check.fails(fields))
            continue;
        window->setErrorText(check.message);
        window->setErrorVisible(true);
        for (int i = 0; i < RegisterWindow::kFieldCount; ++i)
            if (check.clear[i])
                window->setFieldText(static_cast<RegisterWindow::Field>(i), L"");
        return false;
    }
    return true;
}

void MenuController::registerAccount()
{
    RegisterWindow* window = registerWindow();
    if (!window)
        return;
    irr::core::stringc fields[RegisterWindow::kFieldCount];
    for (int i = 0; i < RegisterWindow::kFieldCount; ++i)
    {
        const auto field = static_cast<RegisterWindow::Field>(i);
        // Each field loses its spaces and outer whitespace, and the window gets the cleaned text
        // back so the player sees what was checked.
        fields[i] = withoutSpaces(irr::core::stringc(window->getFieldText(field)));
        fields[i].trim(" \t\n\r");
        window->setFieldText(field, irr::core::stringw(fields[i]));
    }
    // The password digest is taken before validation; only this hex MD5, never the plain password,
    // is stored or sent.
    const std::string digest = md5HexDigest(fields[F::kPassword].c_str());
    // Any earlier error is hidden first, so a registration that passes shows none.
    window->setErrorText(L"");
    window->setErrorVisible(false);
    if (!validateRegistration(fields))
        return;

    Player* player = localPlayer();
    if (player)
        player->setName(fields[F::kUserName]);
    // On success the local player takes the name, and the account is saved with the digest. The
    // request goes to the auth server only if a network controller exists.
    saveStoredAccount({fields[F::kUserName].c_str(), digest});
    if (network())
        network()->sendToAuthServer(buildRegister(fields[F::kUserName].c_str(), digest, fields[F::kEmail].c_str()));
    Logger::getInstance().log(1, "Trying to register");
}
