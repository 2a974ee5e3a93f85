/*
 * Creates the audio engine, a mixer plus the device playing it. Shared keeps one engine per
 * process behind a mutex and a weak pointer, opening the device on first use; Offline builds a
 * mixer alone for a caller to render.
 */
#include "audio/AudioEngine.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Kalder {

std::shared_ptr<AudioEngine> AudioEngine::Shared(platform::AudioOutput& output) {
    static std::mutex mutex;
    // Held weakly: once every user lets go the engine is destroyed, and the next call opens the
    // device again.
    static std::weak_ptr<AudioEngine> current;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto engine = current.lock()) return engine;

    std::shared_ptr<AudioEngine> engine(new AudioEngine());
    engine->mixer_ = std::make_unique<Mixer>(platform::kAudioDeviceRate);
    std::string error;
    engine->device_ = output.Open(*engine->mixer_, error);
    if (!engine->device_) {
        // Without a device the mixer is dropped too, so GetMixer returns null and nothing plays.
        engine->mixer_.reset();
        // An empty error leaves the missing device unreported.
        if (!error.empty())
            std::fprintf(stderr, "audio: no sound device (%s); the game plays silently\n", error.c_str());
    }
    current = engine;
    return engine;
}

std::shared_ptr<AudioEngine> AudioEngine::Offline(int rate) {
    std::shared_ptr<AudioEngine> engine(new AudioEngine());
    engine->mixer_ = std::make_unique<Mixer>(rate);
    return engine;
}

// The device is released before the mixer it calls into.
AudioEngine::~AudioEngine() { device_.reset(); }

} // namespace Kalder
