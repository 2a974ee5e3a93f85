/*
 * Reads Ogg Vorbis files into interleaved float samples and measures them: peak level, integrated
 * loudness, energy share in a frequency range, energy lost to a high-pass, third-octave band
 * levels, a 10 ms loudness envelope and the correlation of two such series. The spectral measures
 * share one FFT power spectrum; the others work on the samples directly, mostly on a Mono mixdown.
 */
#include "AudioMeasures.h"

#include <ebur128.h>
#include <fftw3.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace Kalder::SoundCheck {

// Averages the channels of each interleaved frame into one sample.
std::vector<float> Pcm::Mono() const {
    std::vector<float> out(Frames());
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[i * size_t(channels) + size_t(c)];
        out[i] = sum / float(channels);
    }
    return out;
}

Pcm ReadVorbis(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) throw std::runtime_error("cannot read " + path + " as Ogg Vorbis");
    // Ties ov_clear to scope, so the file is released on the damaged-stream throw as well as on
    // return.
    std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> closer(&file, ov_clear);
    const vorbis_info* info = ov_info(&file, -1);
    Pcm pcm;
    pcm.channels = info->channels;
    pcm.rate = int(info->rate);
    int section = 0;
    for (;;) {
        float** channels = nullptr;
        // Gives up to 4096 frames as one array per channel; 0 means end of stream, below 0 an
        // error.
        long n = ov_read_float(&file, &channels, 4096, &section);
        if (n == 0) break;
        if (n < 0) throw std::runtime_error(path + ": damaged stream");
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < pcm.channels; ++c) pcm.samples.push_back(channels[c][i]);
    }
    return pcm;
}

// The floor keeps silence finite at -240 dB.
double Db(double linear) { return 20 * std::log10(std::max(linear, 1e-12)); }

double PeakDbfs(const Pcm& pcm) {
    float peak = 0;
    for (float x : pcm.samples) peak = std::max(peak, std::abs(x));
    return Db(peak);
}

double LoudnessLufs(const Pcm& pcm) {
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
        ebur128_init(unsigned(pcm.channels), static_cast<unsigned long>(pcm.rate), EBUR128_MODE_I),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!state) throw std::runtime_error("loudness meter could not start");
    ebur128_add_frames_float(state.get(), pcm.samples.data(), pcm.Frames());
    // One 400 ms gating block in frames; shorter sounds are padded with silence so the meter has a
    // full block to measure.
    const size_t block = size_t(pcm.rate) * 4 / 10;
    if (pcm.Frames() < block) {
        std::vector<float> silence((block - pcm.Frames()) * size_t(pcm.channels), 0.0f);
        ebur128_add_frames_float(state.get(), silence.data(), block - pcm.Frames());
    }
    // Stays at minus infinity if no loudness could be measured.
    double lufs = -HUGE_VAL;
    ebur128_loudness_global(state.get(), &lufs);
    return lufs;
}

namespace {

constexpr int kSegment = 16384;

// Power per frequency bin (kSegment/2+1 bins), averaged over Hann-windowed half-overlapping
// segments; a sound shorter than one segment is taken whole, unwindowed.
std::vector<double> PowerSpectrum(const std::vector<float>& mono) {
    std::vector<double> in(kSegment), power(kSegment / 2 + 1, 0.0);
    fftw_complex* out = fftw_alloc_complex(kSegment / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(kSegment, in.data(), out, FFTW_ESTIMATE);
    const bool whole = mono.size() <= size_t(kSegment);
    // At least one segment is taken; later ones start half a segment apart while more than half a
    // segment is left. A 40000-sample sound gets segments starting at 0, 8192, 16384 and 24576,
    // zero-padded past its end.
    for (size_t start = 0; start == 0 || start + kSegment / 2 < mono.size(); start += kSegment / 2) {
        for (int i = 0; i < kSegment; ++i) {
            size_t k = start + size_t(i);
            double w = whole ? 1.0 : 0.5 - 0.5 * std::cos(2 * M_PI * i / kSegment);
            in[size_t(i)] = k < mono.size() ? mono[k] * w : 0.0;
        }
        fftw_execute(plan);
        // Segment powers are summed, not divided by the count; shares and correlations built on
        // them do not change with that scale.
        for (size_t b = 0; b < power.size(); ++b) power[b] += out[b][0] * out[b][0] + out[b][1] * out[b][1];
        if (whole) break;
    }
    fftw_destroy_plan(plan);
    fftw_free(out);
    return power;
}

// Centre frequency of bin b, b * kRate / kSegment.
double BinHz(size_t bin) { return double(bin) * kRate / kSegment; }

}  // namespace

double EnergyShare(const std::vector<float>& mono, double fromHz, double toHz) {
    std::vector<double> power = PowerSpectrum(mono);
    double total = 0, part = 0;
    // Bin 0, the constant offset, is left out of both sums; silence gives 0.
    for (size_t b = 1; b < power.size(); ++b) {
        total += power[b];
        if (BinHz(b) >= fromHz && BinHz(b) < toHz) part += power[b];
    }
    return total > 0 ? part / total : 0;
}

double HighPassLossDb(const std::vector<float>& mono, double cutoffHz) {
    // Second-order Butterworth high-pass (the cookbook biquad).
    const double w = 2 * M_PI * cutoffHz / kRate, alpha = std::sin(w) / (2 * M_SQRT1_2), c = std::cos(w);
    const double a0 = 1 + alpha;
    const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, in = 0, out = 0;
    for (float x : mono) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        in += double(x) * x;
        out += y * y;
    }
    // Input energy over filtered energy in dB: 3 dB means the filter removed half the energy.
    return 10 * std::log10(std::max(in, 1e-30) / std::max(out, 1e-30));
}

std::vector<double> BandSpectrum(const std::vector<float>& mono) {
    std::vector<double> power = PowerSpectrum(mono);
    std::vector<double> bands;
    for (int band = 0; band < 24; ++band) {
        // Twenty-four third-octave bands from 50 Hz: band 0 is 50 to 63 Hz and the last ends at 50
        // * 2^8 = 12800 Hz.
        double lo = 50 * std::pow(2.0, band / 3.0), hi = 50 * std::pow(2.0, (band + 1) / 3.0);
        double sum = 0;
        for (size_t b = 1; b < power.size(); ++b)
            if (BinHz(b) >= lo && BinHz(b) < hi) sum += power[b];
        // Square root, so each band is an amplitude rather than a power.
        bands.push_back(std::sqrt(sum));
    }
    return bands;
}

std::vector<double> Envelope(const std::vector<float>& mono) {
    // RMS per 10 ms window; the last window may be shorter.
    const size_t window = kRate / 100;
    std::vector<double> env;
    for (size_t i = 0; i < mono.size(); i += window) {
        double e = 0;
        size_t end = std::min(mono.size(), i + window);
        for (size_t k = i; k < end; ++k) e += double(mono[k]) * mono[k];
        env.push_back(std::sqrt(e / double(end - i)));
    }
    return env;
}

// Pearson correlation; the shorter series is padded with zeros, and a constant series gives 0.
double Correlation(std::vector<double> a, std::vector<double> b) {
    const size_t n = std::max(a.size(), b.size());
    a.resize(n, 0.0);
    b.resize(n, 0.0);
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / double(n);
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / double(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace Kalder::SoundCheck
