#pragma once

namespace Kalder {

// The mixer's last stage: keeps the summed voices inside 16 bits without the hard clamp's
// crackle. A stereo-linked gain follows the louder channel's peak envelope above -3 dBFS (about
// 1 ms to come down, 100 ms to recover); what its attack is too slow to catch goes through a soft
// knee that approaches, but never reaches, full scale. Below -3 dBFS, with the gain recovered, a
// sample passes unchanged to the bit, so quiet mixes sound exactly as before.
class SoftLimiter {
public:
    static constexpr float kFullScale = 32767.0f;
    static constexpr float kThreshold = 23197.0f;  // -3 dBFS

    explicit SoftLimiter(int rate);

    // Limits one stereo frame in place (16-bit scale).
    void Process(float& left, float& right);
    // Limits `frames` interleaved stereo frames in place, exactly as frame by frame.
    void Process(float* samples, int frames);
    float Gain() const { return gain_; }

private:
    static float Knee(float x);

    float attack_, release_;
    float envelope_ = 0.0f;
    float gain_ = 1.0f;
};

} // namespace Kalder
