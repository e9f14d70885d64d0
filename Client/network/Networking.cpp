/*
 * Keeps one process-wide Networking: reset replaces it with a 20-service pool, getInstance makes a
 * 10-service one when none exists, and deleting the instance nulls the static pointer.
 */
#include "network/Networking.h"

Networking* Networking::instance = nullptr;

void Networking::reset()
{
    delete instance;
    instance = new Networking(kPoolSize);
}

void Networking::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

Networking* Networking::getInstance()
{
    if (!instance)
        instance = new Networking(kFallbackPoolSize);
    return instance;
}

Networking::Networking(unsigned poolSize) : pool(poolSize) {}

Networking::~Networking()
{
    // Deleting the instance through its pointer leaves no dangling singleton.
    if (instance == this)
        instance = nullptr;
}
