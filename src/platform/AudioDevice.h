#pragma once
#include <cstdint>
#include <memory>
#include <string>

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
// on SDL's audio thread. Closing (destruction) waits until the source is no longer called.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int SampleRate() const = 0;
};

constexpr int kAudioDeviceRate = 44100;

// Opens the default output and starts pulling from `source`, which must outlive the device.
// Null when there is no usable output; `error` then says why in one line.
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioSource& source, std::string& error);

// True when the environment names an SDL audio driver (SDL_AUDIODRIVER), which a headless run
// honours so that a test can capture the output with the "disk" driver.
bool AudioDriverRequested();

} // namespace Kalder::platform
