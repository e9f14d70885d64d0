/*
 * Installs crash reporting, seeds the game generator from the clock, runs the client, and calls
 * shutdown even when init fails.
 */
#include "core/Client.h"
#include "core/CrashReport.h"
#include "core/GameRandom.h"

#include <ctime>

int main()
{
    installCrashReport();
    gameSrand(static_cast<uint32_t>(std::time(nullptr)));

    Client* client = new Client();
    if (client->init())
        client->run();
    client->shutdown();
    delete client;
    return 0;
}
