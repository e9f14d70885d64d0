#pragma once

#include <vector>

namespace mediagen
{

enum class Wave
{
    Sine,
    Square,
    Saw,
    Triangle
};

// Amplitude shape of one event: linear attack, then exponential decay with the given
// time constant (0 = hold), and a short linear release at the end of the event.
struct Envelope
{
    float attack = 0.005f;
    float decay = 0.0f;
    float release = 0.01f;
};

// A mono sample buffer and the small building blocks every sound is made of. Events are
// mixed into the buffer; times are in seconds. Noise uses its own fixed-seed generator,
// so the same calls give the same samples.
class Synth
{
public:
    Synth(int sampleRate, float seconds, unsigned seed = 1);

    int rate() const { return sampleRate; }
    float seconds() const { return static_cast<float>(data.size()) / sampleRate; }
    const std::vector<float>& samples() const { return data; }

    // A tone gliding exponentially from f0 to f1 Hz.
    void tone(float start, float duration, float f0, float f1, Wave wave, float amplitude, Envelope envelope);
    // White noise through a one-pole low-pass whose cutoff glides from c0 to c1 Hz.
    void noise(float start, float duration, float amplitude, Envelope envelope, float c0, float c1);
    // Multiplies the whole buffer by 1 + depth * sin(2 pi rate t).
    void tremolo(float rateHz, float depth);
    void lowpass(float cutoffHz);
    void highpass(float cutoffHz);
    // Adds what ran past the end back onto the start (events that straddle the loop
    // point), then keeps `loopSeconds`: for material that is periodic by construction.
    void foldLoop(float loopSeconds);
    // Cross-fades the tail beyond `loopSeconds` into the start so that the last sample
    // flows into the first: for noise-based loops.
    void crossfadeLoop(float loopSeconds);
    void normalise(float peak);
    void mix(const Synth& other, float gain);

private:
    float nextNoise();

    int sampleRate;
    std::vector<float> data;
    unsigned state;
};

} // namespace mediagen
