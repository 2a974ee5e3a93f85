// Measures the baked sounds and songs the way a player's speakers will meet them, and prints the
// tables the sound design is judged by:
//   orrin_sound_report RUNTIME [--check]
// RUNTIME is the folder beside the executable (sounds/, music/). With --check it also holds the
// bake to the mix's targets (headroom, thunder a laptop can play, animals told apart, songs at
// one loudness) and exits 1, naming each miss.
#include "AudioMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace Kalder::SoundCheck;
namespace fs = std::filesystem;

namespace {

// The game's effect volume curve (audio/Attenuation.cpp) and its linear music volume.
double EffectGain(double volume) {
    int hundredths = int((std::log10(volume * 9 + 1) - 1) * 2333);
    return std::pow(10.0, hundredths / 2000.0);
}

std::vector<std::string> failures;

void Expect(bool ok, const std::string& what) {
    if (!ok) failures.push_back(what);
}

std::string Fmt(const char* format, double a, double b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

void EffectsTable(const std::map<std::string, Pcm>& sounds) {
    std::printf("\n== Effects\n%-13s %6s %7s %7s %7s %7s\n", "sound", "len s", "peak", "LUFS", "<200Hz", "HP loss");
    for (const auto& [name, pcm] : sounds) {
        std::vector<float> mono = pcm.Mono();
        double peak = PeakDbfs(pcm), low = EnergyShare(mono, 0, 200), loss = HighPassLossDb(mono);
        std::printf("%-13s %6.3f %7.1f %7.1f %6.0f%% %5.1f dB\n", name.c_str(), double(pcm.Frames()) / pcm.rate, peak,
                    LoudnessLufs(pcm), low * 100, loss);
        Expect(peak <= -0.9, name + Fmt(" peaks at %.1f dBFS, above the -1 dBFS cap", peak));
        if (name.rfind("thunder", 0) == 0) {
            Expect(low <= 0.7, name + Fmt(" keeps %.0f%% of its energy below 200 Hz", low * 100));
            Expect(loss < 6, name + Fmt(" loses %.1f dB through a 200 Hz high-pass", loss));
        }
    }
}

void SongsTable(const std::map<std::string, Pcm>& songs) {
    std::printf("\n== Songs\n%-10s %6s %7s %7s %7s %7s %7s %7s\n", "song", "len s", "peak", "LUFS", "<150Hz", "<200Hz",
                ">2kHz", "HP loss");
    for (const auto& [name, pcm] : songs) {
        std::vector<float> mono = pcm.Mono();
        double lufs = LoudnessLufs(pcm), peak = PeakDbfs(pcm);
        std::printf("%-10s %6.1f %7.1f %7.1f %6.0f%% %6.0f%% %6.1f%% %5.1f dB\n", name.c_str(),
                    double(pcm.Frames()) / pcm.rate, peak, lufs, EnergyShare(mono, 0, 150) * 100,
                    EnergyShare(mono, 0, 200) * 100, EnergyShare(mono, 2000, 1e9) * 100, HighPassLossDb(mono));
        if (name != "mainintro") Expect(std::abs(lufs + 17) <= 1, name + Fmt(" sits at %.1f LUFS, not -17", lufs));
        Expect(peak <= -0.9, name + Fmt(" peaks at %.1f dBFS", peak));
    }
}

// The main song's loop file begins with what rang on from the bar before it, so that bar must be
// the same after the intro as at the loop's own end: the difference of their last half seconds.
void JoinTable(const Pcm& intro, const Pcm& loop) {
    const size_t half = size_t(intro.rate) / 2 * 2;
    if (intro.samples.size() < half || loop.samples.size() < half) return;
    double difference = 0, level = 0;
    for (size_t i = 1; i <= half; ++i) {
        const double a = intro.samples[intro.samples.size() - i], b = loop.samples[loop.samples.size() - i];
        difference += (a - b) * (a - b);
        level += b * b;
    }
    const double db = 10 * std::log10(std::max(difference, 1e-30) / std::max(level, 1e-30));
    std::printf("\n== Intro end against loop end (last 0.5 s): difference %.1f dB below the loop\n", -db);
    Expect(db < -20, Fmt("the intro's last half second differs from the loop's by %.1f dB", db));
}

// A pair with a combo plays select, pop and comboN in the same update, over the music. Events
// are spread evenly over the main loop; an event is over when its plain sum passes full scale
// (what a hard clamp would cut) or passes -3 dBFS (where the mixer's limiter starts to work).
void StackedTable(const std::map<std::string, Pcm>& sounds, const Pcm& loop) {
    std::printf("\n== select + pop + comboN over the main loop (%s)\n", "share of 400 events and loudest sum");
    std::printf("%-7s %22s %22s\n", "", "volume 0.85", "volume 1.0");
    std::printf("%-7s %7s %7s %7s %7s %7s %7s\n", "combo", ">0 dBFS", ">-3 dB", "max", ">0 dBFS", ">-3 dB", "max");
    const std::vector<float>& select = sounds.at("select").samples;
    const std::vector<float>& pop = sounds.at("pop").samples;
    const int events = 400;
    for (int n = 1; n <= 8; ++n) {
        const std::vector<float>& combo = sounds.at("combo" + std::to_string(n)).samples;
        const size_t len = std::max({select.size(), pop.size(), combo.size()});
        std::vector<float> stack(len, 0.0f);
        for (size_t i = 0; i < len; ++i)
            stack[i] = (i < select.size() ? select[i] : 0) + (i < pop.size() ? pop[i] : 0) + (i < combo.size() ? combo[i] : 0);
        std::printf("combo%-2d", n);
        for (double volume : {0.85, 1.0}) {
            const double gs = EffectGain(volume), gm = volume;
            int over = 0, knee = 0;
            double loudest = 0;
            for (int e = 0; e < events; ++e) {
                const size_t at = loop.Frames() * size_t(e) / events;
                double peak = 0;
                for (size_t i = 0; i < len; ++i) {
                    size_t f = (at + i) % loop.Frames();
                    for (int c = 0; c < 2; ++c)
                        peak = std::max(peak, std::abs(loop.samples[f * 2 + size_t(c)] * gm + stack[i] * gs));
                }
                over += peak > 1.0;
                knee += peak > std::pow(10.0, -3.0 / 20);
                loudest = std::max(loudest, peak);
            }
            std::printf(" %6.1f%% %6.1f%% %+7.1f", 100.0 * over / events, 100.0 * knee / events, Db(loudest));
        }
        std::printf("\n");
    }
}

void AnimalsTable(const std::map<std::string, Pcm>& sounds) {
    std::vector<std::string> names;
    std::vector<std::vector<double>> spectra, envelopes;
    std::printf("\n== Animals: energy 200 Hz-1 kHz\n");
    for (const auto& [name, pcm] : sounds) {
        if (name.rfind("win", 0) != 0) continue;
        std::vector<float> mono = pcm.Mono();
        names.push_back(name.substr(3));
        spectra.push_back(BandSpectrum(mono));
        envelopes.push_back(Envelope(mono));
        double mid = EnergyShare(mono, 200, 1000);
        std::printf("%-9s %5.0f%%\n", names.back().c_str(), mid * 100);
        Expect(mid >= 0.1, name + Fmt(" has only %.0f%% of its energy between 200 Hz and 1 kHz", mid * 100));
    }
    for (int table = 0; table < 2; ++table) {
        std::printf("\n== Animals: %s correlation\n%-9s", table == 0 ? "spectral" : "envelope", "");
        for (const auto& n : names) std::printf(" %5.5s", n.c_str());
        std::printf("\n");
        for (size_t a = 0; a < names.size(); ++a) {
            std::printf("%-9s", names[a].c_str());
            for (size_t b = 0; b < names.size(); ++b) {
                if (b >= a) {
                    std::printf("      ");
                    continue;
                }
                double r = table == 0 ? Correlation(spectra[a], spectra[b]) : Correlation(envelopes[a], envelopes[b]);
                std::printf(" %5.2f", r);
                const std::string kind = table == 0 ? "spectral" : "envelope";
                Expect(r < 0.9, names[a] + " and " + names[b] + " have a " + kind + Fmt(" correlation of %.2f", r));
            }
            std::printf("\n");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orrin_sound_report RUNTIME [--check]\n");
        return 2;
    }
    const fs::path runtime = argv[1];
    const bool check = argc > 2 && std::string(argv[2]) == "--check";
    try {
        std::map<std::string, Pcm> sounds, songs;
        for (const auto& e : fs::directory_iterator(runtime / "sounds"))
            if (e.path().extension() == ".ogg") sounds[e.path().stem().string()] = ReadVorbis(e.path().string());
        for (const auto& e : fs::directory_iterator(runtime / "music"))
            if (e.path().extension() == ".ogg") songs[e.path().stem().string()] = ReadVorbis(e.path().string());
        EffectsTable(sounds);
        SongsTable(songs);
        JoinTable(songs.at("mainintro"), songs.at("mainloop"));
        StackedTable(sounds, songs.at("mainloop"));
        AnimalsTable(sounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orrin_sound_report: %s\n", e.what());
        return 2;
    }
    if (!check) return 0;
    for (const std::string& f : failures) std::printf("MISS: %s\n", f.c_str());
    std::printf("%s\n", failures.empty() ? "every target met" : "targets missed");
    return failures.empty() ? 0 : 1;
}
