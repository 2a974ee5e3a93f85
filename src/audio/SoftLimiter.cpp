#include "audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace Kalder {

SoftLimiter::SoftLimiter(int rate)
    : attack_(float(std::exp(-1.0 / (0.001 * rate)))), release_(float(std::exp(-1.0 / (0.1 * rate)))) {}

float SoftLimiter::Knee(float x) {
    const float over = std::abs(x) - kThreshold;
    if (over <= 0) return x;
    constexpr float room = kFullScale - kThreshold;
    // tanh bends the excess into the room left below full scale; its slope at the knee is 1.
    const float y = kThreshold + room * std::tanh(over / room);
    return std::copysign(std::min(y, kFullScale - 1.0f), x);
}

void SoftLimiter::Process(float* samples, int frames) {
    if (gain_ == 1.0f && envelope_ <= kThreshold) {
        int loud = 0;
        for (int i = 0; i < frames * 2; ++i) loud |= std::abs(samples[i]) > kThreshold;
        // A quiet block with the gain at rest passes unchanged. The envelope stays below the
        // threshold through it, and its value there never matters: the next peak above replaces it.
        if (!loud) return;
    }
    for (int i = 0; i < frames; ++i) Process(samples[i * 2], samples[i * 2 + 1]);
}

void SoftLimiter::Process(float& left, float& right) {
    // The envelope jumps to each new peak and falls slowly, so the gain does not bounce back up
    // between the crests of a tone; the gain itself only smooths the steps of the envelope.
    const float peak = std::max(std::abs(left), std::abs(right));
    envelope_ = peak >= envelope_ ? peak : peak + (envelope_ - peak) * release_;
    const float wanted = envelope_ > kThreshold ? kThreshold / envelope_ : 1.0f;
    gain_ = wanted + (gain_ - wanted) * attack_;
    // A gain within 0.01 dB of unity snaps back, so the quiet mix after a loud moment is exact.
    if (gain_ > 0.999f) gain_ = 1.0f;
    left = Knee(left * gain_);
    right = Knee(right * gain_);
}

} // namespace Kalder
