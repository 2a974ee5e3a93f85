#pragma once
#include <map>
#include <memory>

#include "audio/AudioEngine.h"
#include "audio/ModuleStream.h"
#include "audio/MusicInterface.h"
#include "audio/SoundData.h"
#include "audio/SoundFiles.h"

namespace Kalder {

// The music interface on our mixer. Each song record holds a sample or a module and owns one of
// the mixer's music voices for as long as it exists. A sample song's PCM is a few megabytes, so it
// is held only while the song plays: a stopped song gives it back and reads it again from its decode
// cache when it next starts.
class MixerMusicInterface final : public MusicInterface {
public:
    // Full scale of the whole-percent volume a song is played at.
    static constexpr int kVolumeScale = 100;

    explicit MixerMusicInterface(std::shared_ptr<AudioEngine> engine, SoundFolders folders = {});
    ~MixerMusicInterface() override;

    bool LoadMusic(int id, const std::string& fileName) override;
    void PlayMusic(int id, int order, bool noLoop) override;
    void StopMusic(int id) override;
    void PauseMusic(int id) override;
    void ResumeMusic(int id) override;
    void StopAllMusic() override;
    void FadeIn(int id, int order, double step, bool noLoop) override;
    void FadeOut(int id, bool stopWhenFaded, double step) override;
    void FadeOutAll(bool stopWhenFaded, double step) override;
    void SetSongVolume(int id, double volume) override;
    bool IsPlaying(int id) override;
    void SetVolume(double volume) override;
    void Update() override;
    bool LoadSampleWithIntro(int id, const std::string& introName, const std::string& loopName, bool repeats) override;
    bool LoadSample(int id, const std::string& name, bool repeats) override;

    // The song's volume as last set or faded (for tests and the options screen).
    double SongVolume(int id) const;
    // Whether a sample song's PCM is in memory (for tests).
    bool IsResident(int id) const;

private:
    struct Song {
        SoundDataPtr sample;
        std::string introName;  // sample songs: read again from these when started after a stop
        std::string loopName;   // empty without an intro
        uint32_t loopStart = 0;
        std::shared_ptr<ModuleStream> module;
        int voice = 0;
        double songVolume = 0.0;
        double fadeStep = 0.0;
        bool stopWhenFaded = false;
        bool repeats = false;
    };

    Song* Find(int id);
    bool Add(int id, Song song);
    void Start(Song& song, int order, bool noLoop);
    void Halt(Song& song);
    void Release(Song& song);
    void ReleaseIdle(const Song& keep);
    void ApplyVolume(Song& song);

    std::shared_ptr<AudioEngine> engine_;
    Mixer* mixer_;
    const SoundFolders folders_;
    std::map<int, Song> songs_;
    double volume_ = 1.0;
};

} // namespace Kalder
