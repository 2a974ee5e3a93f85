#include "framework/KalderApp.h"

#include <algorithm>

#include "audio/MusicInterface.h"
#include "audio/SoundManager.h"

namespace Kalder {

// Sound effects, music and the volumes, as the application offers them to the game.

void KalderApp::CreateAudio() {
    if (!audioOutput_) return;
    if (!soundManager) soundManager = CreateSoundManager(*audioOutput_).release();
    SetSfxVolume(sfxVolume);
    if (!musicInterface) musicInterface = CreateMusicInterface(*audioOutput_).release();
    SetMusicVolume(musicVolume);
}

void KalderApp::UpdateMusic() {
    if (musicInterface) musicInterface->Update();
}

void KalderApp::StopAllMusic() {
    if (musicInterface) musicInterface->StopAllMusic();
}

void KalderApp::DestroyAudio() {
    delete musicInterface;
    musicInterface = nullptr;
    delete soundManager;
    soundManager = nullptr;
}

void KalderApp::PlaySound(int id, int pan) {
    if (!soundManager) return;
    SoundInstance* instance = soundManager->GetSoundInstance(id);
    if (!instance) return;
    instance->SetPan(pan);
    instance->Play(false, true);
}

void KalderApp::PlaySound(int id) {
    if (!soundManager) return;
    SoundInstance* instance = soundManager->GetSoundInstance(id);
    if (!instance) return;
    instance->Play(false, true);
}

double KalderApp::GetMasterVolume() { return soundManager ? soundManager->GetMasterVolume() : 1.0; }
double KalderApp::GetMusicVolume() { return musicVolume; }
double KalderApp::GetSfxVolume() { return sfxVolume; }
bool KalderApp::IsMuted() { return muteCount > 0; }

void KalderApp::SetMasterVolume(double v) {
    sfxVolume = v;
    if (soundManager) soundManager->SetMasterVolume(v);
}

void KalderApp::SetMusicVolume(double v) {
    musicVolume = v;
    if (musicInterface) musicInterface->SetVolume(muteCount > 0 ? 0.0 : v);
}

void KalderApp::SetSfxVolume(double v) {
    sfxVolume = v;
    if (soundManager) soundManager->SetVolume(muteCount > 0 ? 0.0 : v);
}

void KalderApp::Mute() {
    ++muteCount;
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

void KalderApp::Unmute() {
    if (muteCount > 0) --muteCount;
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

double KalderApp::LoadingProgress() {
    if (loaded) return 1.0;
    if (!loadingStarted || loadTotal == 0) return 0.0;
    return std::min(double(loadCount) / double(loadTotal), 1.0);
}


} // namespace Kalder
