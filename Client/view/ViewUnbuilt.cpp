// What the View calls of parts that are not built yet: the screenshot. It says so once in
// the detail log; its own code replaces it here when it is written.
#include "view/View.h"

#include "core/Logger.h"

namespace
{
void notBuiltYet(bool& said, const char* what)
{
    if (said)
        return;
    said = true;
    Logger::getInstance().logf(0, "%s: not built yet", what);
}
} // namespace

void View::takeScreenshot()
{
    static bool said = false;
    notBuiltYet(said, "View::takeScreenshot");
}
