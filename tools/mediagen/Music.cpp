// Two short music loops made by a tiny sequencer: a chord progression played by pad,
// bass and arpeggio voices over a light drum pattern. Notes that ring past the loop end
// are folded back onto its start, so the loop is seamless.
#include "SoundRecipes.h"

#include <cmath>
#include <vector>

namespace mediagen
{

namespace
{

struct Song
{
    float beatsPerMinute;
    std::vector<std::vector<int>> chords; // MIDI notes, one chord per two bars
    bool busyDrums;
    unsigned seed;
};

float midiToHz(int note)
{
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

void drums(Synth& out, float beat, int beats, bool busy)
{
    for (int b = 0; b < beats; ++b)
    {
        float t = b * beat;
        if (b % 2 == 0 || busy)
            out.tone(t, 0.35f, 110.0f, 42.0f, Wave::Sine, b % 2 == 0 ? 0.7f : 0.35f, Envelope{0.002f, 0.12f, 0.05f});
        if (b % 4 == 1 || b % 4 == 3)
            out.noise(t, 0.25f, 0.3f, Envelope{0.001f, 0.07f, 0.05f}, 5000.0f, 2000.0f);
        out.noise(t + beat * 0.5f, 0.06f, busy ? 0.18f : 0.1f, Envelope{0.001f, 0.015f, 0.02f}, 9000.0f, 9000.0f);
    }
}

void chordVoices(Synth& out, const Song& song, float beat)
{
    const float chordLength = 8 * beat; // two bars of 4/4
    for (size_t c = 0; c < song.chords.size(); ++c)
    {
        float start = c * chordLength;
        const std::vector<int>& chord = song.chords[c];
        for (int note : chord) // pad: two detuned saws, slow attack
            for (float detune : {0.997f, 1.003f})
                out.tone(start, chordLength + beat, midiToHz(note) * detune, midiToHz(note) * detune, Wave::Saw, 0.06f,
                         Envelope{0.6f, 0.0f, 0.8f});
        for (int step = 0; step < 16; ++step) // bass in eighths on the root
            out.tone(start + step * beat * 0.5f, beat * 0.45f, midiToHz(chord[0] - 24), midiToHz(chord[0] - 24),
                     Wave::Triangle, 0.35f, Envelope{0.005f, 0.2f, 0.05f});
        for (int step = 0; step < 16; ++step) // arpeggio an octave up
        {
            int note = chord[step % chord.size()] + 12;
            out.tone(start + step * beat * 0.5f, beat * 0.5f, midiToHz(note), midiToHz(note), Wave::Square, 0.05f,
                     Envelope{0.003f, 0.12f, 0.05f});
        }
    }
}

Synth render(const Song& song)
{
    float beat = 60.0f / song.beatsPerMinute;
    int beats = static_cast<int>(song.chords.size()) * 8;
    float loop = beats * beat;
    Synth music(musicRate, loop + 2.0f, song.seed);
    chordVoices(music, song, beat);
    Synth percussion(musicRate, loop + 2.0f, song.seed + 1);
    drums(percussion, beat, beats, song.busyDrums);
    music.lowpass(5000.0f);
    music.mix(percussion, 1.0f);
    music.foldLoop(loop);
    music.normalise(0.85f);
    return music;
}

} // namespace

Synth menuMusic()
{
    // A minor: Am F C G.
    return render(Song{96.0f, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}, false, 70u});
}

Synth hangarMusic()
{
    // D minor: Dm Bb F C, a little faster and busier.
    return render(Song{112.0f, {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}}, true, 80u});
}

} // namespace mediagen
