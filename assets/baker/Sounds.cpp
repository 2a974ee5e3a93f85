#include "Jobs.h"

#include "OggWriter.h"
#include "Recipe.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Kalder {

namespace {

// Every effect is brought to this loudness (RMS over its active part) before its trim. It leaves
// room for the commonest stack, select + pop + a combo chime over the music, under full scale.
constexpr double kTargetRmsDb = -20.5;
constexpr double kPeakCapDb = -1.0;

uint32_t Seed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

double Db(double linear) { return 20 * std::log10(std::max(linear, 1e-9)); }

// RMS over the 10 ms windows that are within 30 dB of the loudest one, so tails and silence
// do not pull short sounds louder than long ones.
double ActiveRms(const std::vector<float>& s) {
    const size_t win = kSampleRate / 100;
    std::vector<double> energies;
    for (size_t i = 0; i < s.size(); i += win) {
        double e = 0;
        size_t end = std::min(s.size(), i + win);
        for (size_t k = i; k < end; ++k) e += double(s[k]) * s[k];
        energies.push_back(e / double(end - i));
    }
    double top = *std::max_element(energies.begin(), energies.end());
    double sum = 0;
    int count = 0;
    for (double e : energies)
        if (e >= top * 0.001) {
            sum += e;
            ++count;
        }
    return std::sqrt(sum / std::max(1, count));
}

}  // namespace

void BakeSounds(const std::vector<std::string>& names, const BakePaths& paths) {
    for (const std::string& name : names) {
        Recipe recipe(paths.assets + "/sounds/" + name + ".snd");
        double length = 0.5, trim = 0;
        std::vector<Voice> voices;
        for (const RecipeLine& line : recipe.Lines()) {
            if (line.Verb() == "length" && line.words.size() == 2) length = ParseNumber(line.words[1], recipe.Path());
            else if (line.Verb() == "trim" && line.words.size() == 2) trim = ParseNumber(line.words[1], recipe.Path());
            else if (line.Verb() == "voice") voices.push_back(ParseVoice(recipe, line));
            else recipe.Fail(line, "expected length, trim or voice");
        }
        std::vector<float> s(size_t(length * kSampleRate), 0.0f);
        for (size_t i = 0; i < voices.size(); ++i) {
            Voice v = voices[i];
            if (v.dur < 0) v.dur = length - v.at;
            RenderVoice(v, s, 0, Seed(name) + uint32_t(i), 0, -1);
        }
        // No DC: a gentle one-pole high-pass, then fades at both ends.
        double prevIn = 0, prevOut = 0, r = std::exp(-2 * M_PI * 20.0 / kSampleRate);
        for (float& x : s) {
            double y = x - prevIn + r * prevOut;
            prevIn = x;
            prevOut = y;
            x = float(y);
        }
        const size_t fadeIn = kSampleRate * 3 / 1000, fadeOut = kSampleRate * 8 / 1000;
        for (size_t i = 0; i < fadeIn && i < s.size(); ++i) s[i] *= float(i) / fadeIn;
        for (size_t i = 0; i < fadeOut && i < s.size(); ++i) s[s.size() - 1 - i] *= float(i) / fadeOut;

        double gain = std::pow(10.0, (kTargetRmsDb + trim - Db(ActiveRms(s))) / 20);
        double peak = 0;
        for (float x : s) peak = std::max(peak, double(std::abs(x)));
        double cap = std::pow(10.0, kPeakCapDb / 20) / std::max(peak, 1e-9);
        gain = std::min(gain, cap);
        // 16-bit steps, as the decode cache holds them.
        for (float& x : s) x = float(std::round(x * gain * 32767) / 32767);
        double finalPeak = peak * gain;
        std::printf("sound %-14s %.3f s  peak %6.1f dBFS  active RMS %6.1f dBFS\n", name.c_str(), length, Db(finalPeak),
                    Db(ActiveRms(s)));
        WriteOgg(paths.runtime + "/sounds/" + name + ".ogg", s, 1, kSampleRate, 0.5f, int(Seed(name) & 0x7fffffff));
    }
}

}  // namespace Kalder
