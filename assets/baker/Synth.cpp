/*
 * Parses the voice options of a recipe line into a Voice and renders that voice by adding it into
 * a mono sample buffer. ParseVoice turns each option into fields, checking names, value lists and
 * A:B pairs as it goes. RenderVoice then loops over repeats, detuned copies and samples: an
 * oscillator plus sine partials gives each sample, formant band-passes and one gliding filter
 * shape it, and gain, envelope, decay, tremolo, attack and release scale it. Glide gives every
 * per-sample value that moves over the layer, from the fraction of the layer already played.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Kalder {

namespace {

// Splits on every sep; empty text gives no parts, and a trailing separator adds no empty part, so
// "1>2>" gives two.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

// Reads A>B>C as numbers, for glided points such as freq and cutoff.
std::vector<double> Points(const Recipe& r, const RecipeLine& line, const std::string& text) {
    std::vector<double> out;
    for (const std::string& p : Split(text, '>')) out.push_back(ParseNumber(p, r.Path() + ":" + std::to_string(line.number)));
    if (out.empty()) r.Fail(line, "empty value list");
    return out;
}

// Reads an A:B pair such as a partial, a vibrato or an env point; text with more or fewer than one
// colon is reported through Fail.
std::pair<double, double> Pair(const Recipe& r, const RecipeLine& line, const std::string& text) {
    auto parts = Split(text, ':');
    if (parts.size() != 2) r.Fail(line, "\"" + text + "\" should be A:B");
    std::string where = r.Path() + ":" + std::to_string(line.number);
    return {ParseNumber(parts[0], where), ParseNumber(parts[1], where)};
}

// Value at fraction t (0..1) of evenly spaced points, gliding exponentially (all positive) or
// linearly.
double Glide(const std::vector<double>& pts, double t) {
    // A single point is a constant value.
    if (pts.size() == 1) return pts[0];
    double pos = std::clamp(t, 0.0, 1.0) * double(pts.size() - 1);
    // Clamping i keeps t = 1 on the last segment with f = 1, so the end value is b and never one
    // past the end.
    size_t i = std::min(size_t(pos), pts.size() - 2);
    double f = pos - double(i), a = pts[i], b = pts[i + 1];
    // Example with points {100, 400} at t = 0.5: pos = 0.5, i = 0, f = 0.5, giving 100 * 4^0.5 =
    // 200 Hz, the musical midpoint; a zero or negative point falls back to a straight line.
    if (a > 0 && b > 0) return a * std::pow(b / a, f);
    return a + (b - a) * f;
}

// Topology-preserving state-variable filter, stable while its cutoff moves.
struct Svf {
    // The two integrator states, which carry the filter from one sample to the next.
    double ic1 = 0, ic2 = 0;
    // Returns low, band and high outputs for one sample.
    void Run(double x, double cutoff, double q, double& lp, double& bp, double& hp) {
        // Cutoff is held between 10 Hz and 45% of the sample rate, where tan below stays finite.
        double fc = std::clamp(cutoff, 10.0, kSampleRate * 0.45);
        // g is the prewarped integrator gain and k = 1/q the damping, so a higher q gives a
        // sharper resonance.
        double g = std::tan(M_PI * fc / kSampleRate), k = 1.0 / q;
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        // Each integrator state is updated trapezoidally, which lets the cutoff change every
        // sample without the filter blowing up.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        lp = v2;
        bp = v1;
        // High-pass is what is left of the input once damped band and low are taken away.
        hp = x - k * v1 - v2;
    }
};

// Band-limiting correction for the jumps of saw and square waves.
double PolyBlep(double t, double dt) {
    // t is the phase 0..1 and dt the phase step per sample; only samples within one step after the
    // jump are corrected.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    // Same for samples within one step before the jump at phase 1.
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A small linear congruential generator, so noise repeats exactly for the same seed.
struct Rng {
    uint32_t s;
    double Next() {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits of the state are mapped onto -1..1.
        return (s >> 8) / double(1 << 24) * 2 - 1;
    }
};

}  // namespace

// Options are applied in their order on the line, so a later repeat of a key overwrites an earlier
// one.
Voice ParseVoice(const Recipe& r, const RecipeLine& line) {
    Voice v;
    std::string where = r.Path() + ":" + std::to_string(line.number);
    for (const auto& [key, value] : line.options) {
        if (key == "at") v.at = ParseNumber(value, where);
        else if (key == "dur") v.dur = ParseNumber(value, where);
        else if (key == "wave") {
            // Names accepted by wave=; any other name is reported.
            static const std::pair<const char*, Voice::Wave> waves[] = {
                {"sine", Voice::Wave::Sine},     {"tri", Voice::Wave::Tri},     {"saw", Voice::Wave::Saw},
                {"square", Voice::Wave::Square}, {"pulse", Voice::Wave::Pulse}, {"noise", Voice::Wave::Noise},
                {"brown", Voice::Wave::Brown}};
            bool found = false;
            for (const auto& [n, w] : waves)
                if (value == n) {
                    v.wave = w;
                    found = true;
                }
            if (!found) r.Fail(line, "unknown wave " + value);
        } else if (key == "freq") v.freq = Points(r, line, value);
        else if (key == "ratio") {
            v.freq = Points(r, line, value);
            // ratio= fills the same points as freq=, but marks them as multiples of the played
            // note.
            v.relative = true;
        } else if (key == "partials") {
            for (const std::string& p : Split(value, ',')) v.partials.push_back(Pair(r, line, p));
        } else if (key == "pdecay") v.partialDecay = ParseNumber(value, where);
        else if (key == "vib") std::tie(v.vibRate, v.vibDepth) = Pair(r, line, value);
        else if (key == "trem") std::tie(v.tremRate, v.tremDepth) = Pair(r, line, value);
        else if (key == "attack") v.attack = ParseNumber(value, where);
        else if (key == "release") v.release = ParseNumber(value, where);
        else if (key == "decay") v.decay = ParseNumber(value, where);
        else if (key == "env") {
            for (const std::string& p : Split(value, ',')) v.env.push_back(Pair(r, line, p));
        } else if (key == "gain") v.gain = std::pow(10.0, ParseNumber(value, where) / 20);
        else if (key == "width") v.width = ParseNumber(value, where);
        else if (key == "lp" || key == "hp" || key == "bp") {
            // Only one filter is kept; a later lp, hp or bp replaces the type and the cutoff
            // points.
            v.filter = key == "lp" ? Voice::Filter::Low : key == "hp" ? Voice::Filter::High : Voice::Filter::Band;
            v.cutoff = Points(r, line, value);
        } else if (key == "q") v.q = ParseNumber(value, where);
        else if (key == "formant") {
            // Example "800/1200>300/2300" gives two sets of two band centres each, glided from the
            // first set to the second.
            for (const std::string& set : Split(value, '>')) {
                std::vector<double> f;
                for (const std::string& x : Split(set, '/')) f.push_back(ParseNumber(x, where));
                v.formants.push_back(f);
            }
            for (const auto& set : v.formants)
                if (set.size() != v.formants[0].size()) r.Fail(line, "every formant set needs as many bands");
        } else if (key == "fq") v.formantQ = ParseNumber(value, where);
        else if (key == "copies") {
            auto [n, cents] = Pair(r, line, value);
            // The count is truncated and kept at least 1, so 0 or a negative count still renders
            // once.
            v.copies = std::max(1, int(n));
            v.copyCents = cents;
        } else if (key == "repeat") {
            auto [n, every] = Pair(r, line, value);
            v.repeat = std::max(1, int(n));
            v.repeatEvery = every;
        } else {
            r.Fail(line, "unknown voice setting " + key);
        }
    }
    return v;
}

// Mixes with +=, so voices rendered into the same buffer sum; the caller sets the final level.
void RenderVoice(const Voice& v, std::vector<float>& out, double offset, uint32_t seed, double noteHz, double noteDur,
                 double velocity) {
    // A layer with its own length (a struck bar ringing out) keeps it; others last the note and
    // then release, as a player lets go of a key, so held chords join without a gap.
    double dur = v.dur > 0 ? v.dur : noteDur > 0 ? noteDur + v.release : noteDur;
    // A voice with no length of its own and no note length adds nothing.
    if (dur <= 0) return;
    const int n = int(dur * kSampleRate);
    for (int rep = 0; rep < v.repeat; ++rep) {
        for (int copy = 0; copy < v.copies; ++copy) {
            // Copies spread evenly across ±copyCents: three copies at 10 cents play at -10, 0 and
            // +10 cents.
            double detune = v.copies > 1 ? v.copyCents * (2.0 * copy / (v.copies - 1) - 1) : 0;
            double detuneRatio = std::pow(2.0, detune / 1200);
            // Copies are scaled by 1/sqrt(count), so four copies play at half level each and the
            // sum stays near one copy's loudness.
            double copyGain = 1.0 / std::sqrt(double(v.copies));
            // Each copy and echo gets its own seeded noise, so copies do not cancel or double one
            // another.
            Rng rng{seed * 7919u + uint32_t(copy * 104729 + rep * 1299709 + 17)};
            Svf filter;
            std::vector<Svf> formantFilters(v.formants.empty() ? 0 : v.formants[0].size());
            // Starting each copy at a different phase keeps them out of step from the first
            // sample.
            double phase = copy * 0.37, brown = 0;
            std::vector<double> partialPhase(v.partials.size(), 0.0);
            // Echo number rep starts repeatEvery seconds after the one before; samples before the
            // buffer start are skipped and those past its end stop the copy.
            int start = int((offset + v.at + rep * v.repeatEvery) * kSampleRate);
            for (int i = 0; i < n; ++i) {
                int o = start + i;
                if (o < 0) continue;
                if (o >= int(out.size())) break;
                // frac runs from 0 towards 1 over the layer and drives every glide, the formant
                // sets and env.
                double t = double(i) / kSampleRate, frac = double(i) / n;
                double f = Glide(v.freq, frac) * (v.relative ? noteHz : 1.0) * detuneRatio;
                // Vibrato depth is in semitones: depth 1 swings the pitch by up to a factor of
                // 2^(1/12) either way.
                if (v.vibDepth > 0) f *= std::pow(2.0, v.vibDepth / 12 * std::sin(2 * M_PI * v.vibRate * t));
                double dt = f / kSampleRate;
                double s = 0;
                switch (v.wave) {
                    case Voice::Wave::Sine: s = std::sin(2 * M_PI * phase); break;
                    // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back.
                    case Voice::Wave::Tri: s = 1 - 4 * std::abs(phase - 0.5); break;
                    case Voice::Wave::Saw: s = 2 * phase - 1 - PolyBlep(phase, dt); break;
                    case Voice::Wave::Square:
                    case Voice::Wave::Pulse: {
                        double w = v.wave == Voice::Wave::Square ? 0.5 : v.width;
                        // High while phase is below w; the second correction sits at the falling
                        // edge, moved to phase 0 by the shift.
                        s = (phase < w ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 1 - w, 1.0), dt);
                        break;
                    }
                    case Voice::Wave::Noise: s = rng.Next(); break;
                    case Voice::Wave::Brown:
                        // Leaky sum of white noise, which leaves more low than high content; 1.5
                        // restores its level.
                        brown = brown * 0.995 + rng.Next() * 0.1;
                        s = brown * 1.5;
                        break;
                }
                phase += dt;
                // Keeps phase in 0..1 for the waveforms and PolyBlep.
                phase -= std::floor(phase);
                for (size_t p = 0; p < v.partials.size(); ++p) {
                    // Each partial runs at its ratio times the current pitch, so it follows
                    // glides, vibrato and detune.
                    partialPhase[p] += dt * v.partials[p].first;
                    partialPhase[p] -= std::floor(partialPhase[p]);
                    double pg = std::pow(10.0, v.partials[p].second / 20);
                    if (v.decay > 0 && v.partialDecay != 1)
                        pg *= std::exp(-t / (v.decay * std::pow(v.partialDecay, double(p + 1)))) / std::exp(-t / v.decay);
                    s += pg * std::sin(2 * M_PI * partialPhase[p]);
                }
                if (!v.formants.empty()) {
                    double sum = 0;
                    // Example with three sets at frac 0.75: pos = 1.5, a = 1, b = 2, ff = 0.5, so
                    // each band sits halfway between sets 1 and 2.
                    double pos = frac * double(v.formants.size() - 1);
                    size_t a = std::min(size_t(pos), v.formants.size() - 1), b = std::min(a + 1, v.formants.size() - 1);
                    double ff = pos - double(a);
                    for (size_t k = 0; k < formantFilters.size(); ++k) {
                        double fc = v.formants[a][k] + (v.formants[b][k] - v.formants[a][k]) * ff;
                        double lp, bp, hp;
                        formantFilters[k].Run(s, fc, v.formantQ, lp, bp, hp);
                        // Each band filters the same source in parallel; higher bands are weighted
                        // down as 1/(k+1).
                        sum += bp / (k + 1);
                    }
                    s = sum * 2;
                }
                if (v.filter != Voice::Filter::None) {
                    double lp, bp, hp;
                    // The filter keeps its state across samples, so the cutoff glides smoothly.
                    filter.Run(s, Glide(v.cutoff, frac), v.q, lp, bp, hp);
                    s = v.filter == Voice::Filter::Low ? lp : v.filter == Voice::Filter::High ? hp : bp;
                }
                double amp = v.gain * velocity * copyGain;
                if (!v.env.empty()) {
                    // Past the last env point the level holds at the last point's level.
                    double level = v.env.back().second;
                    for (size_t k = 0; k + 1 < v.env.size(); ++k)
                        if (frac >= v.env[k].first && frac <= v.env[k + 1].first) {
                            double span = std::max(1e-9, v.env[k + 1].first - v.env[k].first);
                            // Linear between the two points around frac: with env 0:0,0.1:1 at
                            // frac 0.05 the level is 0.5.
                            level = v.env[k].second + (v.env[k + 1].second - v.env[k].second) * (frac - v.env[k].first) / span;
                            break;
                        }
                    // Before the first point the level holds at the first point's level.
                    if (frac < v.env.front().first) level = v.env.front().second;
                    amp *= level;
                }
                if (v.decay > 0) amp *= std::exp(-t / v.decay);
                // Tremolo dips from full level towards 1 - depth and back once per period.
                if (v.tremDepth > 0) amp *= 1 - v.tremDepth * (0.5 - 0.5 * std::cos(2 * M_PI * v.tremRate * t));
                if (v.attack > 0 && t < v.attack) amp *= t / v.attack;
                double left = dur - t;
                // Release is a linear fade over the last release seconds of dur.
                if (v.release > 0 && left < v.release) amp *= std::max(0.0, left / v.release);
                out[o] += float(s * amp);
            }
        }
    }
}

}  // namespace Kalder
