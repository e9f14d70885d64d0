#pragma once

#include "network/AuthenticationHandlers.h"
#include "network/CombatHandlers.h"
#include "network/MatchStatusHandlers.h"
#include "network/SessionHandlers.h"
#include "network/TankHandlers.h"

#include <tuple>

// Every family of packet handlers, each on the one shared context. The NetworkController
// owns them for its whole life; a row of the dispatch table names a family's handler and
// finds the family here by its class.
class PacketHandlers
{
public:
    explicit PacketHandlers(HandlerContext& context) : families(context, context, context, context, context) {}

    // The family of that class, e.g. get<TankHandlers>().
    template <typename Family>
    Family& get()
    {
        return std::get<Family>(families);
    }

private:
    std::tuple<AuthenticationHandlers, SessionHandlers, TankHandlers, CombatHandlers, MatchStatusHandlers> families;
};
