#pragma once
#include <memory>

#include "audio/Mixer.h"
#include "platform/AudioDevice.h"
#include "platform/Backend.h"

namespace Kalder {

// The mixer and the device it plays on, shared by the sound manager and the music interface.
// An engine may have no mixer (no sound device, or a backend without sound): then nothing loads and
// nothing plays.
class AudioEngine {
public:
    // The process's engine; the first call opens the device of `output`. A device that should be
    // there and is not is reported once, in one line.
    static std::shared_ptr<AudioEngine> Shared(platform::AudioOutput& output);
    // A mixer without a device, rendered by the caller (tests and benchmarks).
    static std::shared_ptr<AudioEngine> Offline(int rate = platform::kAudioDeviceRate);

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Null when there is no output at all.
    Mixer* GetMixer() { return mixer_.get(); }
    // Playing to a real device: only then is the system's speaker volume ours to touch.
    bool HasDevice() const { return device_ != nullptr; }

private:
    AudioEngine() = default;

    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<platform::AudioDevice> device_;  // closed first: it calls into the mixer
};

} // namespace Kalder
