#pragma once

#include <sndfile.h>

#include <string>

// Writes a sine tone with libsndfile, so the sound tests need no media files.
// format: e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS.
void writeTone(const std::string& path, int format, double seconds, int channels = 1, int sampleRate = 44100,
               double frequencyHz = 440.0, double amplitude = 0.5);

inline void writeWavTone(const std::string& path, double seconds)
{
    writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, seconds);
}
