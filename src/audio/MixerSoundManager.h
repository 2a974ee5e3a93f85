#pragma once
#include <array>
#include <memory>
#include <mutex>

#include "audio/AudioEngine.h"
#include "audio/MixerSoundInstance.h"
#include "audio/SoundFiles.h"
#include "audio/SoundManager.h"

namespace Kalder {

// The sound manager on our mixer: 256 loaded sounds by id, played through 32 instances that map
// one-to-one onto the mixer's effect voices. Loading may run on the loading thread while the main
// thread plays, so the sound table has its own small lock.
class MixerSoundManager final : public SoundManager {
public:
    explicit MixerSoundManager(std::shared_ptr<AudioEngine> engine, SoundFolders folders = {});
    ~MixerSoundManager() override;

    bool Initialized() const override { return mixer_ != nullptr; }
    bool LoadSound(int id, const std::string& name) override;
    void SetVolume(double volume) override;
    SoundInstance* GetSoundInstance(int id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;

    double Volume() const { return volume_; }

private:
    SoundDataPtr Sound(int id) const;

    std::shared_ptr<AudioEngine> engine_;
    Mixer* mixer_;
    const SoundFolders folders_;
    mutable std::mutex soundsMutex_;
    std::array<SoundDataPtr, kMaxSounds> sounds_;
    std::array<std::unique_ptr<MixerSoundInstance>, kMaxInstances> instances_;
    double volume_ = 1.0;
};

} // namespace Kalder
