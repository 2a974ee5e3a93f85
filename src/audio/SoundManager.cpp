/*
 * Plays effects through fresh instances and builds the manager on the mixer over the shared audio
 * engine.
 */
#include "audio/SoundManager.h"

#include "audio/AudioEngine.h"
#include "audio/MixerSoundManager.h"

namespace Kalder {

bool SoundManager::PlaySound(int id, int pan) {
    SoundInstance* instance = GetSoundInstance(id);
    if (!instance) return false;
    instance->SetPan(pan);
    // Once, not looping; the instance frees its slot when finished.
    return instance->Play(false, true);
}

std::unique_ptr<SoundManager> CreateSoundManager(platform::AudioOutput& output, const SoundFolders& folders) {
    return std::make_unique<MixerSoundManager>(AudioEngine::Shared(output), folders);
}

} // namespace Kalder
