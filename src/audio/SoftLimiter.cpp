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

void SoftLimiter::Process(float& left, float& right) {
    const float peak = std::max(std::abs(left), std::abs(right));
    const float wanted = peak > kThreshold ? kThreshold / peak : 1.0f;
    gain_ = wanted + (gain_ - wanted) * (wanted < gain_ ? attack_ : release_);
    // A gain within 0.01 dB of unity snaps back, so the quiet mix after a loud moment is exact.
    if (gain_ > 0.999f) gain_ = 1.0f;
    left = Knee(left * gain_);
    right = Knee(right * gain_);
}

} // namespace Kalder
