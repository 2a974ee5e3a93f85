/*
 * Plays background music on the shared mixer, keyed by song id. Each id maps to a Song record that
 * holds its music voice, either a loaded module or a sample song's file names, and its volume and
 * fade state. Loading loads a module, or only checks that a sample's files open, and then Add
 * claims a free music voice. Start opens a sample's files again, prefills a new SongStream, hands
 * it to the decoder and starts the voice. Halt and Release detach a stream from its voice, take it
 * off the decoder and retire it through the mixer. Update collects retired objects, steps the
 * decoder in builds without threads, and advances every fade.
 */
#include "audio/MixerMusicInterface.h"

#include <filesystem>
#include <utility>

#include "audio/SongDecoder.h"

namespace Kalder {
namespace {

// Frames decoded on the main thread when a song starts, before the decoder thread takes over:
// enough for the first blocks, little enough not to be felt (about 0.2 s of music).
constexpr uint32_t kStartFrames = 8192;

// The decoders opened from a song's files; Start moves them into a SongStream, and a load drops
// them at the end of its scope.
struct SongParts {
    std::unique_ptr<SongDecoder> intro;
    std::unique_ptr<SongDecoder> loop;  // none without a loop file
};

// A sample song's files opened: `introName` alone, or `introName` followed by `loopName`, which must
// share its rate and layout. False when a file is missing or unusable (reported).
bool OpenSongParts(const SoundFolders& folders, const std::string& introName, const std::string& loopName,
                   SongParts& parts) {
    parts.intro = OpenSong(folders, introName);
    if (!parts.intro) return false;
    if (loopName.empty()) return true;
    parts.loop = OpenSong(folders, loopName);
    if (!parts.loop) return false;
    // An intro at 44100 Hz followed by a loop at 48000 Hz is refused here and reported under the
    // loop's name, so one stream never has to change format partway through.
    if (parts.loop->Rate() != parts.intro->Rate() || parts.loop->Channels() != parts.intro->Channels()) {
        ReportSoundProblem(NormalizeSoundName(loopName), "rate or layout differs from its intro");
        return false;
    }
    return true;
}

// Earlier versions kept every song decoded whole in the cache folder; that is tens of megabytes.
void RemoveOldSongCache(const SoundFolders& folders, const std::string& name) {
    // CacheOf may give an empty path, and removal errors land in `ignored`, so a cache file that
    // is not there neither throws nor fails the load.
    const std::string cache = folders.CacheOf(name);
    std::error_code ignored;
    if (!cache.empty()) std::filesystem::remove(cache, ignored);
}

} // namespace

std::unique_ptr<MusicInterface> CreateMusicInterface(platform::AudioOutput& output, const SoundFolders& folders) {
    // Each interface made here works on the engine returned by AudioEngine::Shared for this
    // output.
    return std::make_unique<MixerMusicInterface>(AudioEngine::Shared(output), folders);
}

// With no engine, or an engine that gives no mixer, mixer_ stays null. Every load then returns
// false, so songs_ stays empty and the other calls find no song.
MixerMusicInterface::MixerMusicInterface(std::shared_ptr<AudioEngine> engine, SoundFolders folders)
    : engine_(std::move(engine)), mixer_(engine_ ? engine_->GetMixer() : nullptr), folders_(std::move(folders)) {}

// Every voice is cleared first and the decoder destroyed next, so streams and modules are retired
// only once no voice request and no decoder still refer to them.
MixerMusicInterface::~MixerMusicInterface() {
    for (auto& [id, song] : songs_) mixer_->Submit(song.voice, VoiceRequest{});
    decoder_.reset();
    for (auto& [id, song] : songs_) {
        mixer_->Retire(std::move(song.stream), true);
        mixer_->Retire(std::move(song.module));
    }
}

// The pointer points into a std::map node, which stays put when other songs are inserted.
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
    return it != songs_.end() && it->second.stream;
}

void MixerMusicInterface::DecodeAhead() {
    for (auto& [id, song] : songs_)
        if (song.stream) song.stream->Fill();
}

bool MixerMusicInterface::Add(int id, Song song) {
    // A second load under a used id counts as success; the new song, with its module if any, is
    // dropped here.
    if (songs_.count(id)) return true;  // the first song under an id stays
    // The first voice from kFirstMusicVoice that no song holds is taken. For example, with songs
    // on kFirstMusicVoice and kFirstMusicVoice+1, the next song gets kFirstMusicVoice+2. Songs are
    // never erased, so a voice stays taken for the interface's lifetime.
    for (int voice = Mixer::kFirstMusicVoice; voice < Mixer::kVoices; ++voice) {
        bool used = false;
        for (const auto& [otherId, other] : songs_) used = used || other.voice == voice;
        if (used) continue;
        song.voice = voice;
        songs_.emplace(id, std::move(song));
        return true;
    }
    // Once every music voice is taken, the load fails and the song is dropped.
    ReportSoundProblem("music", "no voice left for song " + std::to_string(id));
    return false;
}

bool MixerMusicInterface::LoadMusic(int id, const std::string& fileName) {
    if (!mixer_) return false;
    const std::string path = folders_.SourceOf(fileName);
    std::string error;
    Song song;
    // The module is rendered at the mixer's output rate, so its frames can be added to the mix
    // unchanged.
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
    // Any cache file left for either name is deleted before the files are checked.
    RemoveOldSongCache(folders_, introName);
    if (!loopName.empty()) RemoveOldSongCache(folders_, loopName);
    SongParts parts;
    // The files are opened only to check them. The decoders close when `parts` goes out of scope
    // and are opened again at each Start.
    if (!OpenSongParts(folders_, introName, loopName, parts)) return false;
    Song song;
    song.introName = introName;
    song.loopName = loopName;
    song.repeats = repeats;
    return Add(id, std::move(song));
}

void MixerMusicInterface::ApplyVolume(Song& song) {
    // Starting from the voice's current request keeps its stream, module, looping and pause state,
    // and only the gains change.
    VoiceRequest request = mixer_->Request(song.voice);
    // Truncation to whole percent: volume 0.8 × songVolume 0.333 × 100 = 26.64, which becomes 26
    // and a gain of 0.26.
    const float gain = float(int(volume_ * song.songVolume * kVolumeScale)) / kVolumeScale;
    request.gainLeft = request.gainRight = gain;
    mixer_->Submit(song.voice, request);
}

void MixerMusicInterface::Start(Song& song, int order, bool noLoop) {
    // Streams of songs that have stopped or run out are freed before this start opens new
    // decoders, which keeps open files and rings down to the songs that are still sounding.
    ReleaseIdle(song);
    VoiceRequest request;
    std::shared_ptr<SongStream> old;
    if (song.module) {
        request.module = song.module.get();
        request.looping = !noLoop;
        // A negative order plays from order 0.
        request.order = order < 0 ? 0 : order;
    } else {
        SongParts parts;
        // The file names are reopened at every start.
        if (!OpenSongParts(folders_, song.introName, song.loopName, parts)) {
            Halt(song);  // its files have gone or changed since it was loaded: it stays silent
            return;
        }
        auto stream = std::make_shared<SongStream>(std::move(parts.intro), std::move(parts.loop), song.repeats,
                                                   NormalizeSoundName(song.introName));
        // These frames are decoded here on the calling thread, so the ring already has audio for
        // the mixer's first block.
        stream->Fill(kStartFrames);
        // The decoder is created lazily, at the first sample start.
        if (!decoder_) decoder_ = std::make_unique<Decoder>();
        decoder_->Add(stream);
        request.stream = stream.get();
        request.looping = song.repeats;
        // The previous stream waits in `old` until mixer_->Start has moved the voice to the new
        // ring.
        old = std::exchange(song.stream, std::move(stream));
    }
    mixer_->Start(song.voice, request);
    if (old) {
        // Started again while playing: the old ring goes once the mixer has moved to the new one.
        decoder_->Remove(old.get());
        mixer_->Retire(std::move(old), true);
    }
}

void MixerMusicInterface::Halt(Song& song) {
    mixer_->Stop(song.voice);
    Release(song);
}

// A module song has no stream and is left loaded. The voice's stream pointer is cleared and
// playing turned off before the decoder drops the ring and the mixer retires it.
void MixerMusicInterface::Release(Song& song) {
    if (!song.stream) return;
    VoiceRequest request = mixer_->Request(song.voice);
    request.stream = nullptr;
    request.playing = false;
    mixer_->Submit(song.voice, request);
    decoder_->Remove(song.stream.get());
    mixer_->Retire(std::move(song.stream), true);
}

// Songs that have stopped or run out let go of their streams before another one opens.
void MixerMusicInterface::ReleaseIdle(const Song& keep) {
    // Songs are compared by address so that `keep` is skipped.
    for (auto& [id, song] : songs_)
        if (&song != &keep && !mixer_->IsPlaying(song.voice)) Release(song);
}

void MixerMusicInterface::PlayMusic(int id, int order, bool noLoop) {
    Song* song = Find(id);
    if (!song) return;
    // Volume is reset to full and any fade cancelled before starting.
    song->songVolume = 1.0;
    song->fadeStep = 0.0;
    Start(*song, order, noLoop);
    ApplyVolume(*song);
}

void MixerMusicInterface::StopMusic(int id) {
    Song* song = Find(id);
    if (!song) return;
    // Volume is set to 0 so that a later FadeIn rises from silence.
    song->songVolume = 0.0;
    Halt(*song);
}

void MixerMusicInterface::PauseMusic(int id) {
    Song* song = Find(id);
    if (!song) return;
    // Pause is only a flag on the voice request; the stream and its decoder stay in place.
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
    // StopMusic looks each id up again; it never inserts or erases, so this loop's iterators stay
    // valid.
    for (auto& [id, song] : songs_) StopMusic(id);
}

void MixerMusicInterface::FadeIn(int id, int order, double step, bool noLoop) {
    Song* song = Find(id);
    if (!song) return;
    song->fadeStep = step;
    // A song that is not playing starts at its current songVolume, which is 0 after StopMusic. A
    // playing module only gets new looping and, if asked, a new position. A playing sample is left
    // as it is.
    if (!mixer_->IsPlaying(song->voice)) {
        Start(*song, order, noLoop);
    } else if (song->module) {
        VoiceRequest request = mixer_->Request(song->voice);
        request.looping = !noLoop;
        mixer_->Submit(song->voice, request);
        // An order of -1 leaves the module where it is.
        if (order != -1) mixer_->JumpTo(song->voice, order);
    }
    ApplyVolume(*song);
}

void MixerMusicInterface::FadeOut(int id, bool stopWhenFaded, double step) {
    Song* song = Find(id);
    if (!song) return;
    // A fade-out is a negative step, which Update adds to songVolume each update.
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
    // Every song's gain is recomputed, because gain is volume_ × songVolume.
    for (auto& [id, song] : songs_) ApplyVolume(song);
}

bool MixerMusicInterface::Fading() const {
    for (const auto& [id, song] : songs_)
        if (song.fadeStep != 0.0) return true;
    return false;
}

void MixerMusicInterface::Update() {
    if (mixer_) mixer_->CollectRetired();  // a stopped song's stream goes even when nothing else is asked of the mixer
#if ORRIN_NO_THREADS
    if (decoder_) decoder_->Step();
#endif
    for (auto& [id, song] : songs_) {
        if (song.fadeStep == 0.0) continue;
        // With a step of 0.004, a songVolume of 0.998 becomes 1.002, is clamped to 1.0, and the
        // fade ends. A value that lands exactly on 1.0 or 0.0 fades once more before it is
        // clamped.
        song.songVolume += song.fadeStep;
        if (song.songVolume > 1.0) {
            song.songVolume = 1.0;
            song.fadeStep = 0.0;
        } else if (song.songVolume < 0.0) {
            song.songVolume = 0.0;
            song.fadeStep = 0.0;
            // The song halts only when it actually reaches silence, and only if the fade was
            // started with stopWhenFaded.
            if (song.stopWhenFaded) Halt(song);
        }
        // Volume is applied on every step of a fade, including the last one.
        ApplyVolume(song);
    }
}

} // namespace Kalder
