#pragma once
#include <memory>
#include <string>

#include "audio/SoundFiles.h"
#include "platform/Backend.h"

namespace Kalder {

// Sound effects.
//
// The application makes one manager with CreateSoundManager(its backend's audio output, the folders
// sounds are read from and cached in) and keeps it
// for the run. It loads effects by id (0..255) with LoadSound(id, "sounds/click") and plays them through at most
// 32 instances at a time. What the application offers the game maps onto it like this:
//
//   PlaySound(id)          -> soundManager->PlaySound(id)
//   PlaySound(id, pan)     -> soundManager->PlaySound(id, pan)    pan: -10000 left .. 10000 right
//   SetSfxVolume(v)        -> soundManager->SetVolume(muted ? 0 : v)
//   GetMasterVolume()      -> soundManager->GetMasterVolume()     system speaker volume, 0..1
//   SetMasterVolume(v)     -> soundManager->SetMasterVolume(v)
//
// Volumes are 0..1 and reach the mixer as attenuations in hundredths of a decibel:
// (int)((log10(v * 9 + 1) - 1) * 2333), silence below -2000. Without a sound device (or with a backend
// that plays no sound) the manager is not initialised: every load returns false, nothing plays,
// nothing fails; the master volume then reads 1.0 and ignores writes. All calls come from the main
// thread, except LoadSound, which may run on the loading thread at the same time.

// One playing (or finished) copy of a loaded effect. Owned by the manager; the slot is reused once
// the instance has been released, or has finished after Play(..., autoRelease = true).
class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    // Stops and gives the slot back; the pointer must not be used afterwards.
    virtual void Release() = 0;
    virtual void SetVolume(double volume) = 0;
    // Hundredths of a decibel taken off the other side: -10000 (left only) .. 10000 (right only).
    virtual void SetPan(int pan) = 0;
    // From the start, once or looping; false when there is nothing to play.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    // Stops and rewinds; an instance stopped this way no longer releases itself.
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // Whether the slot is free again; an auto-release instance that has finished is released here.
    virtual bool IsReleased() = 0;
};

class SoundManager {
public:
    static constexpr int kMaxSounds = 256;
    static constexpr int kMaxInstances = 32;

    virtual ~SoundManager() = default;
    virtual bool Initialized() const = 0;
    // Loads `name` (no extension) under `id`; see LoadEffectSound for the files tried.
    virtual bool LoadSound(int id, const std::string& name) = 0;
    // The effects volume, applied at once to every instance.
    virtual void SetVolume(double volume) = 0;
    // A fresh instance of sound `id`, or null (no device, no such sound, all 32 busy).
    virtual SoundInstance* GetSoundInstance(int id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;

    // Plays sound `id` once with `pan`; the instance releases itself when it ends. False when it
    // could not be played (which the game ignores).
    bool PlaySound(int id, int pan = 0);
};

// The manager on our mixer, sharing the audio engine with the music interface; effects are read
// from and cached in `folders`.
std::unique_ptr<SoundManager> CreateSoundManager(platform::AudioOutput& output, const SoundFolders& folders = {});

} // namespace Kalder
