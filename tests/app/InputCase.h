#pragma once

#include "GameInputFixture.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// One case of the game input's table: what is set up, what the player does, the requests
// that go out (their types in order) and what else it must leave.
struct InputCase
{
    std::string name;
    std::function<void(GameInputFixture&)> setUp; // may be empty
    std::function<void(GameInputFixture&)> act;
    std::vector<uint16_t> requests;
    std::function<void(GameInputFixture&)> check; // may be empty
};

// Cases print as their names.
inline void PrintTo(const InputCase& c, std::ostream* out)
{
    *out << c.name;
}

// The cases of the secondary weapon, the power-ups and the tank workshop.
std::vector<InputCase> secondaryAndPowerUpCases();
std::vector<InputCase> workshopCases();
