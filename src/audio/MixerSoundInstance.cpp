/*
 * Holds one effect instance on a fixed mixer voice, with a shared reference to its sound data.
 * Volume and pan changes are read-modify-writes on the voice request, with gains rebuilt from the
 * instance volume times the manager volume, then attenuated and panned. Play stops the voice and
 * starts it again. Auto-release is checked lazily in IsReleased once a play has ended. Destruction
 * clears the voice before handing the data to the mixer's Retire.
 */
#include "audio/MixerSoundInstance.h"

#include "audio/Attenuation.h"
#include "audio/MixerSoundManager.h"

namespace Kalder {

MixerSoundInstance::MixerSoundInstance(const MixerSoundManager& manager, Mixer& mixer, int voice, SoundDataPtr sound)
    : manager_(manager), mixer_(mixer), voice_(voice), sound_(std::move(sound)) {
    // The voice gets the sound and its gains at once, but it only sounds after Play.
    VoiceRequest request;
    request.sound = sound_.get();
    mixer_.Submit(voice_, Gains(request));
}

MixerSoundInstance::~MixerSoundInstance() {
    mixer_.Submit(voice_, VoiceRequest{});
    // The data is retired only after the voice request no longer names it.
    mixer_.Retire(std::move(sound_));
}

VoiceRequest MixerSoundInstance::Gains(VoiceRequest request) const {
    // The instance volume and the manager volume are multiplied, then turned into an attenuation
    // and back into a linear gain. The pan gains then split that gain between left and right.
    const float gain = AttenuationToGain(VolumeToAttenuation(volume_ * manager_.Volume()));
    const StereoGain pan = PanToGains(pan_);
    request.gainLeft = gain * pan.left;
    request.gainRight = gain * pan.right;
    return request;
}

void MixerSoundInstance::ApplyGains() { mixer_.Submit(voice_, Gains(mixer_.Request(voice_))); }

void MixerSoundInstance::Release() {
    Stop();
    released_ = true;
}

void MixerSoundInstance::SetVolume(double volume) {
    volume_ = volume;
    ApplyGains();
}

void MixerSoundInstance::SetPan(int pan) {
    pan_ = pan;
    ApplyGains();
}

bool MixerSoundInstance::Play(bool looping, bool autoRelease) {
    if (!sound_) return false;
    // Stop also clears autoRelease_, which is set again just below.
    Stop();
    hasPlayed_ = true;
    autoRelease_ = autoRelease;
    VoiceRequest request = mixer_.Request(voice_);
    request.sound = sound_.get();
    // Clearing the module and setting loopStart to 0 make the voice play only this sound, looping
    // from its first frame.
    request.module = nullptr;
    request.looping = looping;
    request.loopStart = 0;
    mixer_.Start(voice_, Gains(request));
    return true;
}

void MixerSoundInstance::Stop() {
    mixer_.Stop(voice_);
    autoRelease_ = false;
}

// An instance that has never played reports not playing, whatever its voice holds.
bool MixerSoundInstance::IsPlaying() { return hasPlayed_ && mixer_.IsPlaying(voice_); }

bool MixerSoundInstance::IsReleased() {
    // An instance is released lazily here, only after it has played with autoRelease and finished.
    // An explicit Stop clears autoRelease_, so a stopped instance stays unreleased.
    if (!released_ && autoRelease_ && hasPlayed_ && !IsPlaying()) Release();
    return released_;
}

} // namespace Kalder
