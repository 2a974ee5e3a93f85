#pragma once
#include <memory>
#include <string>

#include "audio/SoundFiles.h"
#include "platform/Backend.h"

namespace Kalder {

// Background music by song id, on the same mixer as the effects.
//
// The application makes it with CreateMusicInterface(its backend's audio output) after the sound
// manager, sets its volume right away (SetMusicVolume(v) -> music->SetVolume(muted ? 0 : v)), and calls Update()
// once per fixed update (100 per second), which drives the fades: a step of 0.004 takes a song
// from silence to full volume in 250 updates. A song's loudness is volume x songVolume, applied as
// a linear gain in whole percent (truncated). Songs are samples (LoadSample, LoadSampleWithIntro:
// an .ogg, else .mp3, .wav or .au, decoded as it plays and never kept decoded) or tracker modules
// (LoadMusic); names are looked up in the folders the interface was made with. Unknown ids are ignored everywhere; loading under an id in use keeps the first
// song. Without a sound device nothing loads and everything else does nothing. Main thread only.
class MusicInterface {
public:
    virtual ~MusicInterface() = default;

    // A tracker module file (MOD, XM, S3M, IT ...), name with extension.
    virtual bool LoadMusic(int id, const std::string& fileName) = 0;
    // From the start at full song volume, fades cancelled. `order` and `noLoop` apply to modules;
    // samples loop when loaded with `repeats`.
    virtual void PlayMusic(int id, int order, bool noLoop) = 0;
    virtual void StopMusic(int id) = 0;
    virtual void PauseMusic(int id) = 0;
    virtual void ResumeMusic(int id) = 0;
    virtual void StopAllMusic() = 0;
    // Raises the song by `step` per update from where its volume is (0 after a stop), starting it
    // only if it is not already playing; `order` -1 keeps a module's position.
    virtual void FadeIn(int id, int order, double step, bool noLoop) = 0;
    // Lowers the song by `step` per update; at silence it stops if `stopWhenFaded`, else plays on
    // silently.
    virtual void FadeOut(int id, bool stopWhenFaded, double step) = 0;
    virtual void FadeOutAll(bool stopWhenFaded, double step) = 0;
    virtual void SetSongVolume(int id, double volume) = 0;
    virtual bool IsPlaying(int id) = 0;
    // The music volume 0..1 (0 while muted), applied to every song at once.
    virtual void SetVolume(double volume) = 0;
    // One fixed update: advances every fade.
    virtual void Update() = 0;
    // Whether a fade is under way, so that every update counts (the loop then wakes for each).
    virtual bool Fading() const { return false; }
    // One sample that plays `introName` once and then loops `loopName` (names without extension).
    // Both must have the same rate and layout.
    virtual bool LoadSampleWithIntro(int id, const std::string& introName, const std::string& loopName,
                                     bool repeats) = 0;
    virtual bool LoadSample(int id, const std::string& name, bool repeats) = 0;
};

std::unique_ptr<MusicInterface> CreateMusicInterface(platform::AudioOutput& output, const SoundFolders& folders = {});

} // namespace Kalder
