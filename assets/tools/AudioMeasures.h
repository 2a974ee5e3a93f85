#pragma once
#include <string>
#include <vector>

namespace Kalder::SoundCheck {

constexpr int kRate = 44100;

// A decoded file: interleaved float samples in -1..1.
struct Pcm {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    // Left and right averaged, for measures that do not care about the stereo image.
    std::vector<float> Mono() const;
};

// Decodes an Ogg Vorbis file; throws with the file's name when it cannot be read.
Pcm ReadVorbis(const std::string& path);

double Db(double linear);
double PeakDbfs(const Pcm& pcm);
// Integrated loudness (ITU BS.1770 K-weighting with the EBU R128 gates). Effects shorter than one
// 400 ms gating block are measured over that block, padded with silence.
double LoudnessLufs(const Pcm& pcm);
// Share (0..1) of the energy between two frequencies, from the whole file's power spectrum.
double EnergyShare(const std::vector<float>& mono, double fromHz, double toHz);
// How much quieter (dB, positive) the sound gets through a 200 Hz second-order high-pass: what a
// small laptop speaker leaves of it.
double HighPassLossDb(const std::vector<float>& mono, double cutoffHz = 200);

// Amplitude in third-octave bands (about the ear's critical bands) from 50 Hz to 12.8 kHz.
std::vector<double> BandSpectrum(const std::vector<float>& mono);
// RMS over 10 ms windows from the start of the sound.
std::vector<double> Envelope(const std::vector<float>& mono);
// Pearson correlation; the shorter series is padded with zeros.
double Correlation(std::vector<double> a, std::vector<double> b);

}  // namespace Kalder::SoundCheck
