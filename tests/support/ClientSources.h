#pragma once

#include <string>
#include <vector>

// One source file of the game (a .cpp or .h below Client/), read whole.
struct ClientSource
{
    std::string relative; // from Client/, e.g. "core/EngineRef.h"
    std::string text;
};

// Every source file of the game, for the tests that scan the code for a habit it must not
// have; in path order, so that their messages read the same from run to run.
std::vector<ClientSource> readClientSources();
