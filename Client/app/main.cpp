#include "app/Client.h"
#include "core/CrashReport.h"
#include "core/GameRandom.h"

#include <ctime>
#include <memory>

int main()
{
    installCrashReport();
    gameSrand(static_cast<uint32_t>(std::time(nullptr)));

    auto client = std::make_unique<Client>();
    if (client->init())
        client->run();
    client->shutdown();
    client.reset();
    return 0;
}
