#pragma once

#include "network/AuthenticationHandlers.h"
#include "network/CombatDecoders.h"
#include "network/MatchStatusDecoders.h"
#include "network/SessionDecoders.h"
#include "network/TankDecoders.h"

#include <tuple>

// Every family of packet handlers and decoders, each on the one shared context. The
// NetworkController owns them for its whole life; a row of the dispatch table names a
// family's member and finds the family here by its class.
class PacketHandlers
{
public:
    explicit PacketHandlers(HandlerContext& context) : families(context, context, context, context, context) {}

    // The family of that class, e.g. get<TankDecoders>().
    template <typename Family>
    Family& get()
    {
        return std::get<Family>(families);
    }

private:
    std::tuple<AuthenticationHandlers, SessionDecoders, TankDecoders, CombatDecoders, MatchStatusDecoders> families;
};
