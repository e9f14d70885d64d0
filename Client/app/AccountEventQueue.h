#pragma once

#include "network/AccountEvents.h"

#include <vector>

class IMenuController;

// The menus' side of the authentication handlers: an account event is only noted while the
// dispatch runs, and the menus act on it when the frame drains the queue, after every
// packet of the poll was handled. A menu action talks to the network again (the automatic
// login sends the stored account), so it never runs inside a handler.
// Owned by the Controller for the whole run; main thread only.
class AccountEventQueue final : public IAccountEvents
{
public:
    void post(const AccountEvent& event) override { pending.push_back(event); }
    // Has the menus act on every event posted so far, in order, and forgets them; without
    // menus (before the wiring) they are dropped.
    void applyTo(IMenuController* menus);

private:
    std::vector<AccountEvent> pending;
};
