#pragma once
#include <cstdint>
#include <memory>

namespace Kalder::platform {

// Whatever produces the sound: called on the audio thread for every block the device wants.
// It must not allocate, lock for long or call back into the device.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills `frames` interleaved stereo frames of signed 16-bit samples.
    virtual void Render(int16_t* out, int frames) = 0;
};

// The one sound output of the game: 16-bit stereo at a fixed rate, pulling from an AudioSource
// on the device's own thread. Closing (destruction) waits until the source is no longer called.
// A backend's AudioOutput opens it (platform/Backend.h).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int SampleRate() const = 0;
};

constexpr int kAudioDeviceRate = 44100;

} // namespace Kalder::platform
