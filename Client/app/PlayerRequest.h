#pragma once

#include "network/NetworkController.h"

// Sends one of the local player's requests to the game server, only while the network
// controller has a game link up (a lost or never made link sends nothing). True when it was
// queued.
template <typename Message>
bool sendPlayerRequest(NetworkController* network, const Message& message)
{
    if (!network || !network->hasGameLink())
        return false;
    return network->sendToGameServer(message);
}
