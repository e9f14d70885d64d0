/*
 * Writes a sine tone through libsndfile, with the same sample in every channel, at the given rate,
 * length and amplitude; throws runtime_error when libsndfile cannot open the file in the requested
 * format.
 */
#include "ToneFile.h"

#include <cmath>
#include <stdexcept>
#include <vector>

void writeTone(const std::string& path, int format, double seconds, int channels, int sampleRate, double frequencyHz,
               double amplitude)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // The frame count is truncated: 0.05 s at 44100 Hz gives 2205 frames.
    const sf_count_t frames = static_cast<sf_count_t>(seconds * sampleRate);
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    // Phase step per frame: 440 Hz at 44100 Hz is about 0.0627 radians.
    const double step = 2.0 * M_PI * frequencyHz / sampleRate;
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i * channels + c)] = static_cast<float>(amplitude * std::sin(step * i));
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}
