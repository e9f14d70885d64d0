#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

// The names a refusal has been logged for, so that it is logged once per file. The set
// keeps at most kMaxNames and starts again when full: a stream of distinct names costs
// bounded memory and at most one line each.
class OncePerName
{
public:
    static constexpr std::size_t kMaxNames = 4096;

    // True the first time the name is seen (since the set last started again).
    bool first(const std::string& name);

private:
    std::unordered_set<std::string> seen;
};
