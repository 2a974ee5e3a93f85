/*
 * Keeps sounds loaded by id in a table guarded by a mutex, and a fixed array of instances whose
 * slot index is their mixer voice. GetSoundInstance reuses the first slot that is empty or
 * released, and changes of the manager volume are pushed to every live instance. Destruction
 * clears the instances before the sounds.
 */
#include "audio/MixerSoundManager.h"

#include "audio/SoundLoader.h"
#include "platform/MasterVolume.h"

namespace Kalder {

MixerSoundManager::MixerSoundManager(std::shared_ptr<AudioEngine> engine, SoundFolders folders)
    : engine_(std::move(engine)), mixer_(engine_ ? engine_->GetMixer() : nullptr), folders_(std::move(folders)) {}

MixerSoundManager::~MixerSoundManager() {
    ReleaseChannels();
    ReleaseSounds();
}

bool MixerSoundManager::LoadSound(int id, const std::string& name) {
    // Ids outside 0..kMaxSounds-1 are refused, as is any load without a mixer.
    if (id < 0 || id >= kMaxSounds || !mixer_) return false;
    // The sound is decoded before the lock is taken, so the lock only covers the store.
    SoundDataPtr sound = LoadEffectSound(folders_, name);
    if (!sound) return false;
    std::lock_guard<std::mutex> lock(soundsMutex_);
    // Replacing a sound leaves instances that already hold the old data playing it.
    sounds_[size_t(id)] = std::move(sound);
    return true;
}

SoundDataPtr MixerSoundManager::Sound(int id) const {
    std::lock_guard<std::mutex> lock(soundsMutex_);
    // The shared pointer is copied while the lock is held.
    return sounds_[size_t(id)];
}

void MixerSoundManager::SetVolume(double volume) {
    volume_ = volume;
    for (auto& instance : instances_)
        if (instance) instance->ApplyGains();
}

SoundInstance* MixerSoundManager::GetSoundInstance(int id) {
    if (!mixer_ || id < 0 || id >= kMaxSounds) return nullptr;
    SoundDataPtr sound = Sound(id);
    if (!sound) return nullptr;
    for (int slot = 0; slot < kMaxInstances; ++slot) {
        auto& instance = instances_[size_t(slot)];
        // A slot is busy unless it is empty or its instance is released; IsReleased may
        // auto-release a finished instance here.
        if (instance && !instance->IsReleased()) continue;
        // The old instance is destroyed first, so it clears its voice and retires its data before
        // the new one submits to the same voice.
        instance.reset();
        instance = std::make_unique<MixerSoundInstance>(*this, *mixer_, slot, std::move(sound));
        return instance.get();
    }
    // When every one of the kMaxInstances slots is busy, no instance is given.
    return nullptr;
}

void MixerSoundManager::ReleaseSounds() {
    std::lock_guard<std::mutex> lock(soundsMutex_);
    for (auto& sound : sounds_) sound.reset();  // playing instances keep their own reference
}

void MixerSoundManager::ReleaseChannels() {
    for (auto& instance : instances_) instance.reset();
}

double MixerSoundManager::GetMasterVolume() {
    // Without a sound device the master volume reads as 1.0 and cannot be set.
    return engine_ && engine_->HasDevice() ? platform::GetSystemMasterVolume() : 1.0;
}

void MixerSoundManager::SetMasterVolume(double volume) {
    if (engine_ && engine_->HasDevice()) platform::SetSystemMasterVolume(volume);
}

} // namespace Kalder
