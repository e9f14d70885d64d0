#include "app/AccountEventQueue.h"

#include "ui/UserInterface.h"

namespace
{
struct MenuAction
{
    IMenuController& menus;

    void operator()(const account::StoredLoginDue&) const { menus.login(false); }
    void operator()(const account::LoggedIn&) const { menus.play(); }
};
} // namespace

void AccountEventQueue::applyTo(IMenuController* menus)
{
    // Taken out first: an action may post again, and that waits for the next drain.
    std::vector<AccountEvent> events;
    events.swap(pending);
    if (!menus)
        return;
    for (const AccountEvent& event : events)
        std::visit(MenuAction{*menus}, event);
}
