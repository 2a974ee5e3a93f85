/*
 * Converts between the game's 0..1 volumes, attenuations in hundredths of a decibel, and linear
 * mixer gains.
 */
#include "audio/Attenuation.h"

#include <algorithm>
#include <cmath>

namespace Kalder {

int VolumeToAttenuation(double volume) {
    volume = std::clamp(volume, 0.0, 1.0);
    // For volume 0.5: log10(5.5) is about 0.740, so (0.740 - 1) * 2333 truncates to -605; volume 0
    // gives -2333, which becomes silence.
    int a = int((std::log10(volume * 9 + 1) - 1) * 2333);
    return a < -2000 ? kSilentAttenuation : a;
}

float AttenuationToGain(int hundredthsOfDb) {
    if (hundredthsOfDb <= kSilentAttenuation) return 0.0f;
    if (hundredthsOfDb >= 0) return 1.0f;
    return float(std::pow(10.0, hundredthsOfDb / 2000.0));
}

StereoGain PanToGains(int pan) {
    pan = std::clamp(pan, kPanLeft, kPanRight);
    StereoGain g;
    if (pan > 0) g.left = AttenuationToGain(-pan);
    if (pan < 0) g.right = AttenuationToGain(pan);
    return g;
}

} // namespace Kalder
