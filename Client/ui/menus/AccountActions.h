#pragma once

#include <irrString.h>

struct MenuActionContext;

// The account buttons of the start menu: Play, Login, Register, Logout and the switches
// between the login and registration windows. The windows are reached through the user
// interface only.
class AccountActions
{
public:
    explicit AccountActions(const MenuActionContext& context) : context(context) {}

    void play();
    void login(bool fromButton);
    void registerAccount();
    void logout();
    void showLoginWindow();
    void showRegisterWindow();

private:
    // Checks the registration fields in order; the error text of the first failure.
    bool validateRegistration(const irr::core::stringc* fields);

    const MenuActionContext& context;
};
