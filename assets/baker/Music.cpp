/*
 * Turns a text score into a looping stereo song: ReadScore parses the notation into instruments,
 * patterns and sections, and BakeSong renders each instrument's notes into its own track on two
 * threads, pans and mixes them, adds reverb, levels the loop to one loudness and writes Ogg files.
 * The arrangement is rendered as the intro plus two passes of the loop, so the written loop
 * already carries the note and reverb tails of the pass before it. Continuation lines starting
 * with | extend the most recent pattern line, whose length and held note live in the Pattern
 * itself.
 */
#include "Jobs.h"

#include "OggWriter.h"
#include "Recipe.h"
#include "Synth.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

namespace Kalder {

namespace {

// A score (assets/music/NAME.score) in our own small notation:
//   tempo BPM            beats N (per bar)          reverb MIX
//   instrument NAME <voice options>     one layer of an instrument; repeat the line for more
//   pan NAME -1..1
//   pattern NAME INSTRUMENT step=BEATS [tokens]   then lines starting with | carry more tokens
//     tokens: c5 f#4 bb3 (a note), c4+e4+g4 (a chord), x (a hit), . (rest), - (hold),
//     a trailing ! or ? plays it louder or softer; | only helps the eye
//   section NAME PATTERN...              patterns played together; shorter ones repeat
//   intro SECTION...   loop SECTION...   the order of sections
struct Note {
    // Start and length are in beats from the pattern's start; hz holds one pitch per chord member;
    // velocity is 0.55, 0.8 or 1.0 from the token's mark.
    double beat, beats;
    std::vector<double> hz;
    double velocity;
};

struct Pattern {
    std::string instrument;
    // step is the beats each token takes; length grows by it for every token except |.
    double step = 0.5;
    std::vector<Note> notes;
    double length = 0;  // beats
    // Tokens parsed so far, to extend held notes.
    int heldIndex = -1;
};

// Defaults apply when the score omits tempo, beats or reverb. Each instrument line adds one Voice,
// and every note is played by all voices of its instrument.
struct Score {
    double tempo = 120;
    int beatsPerBar = 4;
    double reverb = 0.2;
    std::map<std::string, std::vector<Voice>> instruments;
    std::map<std::string, double> pans;
    std::map<std::string, Pattern> patterns;
    std::map<std::string, std::vector<std::string>> sections;
    std::vector<std::string> intro, loop;
};

// The letter gives semitones above C, # raises and a following b lowers, the digit is the octave;
// MIDI number 12*(octave+1)+semi is tuned to A4 = 440 Hz. c4 gives 60 and 261.63 Hz; bb3 gives 58
// and about 233.08 Hz. A b in second place counts as a flat only when something follows it.
double NoteHz(const std::string& name, const Recipe& r, const RecipeLine& line) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g from C
    if (name.size() < 2 || name[0] < 'a' || name[0] > 'g') r.Fail(line, "bad note " + name);
    int semi = semis[name[0] - 'a'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b' && i + 1 < name.size()) {
        --semi;
        ++i;
    }
    if (i >= name.size() || !std::isdigit(uint8_t(name[i]))) r.Fail(line, "bad note " + name);
    // Only a single octave digit is read.
    int octave = name[i] - '0';
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void AddTokens(Pattern& p, const std::vector<std::string>& words, size_t from, const Recipe& r, const RecipeLine& line) {
    for (size_t i = from; i < words.size(); ++i) {
        std::string t = words[i];
        if (t == "|") continue;
        // Every token except | takes one step, so rests and holds still advance time.
        double beat = p.length;
        p.length += p.step;
        if (t == ".") {
            // A rest ends the held note, so a following - adds only silence.
            p.heldIndex = -1;
            continue;
        }
        if (t == "-") {
            // A hold lengthens the last struck note by one step, also across continuation lines,
            // since heldIndex lives in the pattern.
            if (p.heldIndex >= 0) p.notes[p.heldIndex].beats += p.step;
            continue;
        }
        double velocity = 0.8;
        if (t.back() == '!') {
            velocity = 1.0;
            t.pop_back();
        } else if (t.back() == '?') {
            velocity = 0.55;
            t.pop_back();
        }
        Note n{beat, p.step, {}, velocity};
        // A hit has no pitch of its own and plays at c4's frequency.
        if (t == "x") {
            n.hz.push_back(261.63);
        } else {
            size_t start = 0;
            // Splits on + into chord members: c4+e4+g4 gives three pitches. An empty member, as in
            // c4++e4, reaches NoteHz and fails there.
            while (start <= t.size()) {
                size_t plus = t.find('+', start);
                n.hz.push_back(NoteHz(t.substr(start, plus - start), r, line));
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
        }
        p.notes.push_back(n);
        p.heldIndex = int(p.notes.size()) - 1;
    }
}

Score ReadScore(const std::string& path) {
    Recipe r(path);
    Score s;
    // current points into the patterns map, whose nodes stay put when other patterns are added, so
    // continuation lines keep extending the same pattern.
    Pattern* current = nullptr;
    for (const RecipeLine& line : r.Lines()) {
        const auto& w = line.words;
        // Recipe keeps only lines with words, so w[0] always exists.
        const std::string& verb = w[0];
        auto need = [&](size_t n) {
            if (w.size() < n) r.Fail(line, verb + " needs more words");
        };
        if (verb == "|") {
            if (!current) r.Fail(line, "notes before any pattern");
            AddTokens(*current, w, 0, r, line);
        } else if (verb == "tempo") {
            need(2);
            s.tempo = ParseNumber(w[1], path);
        } else if (verb == "beats") {
            need(2);
            s.beatsPerBar = int(ParseNumber(w[1], path));
        } else if (verb == "reverb") {
            need(2);
            s.reverb = ParseNumber(w[1], path);
        } else if (verb == "instrument") {
            need(2);
            s.instruments[w[1]].push_back(ParseVoice(r, line));
        } else if (verb == "pan") {
            need(3);
            s.pans[w[1]] = ParseNumber(w[2], path);
        } else if (verb == "pattern") {
            need(3);
            // References must be declared first: a pattern names an existing instrument, a section
            // existing patterns, intro and loop existing sections.
            if (!s.instruments.count(w[2])) r.Fail(line, "unknown instrument " + w[2]);
            Pattern& p = s.patterns[w[1]];
            // Redefining a pattern replaces it rather than appending to it.
            p = Pattern{};
            p.instrument = w[2];
            p.step = line.Number("step", 0.5);
            AddTokens(p, w, 3, r, line);
            current = &p;
        } else if (verb == "section") {
            need(3);
            for (size_t i = 2; i < w.size(); ++i)
                if (!s.patterns.count(w[i])) r.Fail(line, "unknown pattern " + w[i]);
            s.sections[w[1]] = std::vector<std::string>(w.begin() + 2, w.end());
        } else if (verb == "intro" || verb == "loop") {
            for (size_t i = 1; i < w.size(); ++i)
                if (!s.sections.count(w[i])) r.Fail(line, "unknown section " + w[i]);
            (verb == "intro" ? s.intro : s.loop) = std::vector<std::string>(w.begin() + 1, w.end());
        } else {
            r.Fail(line, "unknown statement " + verb);
        }
    }
    // Only the loop is required; without an intro line the intro stays empty.
    if (s.loop.empty()) throw std::runtime_error(path + ": no loop");
    return s;
}

// A section lasts as long as its longest pattern; shorter ones repeat to fill it.
double SectionBeats(const Score& s, const std::string& name) {
    double beats = 0;
    for (const std::string& p : s.sections.at(name)) beats = std::max(beats, s.patterns.at(p).length);
    return beats;
}

// A small stereo reverb (parallel combs into all-passes), enough to put the band in a room.
void Reverb(std::vector<float>& left, std::vector<float>& right, double mix) {
    // A mix at or below zero leaves both channels as they were.
    if (mix <= 0) return;
    // Left and right use slightly different delay lengths so they reverberate differently; four
    // feedback combs, each with a one-pole low-pass in its feedback, run in parallel, and their
    // sum passes through two all-pass stages in series.
    const int combs[2][4] = {{1557, 1617, 1491, 1422}, {1580, 1640, 1514, 1445}};
    const int allpasses[2][2] = {{556, 441}, {579, 464}};
    std::vector<float>* channels[2] = {&left, &right};
    // Copies of the input, since both channels are overwritten at the end with dry plus scaled
    // wet.
    std::vector<float> dry[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        std::vector<float> wet(dry[c].size(), 0.0f);
        for (int k = 0; k < 4; ++k) {
            std::vector<float> buf(combs[c][k], 0.0f);
            float store = 0;
            size_t idx = 0;
            for (size_t i = 0; i < dry[c].size(); ++i) {
                float out = buf[idx];
                store = out * 0.75f + store * 0.25f;  // damping
                buf[idx] = dry[c][i] * 0.5f + store * 0.8f;
                if (++idx == buf.size()) idx = 0;
                wet[i] += out;
            }
        }
        for (int k = 0; k < 2; ++k) {
            std::vector<float> buf(allpasses[c][k], 0.0f);
            size_t idx = 0;
            for (float& x : wet) {
                float b = buf[idx];
                buf[idx] = x + b * 0.5f;
                x = b - x;
                if (++idx == buf.size()) idx = 0;
            }
        }
        // The wet signal is scaled by mix and a further 0.25 before being added to the dry.
        for (size_t i = 0; i < wet.size(); ++i) (*channels[c])[i] = float(dry[c][i] + wet[i] * mix * 0.25);
    }
}

constexpr double kSongLoudness = -17.0;  // LUFS
constexpr double kSongPeakCapDb = -1.0;

// Floored at 1e-12 so silence gives -240 dB instead of minus infinity.
double Db(double linear) { return 20 * std::log10(std::max(linear, 1e-12)); }

// Integrated loudness (BS.1770 K-weighting and gating) of frames [from, from + frames).
double IntegratedLoudness(const std::vector<float>& left, const std::vector<float>& right, size_t from, size_t frames) {
    // The deleter wraps ebur128_destroy, which takes the pointer's address.
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> meter(
        ebur128_init(2, kSampleRate, EBUR128_MODE_I), [](ebur128_state* m) { ebur128_destroy(&m); });
    if (!meter) throw std::runtime_error("the loudness meter could not start");
    // Feeds the meter interleaved stereo in chunks of at most 4096 frames.
    std::vector<float> frame(4096 * 2);
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min<size_t>(4096, frames - done);
        for (size_t i = 0; i < n; ++i) {
            frame[i * 2] = left[from + done + i];
            frame[i * 2 + 1] = right[from + done + i];
        }
        ebur128_add_frames_float(meter.get(), frame.data(), n);
        done += n;
    }
    double lufs = 0;
    // Silence or a failed measurement cannot be levelled, so the bake stops rather than apply an
    // unbounded gain.
    if (ebur128_loudness_global(meter.get(), &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs))
        throw std::runtime_error("a song without sound cannot be levelled");
    return lufs;
}

// 32-bit FNV-1a hash of the text, giving repeatable seeds and stream serials from names.
uint32_t Seed(const std::string& text) {
    uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

}  // namespace

void BakeSong(const std::string& name, const BakePaths& paths) {
    Score s = ReadScore(paths.assets + "/music/" + name + ".score");
    // Whole samples per beat, so every cut falls on a sample boundary.
    const long spb = std::lround(60.0 * kSampleRate / s.tempo);
    // If the rate were 44100, tempo 130 gives 20353.85 rounded to 20354 samples per beat; seconds
    // per beat come from that whole count so note times and cut points agree.
    const double secondsPerBeat = double(spb) / kSampleRate;

    // The arrangement played continuously: intro, loop, loop, and room for the tails.
    std::vector<std::string> order = s.intro;
    // Section lengths are rounded to whole beats before summing, so cut points are whole multiples
    // of spb.
    long introBeats = 0, loopBeats = 0;
    for (const auto& sec : s.intro) introBeats += std::lround(SectionBeats(s, sec));
    for (const auto& sec : s.loop) loopBeats += std::lround(SectionBeats(s, sec));
    // Two loop passes: the second, written as the loop file, already holds the ringing notes and
    // reverb tail of the first, so it joins onto itself without a gap.
    for (int pass = 0; pass < 2; ++pass) order.insert(order.end(), s.loop.begin(), s.loop.end());
    // Four extra seconds leave room for the tails of the last notes.
    const size_t total = size_t((introBeats + 2 * loopBeats) * spb + 4 * kSampleRate);

    // Each instrument renders into its own mono track, two at a time.
    std::vector<std::string> names;
    for (const auto& [instrument, voices] : s.instruments) names.push_back(instrument);
    std::map<std::string, std::vector<float>> tracks;
    // Every track exists before the workers start, so their tracks[instrument] lookups never
    // insert into the map while both threads use it.
    for (const auto& n : names) tracks[n].assign(total, 0.0f);
    auto renderInstrument = [&](const std::string& instrument) {
        std::vector<float>& track = tracks[instrument];
        double beat = 0;
        // Each rendered voice gets a seed from the instrument's hash plus a running counter; one
        // thread renders an instrument in a fixed order, so the seeds repeat on every bake.
        uint32_t counter = 0;
        for (const std::string& sec : order) {
            double secBeats = SectionBeats(s, sec);
            for (const std::string& pname : s.sections.at(sec)) {
                const Pattern& p = s.patterns.at(pname);
                if (p.instrument != instrument || p.length <= 0) continue;
                // Repeats the pattern up to the section's length; a note starting at or past the
                // section end is dropped, and 1e-9 absorbs floating-point drift.
                for (double rep = 0; rep < secBeats - 1e-9; rep += p.length)
                    for (const Note& note : p.notes) {
                        if (rep + note.beat >= secBeats - 1e-9) continue;
                        double at = (beat + rep + note.beat) * secondsPerBeat;
                        for (double hz : note.hz)
                            for (const Voice& v : s.instruments.at(instrument))
                                RenderVoice(v, track, at, Seed(instrument) + counter++, hz,
                                            note.beats * secondsPerBeat, note.velocity);
                    }
            }
            beat += secBeats;
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w)
        workers.emplace_back([&, w] {
            for (size_t i = w; i < names.size(); i += 2) renderInstrument(names[i]);
        });
    for (auto& t : workers) t.join();

    std::vector<float> left(total, 0.0f), right(total, 0.0f);
    for (const auto& [instrument, track] : tracks) {
        double pan = s.pans.count(instrument) ? s.pans.at(instrument) : 0.0;
        // Equal-power panning: pan -1 gives left 1 and right 0, pan 0 about 0.707 each, pan 1
        // right only. Instruments without a pan line sit in the centre.
        double gl = std::cos((pan + 1) * M_PI / 4), gr = std::sin((pan + 1) * M_PI / 4);
        for (size_t i = 0; i < total; ++i) {
            left[i] += float(track[i] * gl);
            right[i] += float(track[i] * gr);
        }
    }
    Reverb(left, right, s.reverb);

    // Every song is levelled to one loudness, measured over the loop a player hears for minutes,
    // so the menu and the game sit alike under the effects; a peak cap guards the rare loud beat.
    const size_t introFrames = size_t(introBeats * spb), loopFrames = size_t(loopBeats * spb);
    const size_t loopFrom = introFrames + loopFrames;
    // Loudness is measured on the second loop pass, the part written as the loop file.
    const double lufs = IntegratedLoudness(left, right, loopFrom, loopFrames);
    double peak = 1e-9;
    // The peak covers the intro and both loop passes, all the audio any written file is cut from.
    for (size_t i = 0; i < loopFrom + loopFrames; ++i)
        peak = std::max({peak, double(std::abs(left[i])), double(std::abs(right[i]))});
    // The smaller gain wins: at -20 LUFS the loudness gain is +3 dB (1.413), but a peak of 0.8
    // caps it at 0.891 / 0.8 = 1.114.
    const double gain = std::min(std::pow(10.0, (kSongLoudness - lufs) / 20), std::pow(10.0, kSongPeakCapDb / 20) / peak);
    auto cut = [&](size_t from, size_t frames) {
        std::vector<float> out(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            out[i * 2] = float(left[from + i] * gain);
            out[i * 2 + 1] = float(right[from + i] * gain);
        }
        return out;
    };
    // Masking to 31 bits keeps the serial a non-negative int; the loop file uses the next serial
    // so its stream differs from the intro's.
    int serial = int(Seed(name) & 0x7fffffff);
    if (!s.intro.empty()) {
        // The intro ends where the loop begins; the loop file is the second pass of the loop.
        WriteOgg(paths.runtime + "/music/" + name + "intro.ogg", cut(0, introFrames), 2, kSampleRate, 0.4f, serial);
        WriteOgg(paths.runtime + "/music/" + name + "loop.ogg", cut(loopFrom, loopFrames), 2, kSampleRate,
                 0.4f, serial + 1);
        // The printed loudness is the measured value plus the applied gain in dB.
        std::printf("song %s: intro %zu samples, loop %zu samples (%.1f s), %.1f LUFS\n", name.c_str(), introFrames,
                    loopFrames, double(loopFrames) / kSampleRate, lufs + Db(gain));
    } else {
        // Without an intro a single file is written, still cut from the second loop pass.
        WriteOgg(paths.runtime + "/music/" + name + ".ogg", cut(loopFrom, loopFrames), 2, kSampleRate, 0.4f, serial);
        std::printf("song %s: loop %zu samples (%.1f s), %.1f LUFS\n", name.c_str(), loopFrames,
                    double(loopFrames) / kSampleRate, lufs + Db(gain));
    }
}

}  // namespace Kalder
