#include "app/Client.h"
#include "core/CrashReport.h"
#include "core/GameRandom.h"

#include <ctime>
#include <memory>

namespace
{
// A start that failed ends with a status of its own, so that whoever started the game (a
// script, a desktop launcher) sees it never ran, and the lack of a window from the rest:
// that one the player mends outside the game (scripts/run-game.sh says how).
constexpr int kStartFailed = 1;
constexpr int kNoWindow = 2;
} // namespace

int main()
{
    installCrashReport();
    gameSrand(static_cast<uint32_t>(std::time(nullptr)));

    auto client = std::make_unique<Client>();
    const bool started = client->init();
    if (started)
        client->run();
    const int status = started ? 0 : client->lacksWindow() ? kNoWindow : kStartFailed;
    client->shutdown();
    client.reset();
    return status;
}
