/*
 * Reports true only the first time a name is seen.
 */
#include "core/OncePerName.h"

bool OncePerName::first(const std::string& name)
{
    if (seen.count(name) > 0)
        return false;
    if (seen.size() >= kMaxNames)
        seen.clear();
    seen.insert(name);
    return true;
}
