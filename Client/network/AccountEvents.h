#pragma once

// What an authentication server's answer asks of the menus, once a handler has decoded it:
// plain structs. The network only posts them; the application queues them and has the
// menus act on them after the dispatch returned (Controller::pollNetwork drains the queue
// once the frame's packets are handled), so a menu action that talks to the network again
// never runs inside a handler.

#include <variant>

namespace account
{
// The greeting came and an account with a password digest is stored: the menus log in with
// it, as the Login button would without its sound (the boxes hold the stored values).
struct StoredLoginDue
{
};
// The login was accepted (the local player has its id and name): the menus go on as the
// Play button does, to the server list.
struct LoggedIn
{
};
} // namespace account

using AccountEvent = std::variant<account::StoredLoginDue, account::LoggedIn>;

// Where the authentication handlers post what the menus must do. The application
// implements it with a queue it drains into the menus; main thread only.
class IAccountEvents
{
public:
    virtual ~IAccountEvents() = default;
    virtual void post(const AccountEvent& event) = 0;
    // Nobody listening: the event is dropped (before the wiring, and in harnesses).
    static IAccountEvents& none();
};
