#pragma once

namespace Kalder {

// Volumes in the game's terms (0..1) turned into attenuations in hundredths of a decibel, the unit
// the effect voices are controlled in, and those into linear gains for the mixer.

constexpr int kSilentAttenuation = -10000;
constexpr int kPanLeft = -10000;
constexpr int kPanRight = 10000;

// (int)((log10(v * 9 + 1) - 1) * 2333); anything below -2000 becomes silence (-10000).
int VolumeToAttenuation(double volume);

// 10^(hundredths / 2000); -10000 and below give exactly 0.
float AttenuationToGain(int hundredthsOfDb);

// A pan in hundredths of a decibel (-10000 left .. 10000 right) attenuates the opposite side.
struct StereoGain {
    float left = 1.0f;
    float right = 1.0f;
};
StereoGain PanToGains(int pan);

} // namespace Kalder
