#include "audio/MixerMusicInterface.h"

#include "audio/SoundFiles.h"
#include "audio/SoundLoader.h"

namespace Kalder {
namespace {

// A sample song's PCM: `introName` alone, or `introName` followed by `loopName`, with the frame the
// loop returns to.
SoundDataPtr LoadSongSample(const SoundFolders& folders, const std::string& introName, const std::string& loopName,
                            uint32_t& loopStart) {
    SoundDataPtr intro = LoadMusicSound(folders, introName);
    loopStart = 0;
    if (!intro || loopName.empty()) return intro;
    SoundDataPtr loop = LoadMusicSound(folders, loopName);
    if (!loop) return nullptr;
    if (!intro->SameFormat(*loop)) {
        ReportSoundProblem(NormalizeSoundName(loopName), "rate or layout differs from its intro");
        return nullptr;
    }
    auto joined = std::make_shared<SoundData>();
    joined->channels = intro->channels;
    joined->rate = intro->rate;
    joined->bits = intro->bits;
    joined->bytes.reserve(intro->bytes.size() + loop->bytes.size());
    joined->bytes.insert(joined->bytes.end(), intro->bytes.begin(), intro->bytes.end());
    joined->bytes.insert(joined->bytes.end(), loop->bytes.begin(), loop->bytes.end());
    loopStart = uint32_t(intro->Frames());
    return joined;
}

} // namespace

std::unique_ptr<MusicInterface> CreateMusicInterface(platform::AudioOutput& output, const SoundFolders& folders) {
    return std::make_unique<MixerMusicInterface>(AudioEngine::Shared(output), folders);
}

MixerMusicInterface::MixerMusicInterface(std::shared_ptr<AudioEngine> engine, SoundFolders folders)
    : engine_(std::move(engine)), mixer_(engine_ ? engine_->GetMixer() : nullptr), folders_(std::move(folders)) {}

MixerMusicInterface::~MixerMusicInterface() {
    for (auto& [id, song] : songs_) {
        mixer_->Submit(song.voice, VoiceRequest{});
        mixer_->Retire(std::move(song.sample));
        mixer_->Retire(std::move(song.module));
    }
}

MixerMusicInterface::Song* MixerMusicInterface::Find(int id) {
    auto it = songs_.find(id);
    return it == songs_.end() ? nullptr : &it->second;
}

double MixerMusicInterface::SongVolume(int id) const {
    auto it = songs_.find(id);
    return it == songs_.end() ? 0.0 : it->second.songVolume;
}

bool MixerMusicInterface::IsResident(int id) const {
    auto it = songs_.find(id);
    return it != songs_.end() && it->second.sample;
}

bool MixerMusicInterface::Add(int id, Song song) {
    if (songs_.count(id)) return true;  // the first song under an id stays
    for (int voice = Mixer::kFirstMusicVoice; voice < Mixer::kVoices; ++voice) {
        bool used = false;
        for (const auto& [otherId, other] : songs_) used = used || other.voice == voice;
        if (used) continue;
        song.voice = voice;
        songs_.emplace(id, std::move(song));
        return true;
    }
    ReportSoundProblem("music", "no voice left for song " + std::to_string(id));
    return false;
}

bool MixerMusicInterface::LoadMusic(int id, const std::string& fileName) {
    if (!mixer_) return false;
    const std::string path = folders_.SourceOf(fileName);
    std::string error;
    Song song;
    song.module = ModuleStream::Load(path, mixer_->OutputRate(), error);
    if (!song.module) {
        ReportSoundProblem(path, error);
        return false;
    }
    return Add(id, std::move(song));
}

bool MixerMusicInterface::LoadSample(int id, const std::string& name, bool repeats) {
    return LoadSampleWithIntro(id, name, std::string(), repeats);
}

bool MixerMusicInterface::LoadSampleWithIntro(int id, const std::string& introName, const std::string& loopName,
                                              bool repeats) {
    if (!mixer_) return false;
    Song song;
    song.sample = LoadSongSample(folders_, introName, loopName, song.loopStart);
    if (!song.sample) return false;
    song.introName = introName;
    song.loopName = loopName;
    song.repeats = repeats;
    return Add(id, std::move(song));
}

void MixerMusicInterface::ApplyVolume(Song& song) {
    VoiceRequest request = mixer_->Request(song.voice);
    const float gain = float(int(volume_ * song.songVolume * kVolumeScale)) / kVolumeScale;
    request.gainLeft = request.gainRight = gain;
    mixer_->Submit(song.voice, request);
}

void MixerMusicInterface::Start(Song& song, int order, bool noLoop) {
    ReleaseIdle(song);
    if (!song.module && !song.sample) {
        song.sample = LoadSongSample(folders_, song.introName, song.loopName, song.loopStart);
        if (!song.sample) return;  // its files have gone since it was loaded: it stays silent
    }
    VoiceRequest request;
    if (song.module) {
        request.module = song.module.get();
        request.looping = !noLoop;
        request.order = order < 0 ? 0 : order;
    } else {
        request.sound = song.sample.get();
        request.looping = song.repeats;
        request.loopStart = song.loopStart;
    }
    mixer_->Start(song.voice, request);
}

void MixerMusicInterface::Halt(Song& song) {
    mixer_->Stop(song.voice);
    Release(song);
}

void MixerMusicInterface::Release(Song& song) {
    if (!song.sample || song.module) return;
    VoiceRequest request = mixer_->Request(song.voice);
    request.sound = nullptr;
    request.playing = false;
    mixer_->Submit(song.voice, request);
    mixer_->Retire(std::move(song.sample), true);
}

// Songs that have stopped or run out let go of their PCM before another one is read.
void MixerMusicInterface::ReleaseIdle(const Song& keep) {
    for (auto& [id, song] : songs_)
        if (&song != &keep && !mixer_->IsPlaying(song.voice)) Release(song);
}

void MixerMusicInterface::PlayMusic(int id, int order, bool noLoop) {
    Song* song = Find(id);
    if (!song) return;
    song->songVolume = 1.0;
    song->fadeStep = 0.0;
    Start(*song, order, noLoop);
    ApplyVolume(*song);
}

void MixerMusicInterface::StopMusic(int id) {
    Song* song = Find(id);
    if (!song) return;
    song->songVolume = 0.0;
    Halt(*song);
}

void MixerMusicInterface::PauseMusic(int id) {
    Song* song = Find(id);
    if (!song) return;
    VoiceRequest request = mixer_->Request(song->voice);
    request.paused = true;
    mixer_->Submit(song->voice, request);
}

void MixerMusicInterface::ResumeMusic(int id) {
    Song* song = Find(id);
    if (!song) return;
    VoiceRequest request = mixer_->Request(song->voice);
    request.paused = false;
    mixer_->Submit(song->voice, request);
}

void MixerMusicInterface::StopAllMusic() {
    for (auto& [id, song] : songs_) StopMusic(id);
}

void MixerMusicInterface::FadeIn(int id, int order, double step, bool noLoop) {
    Song* song = Find(id);
    if (!song) return;
    song->fadeStep = step;
    if (!mixer_->IsPlaying(song->voice)) {
        Start(*song, order, noLoop);
    } else if (song->module) {
        VoiceRequest request = mixer_->Request(song->voice);
        request.looping = !noLoop;
        mixer_->Submit(song->voice, request);
        if (order != -1) mixer_->JumpTo(song->voice, order);
    }
    ApplyVolume(*song);
}

void MixerMusicInterface::FadeOut(int id, bool stopWhenFaded, double step) {
    Song* song = Find(id);
    if (!song) return;
    song->fadeStep = -step;
    song->stopWhenFaded = stopWhenFaded;
}

void MixerMusicInterface::FadeOutAll(bool stopWhenFaded, double step) {
    for (auto& [id, song] : songs_) FadeOut(id, stopWhenFaded, step);
}

void MixerMusicInterface::SetSongVolume(int id, double volume) {
    Song* song = Find(id);
    if (!song) return;
    song->songVolume = volume;
    ApplyVolume(*song);
}

bool MixerMusicInterface::IsPlaying(int id) {
    Song* song = Find(id);
    return song && mixer_->IsPlaying(song->voice);
}

void MixerMusicInterface::SetVolume(double volume) {
    volume_ = volume;
    for (auto& [id, song] : songs_) ApplyVolume(song);
}

void MixerMusicInterface::Update() {
    if (mixer_) mixer_->CollectRetired();  // a stopped song's PCM goes even when nothing else is asked of the mixer
    for (auto& [id, song] : songs_) {
        if (song.fadeStep == 0.0) continue;
        song.songVolume += song.fadeStep;
        if (song.songVolume > 1.0) {
            song.songVolume = 1.0;
            song.fadeStep = 0.0;
        } else if (song.songVolume < 0.0) {
            song.songVolume = 0.0;
            song.fadeStep = 0.0;
            if (song.stopWhenFaded) Halt(song);
        }
        ApplyVolume(song);
    }
}

} // namespace Kalder
