/*
 * Supplies a shared account-event sink that drops every event posted to it.
 */
#include "network/AccountEvents.h"

namespace
{
class NoAccountEvents final : public IAccountEvents
{
public:
    void post(const AccountEvent&) override {}
};
} // namespace

IAccountEvents& IAccountEvents::none()
{
    // Built on the first call; every later call returns this same object.
    static NoAccountEvents nobody;
    return nobody;
}
