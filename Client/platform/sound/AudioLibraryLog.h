#pragma once

namespace sound
{

// The audio libraries write their own error lines to stderr: without a sound device,
// ALSA's and OpenAL Soft's reasons for not opening one (eighteen lines at every start).
// The game says once itself that it runs without sound, so those lines are kept quiet
// unless the user asked OpenAL Soft for its messages (ALSOFT_LOGLEVEL) or the build is
// verbose (LOG_VERBOSE).
class AudioLibraryLog
{
public:
    // Before the first OpenAL call of the process: OpenAL Soft reads its log level once,
    // at its first call, and ALSA reports through a handler of its own. Only the first
    // call acts; it runs on the main thread, before any other thread reads the
    // environment.
    static void quietUnlessAsked();
};

} // namespace sound
