// Linked into every test that opens a real GL window. Mesa unloads its software driver
// (swrast_dri.so) when the display closes, before the leak check runs at exit; what the
// driver keeps until then is reported against an unloaded module, with no name to
// suppress it by (or against whatever library was mapped there since). Holding the driver
// loaded for the whole process lets lsan.supp name it.
#include <dlfcn.h>

namespace
{
struct KeepGLDriverLoaded
{
    KeepGLDriverLoaded()
    {
        // Mesa opens the same file by the same path: that later open and its close only
        // count references on this one, which RTLD_NODELETE never lets go.
        dlopen(BRAKMOR_GL_DRIVER, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
} keepGLDriverLoaded;
} // namespace
