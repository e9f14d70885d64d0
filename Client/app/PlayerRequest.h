#pragma once

#include "network/NetworkController.h"
#include "world/Player.h"

// Sends one of the local player's requests to the game server, only while the player has
// its link (a lost or never made link sends nothing). True when it was queued.
template <typename Message>
bool sendPlayerRequest(NetworkController* network, const Player& player, const Message& message)
{
    if (!network || !player.getConnection())
        return false;
    return network->sendToGameServer(message);
}
