#pragma once
#include <map>
#include <memory>

#include "audio/AudioEngine.h"
#include "audio/ModuleStream.h"
#include "audio/MusicInterface.h"
#include "audio/SongDecoderSteps.h"
#include "audio/SongDecoderThread.h"
#include "audio/SongStream.h"
#include "audio/SoundFiles.h"

namespace Kalder {

// The music interface on our mixer. Each song record holds a sample song's file names or a module,
// and owns one of the mixer's music voices for as long as it exists. A sample song is never decoded
// whole: loading only checks its files, and each start opens them again and streams them through a
// ring (audio/SongStream.h) that this interface's decoder thread keeps filled; the first few
// thousand frames are decoded on the spot, so the song sounds from the very next block. A stopped
// song gives its stream back.
class MixerMusicInterface final : public MusicInterface {
#if ORRIN_NO_THREADS
    using Decoder = SongDecoderSteps;  // filled in Update instead
#else
    using Decoder = SongDecoderThread;
#endif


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
    bool Fading() const override;
    bool LoadSampleWithIntro(int id, const std::string& introName, const std::string& loopName, bool repeats) override;
    bool LoadSample(int id, const std::string& name, bool repeats) override;

    // The song's volume as last set or faded (for tests and the options screen).
    double SongVolume(int id) const;
    // Whether a sample song holds a stream: its open decoders and ring (for tests).
    bool IsResident(int id) const;
    // Fills every playing song's ring now, on the calling thread, as the decoder thread would
    // (tests and benchmarks that render faster than real time).
    void DecodeAhead();
    // Wall time the decoder thread has spent decoding.
    double DecoderBusySeconds() const { return decoder_ ? decoder_->BusySeconds() : 0.0; }

private:
    struct Song {
        std::shared_ptr<SongStream> stream;  // while a sample song plays
        std::string introName;               // sample songs: opened again at every start
        std::string loopName;                // empty without an intro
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
    std::unique_ptr<Decoder> decoder_;  // started with the first song
    double volume_ = 1.0;
};

} // namespace Kalder
