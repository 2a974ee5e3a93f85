/*
 * Owns the application's sound manager and music player and passes volume, mute and playback
 * requests to them. CreateAudio builds whichever is missing and reapplies the stored volumes, and
 * DestroyAudio or ReplaceAudio deletes them. sfxVolume_ and musicVolume_ keep their values even
 * without audio. While muteCount_ is above zero the devices get zero, so the stored values return
 * on Unmute.
 */
#include "framework/KalderApp.h"

#include <algorithm>

#include "audio/AudioEngine.h"
#include "audio/MusicInterface.h"
#include "audio/SoundManager.h"

namespace Kalder {

// Sound effects, music and the volumes, as the application offers them to the game.

void KalderApp::CreateAudio() {
    // Without an audio output nothing is built, and every later call finds null members and does
    // nothing.
    if (!audioOutput_) return;
    const SoundFolders folders{folders_.Data(), folders_.Cache()};
    if (!soundManager_) soundManager_ = CreateSoundManager(*audioOutput_, folders).release();
    SetSfxVolume(sfxVolume_);
    if (!musicInterface_) musicInterface_ = CreateMusicInterface(*audioOutput_, folders).release();
    SetMusicVolume(musicVolume_);
}

// Returns -1 when there is no music player or no mixer to ask; otherwise returns the mixer's
// underrun count.
long long KalderApp::AudioUnderruns() {
    if (!audioOutput_ || !musicInterface_) return -1;
    Mixer* mixer = AudioEngine::Shared(*audioOutput_)->GetMixer();
    return mixer ? static_cast<long long>(mixer->Underruns()) : -1;
}

void KalderApp::UpdateMusic() {
    if (musicInterface_) musicInterface_->Update();
}

bool KalderApp::MusicFading() const { return musicInterface_ && musicInterface_->Fading(); }

void KalderApp::StopAllMusic() {
    if (musicInterface_) musicInterface_->StopAllMusic();
}

// The current pair is deleted first; the new pair is owned from here on and deleted by
// DestroyAudio.
void KalderApp::ReplaceAudio(SoundManager* sounds, MusicInterface* music) {
    DestroyAudio();
    soundManager_ = sounds;
    musicInterface_ = music;
}

void KalderApp::DestroyAudio() {
    delete musicInterface_;
    musicInterface_ = nullptr;
    delete soundManager_;
    soundManager_ = nullptr;
}

void KalderApp::PlaySound(int id, int pan) {
    if (!soundManager_) return;
    SoundInstance* instance = soundManager_->GetSoundInstance(id);
    if (!instance) return;
    instance->SetPan(pan);
    instance->Play(false, true);
}

void KalderApp::PlaySound(int id) {
    if (!soundManager_) return;
    SoundInstance* instance = soundManager_->GetSoundInstance(id);
    if (!instance) return;
    instance->Play(false, true);
}

double KalderApp::GetMasterVolume() { return soundManager_ ? soundManager_->GetMasterVolume() : 1.0; }

void KalderApp::SetMasterVolume(double v) {
    sfxVolume_ = v;
    if (soundManager_) soundManager_->SetMasterVolume(v);
}

void KalderApp::SetMusicVolume(double v) {
    musicVolume_ = v;
    if (musicInterface_) musicInterface_->SetVolume(muteCount_ > 0 ? 0.0 : v);
}

void KalderApp::SetSfxVolume(double v) {
    sfxVolume_ = v;
    if (soundManager_) soundManager_->SetVolume(muteCount_ > 0 ? 0.0 : v);
}

// Mutes nest: two Mute calls need two Unmute calls before the stored volumes reach the devices
// again.
void KalderApp::Mute() {
    ++muteCount_;
    SetMusicVolume(musicVolume_);
    SetSfxVolume(sfxVolume_);
}

void KalderApp::Unmute() {
    if (muteCount_ > 0) --muteCount_;
    SetMusicVolume(musicVolume_);
    SetSfxVolume(sfxVolume_);
}

// 3 of 4 items loaded gives 0.75; the result never goes past 1.
double KalderApp::LoadingProgress() const {
    if (loaded_) return 1.0;
    if (!loadingStarted_ || loadTotal_ == 0) return 0.0;
    return std::min(double(loadCount_) / double(loadTotal_), 1.0);
}

} // namespace Kalder
