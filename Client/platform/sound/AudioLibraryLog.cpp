#include "platform/sound/AudioLibraryLog.h"

#include "core/BuildConfig.h"

#include <dlfcn.h>

#include <cstdlib>

namespace sound
{

namespace
{
// ALSA's error handler, declared here as alsa/error.h declares it: the game builds without
// ALSA's headers, and OpenAL Soft loads ALSA only where it is installed.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The handler is process-wide inside the one ALSA library that OpenAL Soft uses too. The
// handle stays open, so that the library keeps the handler until the process ends.
void quietAlsa()
{
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa)
        return;
    auto setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler)
        setHandler(&ignoreAlsaError);
}
} // namespace

void AudioLibraryLog::quietUnlessAsked()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (buildconfig::kLogVerbose || std::getenv("ALSOFT_LOGLEVEL"))
        return;
    setenv("ALSOFT_LOGLEVEL", "0", 0); // OpenAL Soft: no messages at all
    quietAlsa();
}

} // namespace sound
