/*
 * Builds mono sound effects by adding events into one float buffer, then applying whole-buffer
 * passes. tone and noise mix timed events; their envelope and frequency or cutoff glides are
 * computed per sample from the time inside the event. lowpass, highpass and tremolo reshape the
 * buffer in place. foldLoop or crossfadeLoop trims it to a seamless loop, and normalise sets the
 * final peak. Only noise advances the shared generator state, so the order of noise calls decides
 * which random samples each event gets.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace mediagen
{

namespace
{

constexpr float twoPi = 6.28318531f;

float waveAt(Wave wave, float phase) // phase in 0..1
{
    switch (wave)
    {
    case Wave::Sine:
        return std::sin(twoPi * phase);
    case Wave::Square:
        // Square swings between ±0.8 rather than ±1.
        return phase < 0.5f ? 0.8f : -0.8f;
    case Wave::Saw:
        return 2.0f * phase - 1.0f;
    case Wave::Triangle:
        // Triangle rises from -1 at phase 0 to +1 at phase 0.5, then falls back to -1.
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    }
    return 0.0f;
}

float envelopeAt(const Envelope& envelope, float t, float duration)
{
    // Linear attack ramp: with attack 0.005 s, t = 0.0025 gives 0.5. Zero attack starts at full
    // level. With all three times at zero the level stays 1, which the callers' hold envelopes
    // rely on.
    float level = envelope.attack > 0.0f ? std::min(1.0f, t / envelope.attack) : 1.0f;
    if (envelope.decay > 0.0f && t > envelope.attack)
        level *= std::exp(-(t - envelope.attack) / envelope.decay);
    // The release fades linearly over the last release seconds before the event's end. At the end
    // itself remaining is 0, so the level reaches 0.
    float remaining = duration - t;
    if (envelope.release > 0.0f && remaining < envelope.release)
        level *= std::max(0.0f, remaining / envelope.release);
    return level;
}

float onePoleCoefficient(float cutoffHz, int rate)
{
    // One-pole smoothing factor: each step moves the output this fraction of the way toward the
    // input. A higher cutoff gives a factor closer to 1.
    return 1.0f - std::exp(-twoPi * cutoffHz / rate);
}

} // namespace

Synth::Synth(int rate, float seconds, unsigned seed)
    : sampleRate(rate), data(static_cast<size_t>(seconds * rate), 0.0f), state(seed * 2654435761u + 12345u)
{
}

float Synth::nextNoise()
{
    state = state * 1664525u + 1013904223u;
    // Keeps the top 24 bits of the linear congruential state, scales them to [0, 1), then maps the
    // result to [-1, 1).
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

void Synth::tone(float start, float duration, float f0, float f1, Wave wave, float amplitude, Envelope envelope)
{
    size_t first = static_cast<size_t>(start * sampleRate);
    size_t count = static_cast<size_t>(duration * sampleRate);
    float phase = 0.0f;
    // Events running past the buffer end are cut off rather than extending the buffer.
    for (size_t i = 0; i < count && first + i < data.size(); ++i)
    {
        float t = static_cast<float>(i) / sampleRate;
        // Exponential glide: 160 to 70 Hz over 0.06 s is sqrt(160 * 70) ≈ 105.8 Hz at 0.03 s.
        float frequency = f0 * std::pow(f1 / f0, t / duration);
        data[first + i] += amplitude * envelopeAt(envelope, t, duration) * waveAt(wave, phase);
        phase += frequency / sampleRate;
        // Phase is integrated and wrapped to [0, 1), so the glide has no phase jumps.
        phase -= std::floor(phase);
    }
}

void Synth::noise(float start, float duration, float amplitude, Envelope envelope, float c0, float c1)
{
    size_t first = static_cast<size_t>(start * sampleRate);
    size_t count = static_cast<size_t>(duration * sampleRate);
    float filtered = 0.0f;
    for (size_t i = 0; i < count && first + i < data.size(); ++i)
    {
        float t = static_cast<float>(i) / sampleRate;
        float cutoff = c0 * std::pow(c1 / c0, t / duration);
        // The cutoff is recomputed every sample, so the filter sweeps with the glide. The filter
        // state starts at 0 for each event.
        filtered += onePoleCoefficient(cutoff, sampleRate) * (nextNoise() - filtered);
        data[first + i] += amplitude * envelopeAt(envelope, t, duration) * filtered;
    }
}

void Synth::tremolo(float rateHz, float depth)
{
    for (size_t i = 0; i < data.size(); ++i)
        data[i] *= 1.0f + depth * std::sin(twoPi * rateHz * i / sampleRate);
}

void Synth::lowpass(float cutoffHz)
{
    float a = onePoleCoefficient(cutoffHz, sampleRate), y = 0.0f;
    for (float& sample : data)
        sample = y += a * (sample - y);
}

void Synth::highpass(float cutoffHz)
{
    float a = onePoleCoefficient(cutoffHz, sampleRate), low = 0.0f;
    for (float& sample : data)
    {
        low += a * (sample - low);
        // High-pass is the input minus its one-pole low-pass.
        sample -= low;
    }
}

void Synth::foldLoop(float loopSeconds)
{
    size_t length = static_cast<size_t>(loopSeconds * sampleRate);
    for (size_t i = length; i < data.size(); ++i)
        data[i % length] += data[i];
    data.resize(std::min(length, data.size()));
}

void Synth::crossfadeLoop(float loopSeconds)
{
    size_t length = static_cast<size_t>(loopSeconds * sampleRate);
    // The fade covers the tail beyond the loop, capped at one loop length. For example, 2.3 s of
    // audio with a 2 s loop fades over 0.3 s. At i = 0 the output equals sample length + 0, which
    // directly follows sample length - 1.
    size_t fade = std::min(data.size() - std::min(data.size(), length), length);
    for (size_t i = 0; i < fade; ++i)
    {
        float w = static_cast<float>(i) / fade;
        data[i] = data[length + i] * (1.0f - w) + data[i] * w;
    }
    data.resize(std::min(length, data.size()));
}

void Synth::normalise(float peak)
{
    float loudest = 0.0f;
    for (float sample : data)
        loudest = std::max(loudest, std::fabs(sample));
    // A silent buffer is left untouched instead of dividing by zero.
    if (loudest > 0.0f)
        for (float& sample : data)
            sample *= peak / loudest;
}

void Synth::mix(const Synth& other, float gain)
{
    // Mixes only over the shorter of the two buffers.
    for (size_t i = 0; i < data.size() && i < other.data.size(); ++i)
        data[i] += other.data[i] * gain;
}

} // namespace mediagen
