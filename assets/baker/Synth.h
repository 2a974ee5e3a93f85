#pragma once
#include "Recipe.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Kalder {

constexpr int kSampleRate = 44100;

// One sound layer, read from the options of a recipe line:
//   at= dur=               start and length in seconds
//   wave=                  sine tri saw square pulse noise brown
//   freq=A>B>C             pitch points in Hz (or, in instruments, ratio= of the note), glided
//                          exponentially and evenly over the layer
//   partials=R:dB,R:dB     extra sine partials at frequency ratios; pdecay= shortens high ones
//   vib=RATE:SEMITONES     vibrato      trem=RATE:DEPTH  tremolo (depth 0..1)
//   attack= release=       linear edges in seconds   decay= exponential time constant
//   env=T:L,T:L            a shape over the layer (T 0..1 of its length, L level)
//   gain=dB                level         width= pulse width
//   lp= hp= bp=A>B  q=     a filter whose cutoff glides over the points
//   formant=F/F>F/F fq=    parallel band-passes (a vowel), gliding from one set to the next
//   copies=N:CENTS         detuned copies for a chorus      repeat=N:SECONDS  echoes the layer
struct Voice {
    enum class Wave { Sine, Tri, Saw, Square, Pulse, Noise, Brown };
    Wave wave = Wave::Sine;
    double at = 0, dur = -1;
    std::vector<double> freq{440};
    bool relative = false;  // freq is a ratio of the played note
    std::vector<std::pair<double, double>> partials;
    double partialDecay = 1;
    double vibRate = 0, vibDepth = 0, tremRate = 0, tremDepth = 0;
    double attack = 0.002, release = 0.005, decay = 0;
    std::vector<std::pair<double, double>> env;
    double gain = 1, width = 0.3;
    enum class Filter { None, Low, High, Band } filter = Filter::None;
    std::vector<double> cutoff;
    double q = 0.707;
    std::vector<std::vector<double>> formants;
    double formantQ = 6;
    int copies = 1;
    double copyCents = 0;
    int repeat = 1;
    double repeatEvery = 0;
};

Voice ParseVoice(const Recipe& recipe, const RecipeLine& line);

// Adds the voice into out (mono, at kSampleRate), starting at offset seconds; noteHz and
// noteDur stand in for freq and dur when the voice is part of an instrument (a voice without its
// own dur then sounds noteDur plus its release).
void RenderVoice(const Voice& v, std::vector<float>& out, double offset, uint32_t seed, double noteHz = 0,
                 double noteDur = -1, double velocity = 1);

}  // namespace Kalder
