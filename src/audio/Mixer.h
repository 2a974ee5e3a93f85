#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/SoftLimiter.h"
#include "audio/SoundData.h"
#include "platform/AudioDevice.h"

namespace Kalder {

class ModuleStream;
class SongStream;

// What the owner of a voice wants it to do. The main thread edits its copy; the audio thread takes
// the latest copy at the start of each block, so a request is never seen half written.
struct VoiceRequest {
    const SoundData* sound = nullptr;  // PCM to play, or
    ModuleStream* module = nullptr;    // a module rendered as it plays, or
    SongStream* stream = nullptr;      // a song decoded a little ahead
    bool playing = false;
    bool paused = false;
    bool looping = false;
    uint32_t loopStart = 0;            // frame a looping sound returns to after its last frame
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    uint32_t startSerial = 0;          // changed by every start: play again from the beginning
    uint32_t orderSerial = 0;          // modules: changed to jump to `order` while playing
    int order = 0;
};

// The software mixer every effect and song plays through: 64 voices (0..31 effects, 32..63 music)
// summed into 16-bit stereo at the output rate, resampling by linear interpolation. The sum goes
// through a soft limiter, so effects stacked on the music bend below full scale instead of clipping.
// A Render that finds a song's ring short while the song goes on is an underrun: counted, never
// waited for.
//
// Threads: the main thread calls Start/Stop/Submit/IsPlaying/Retire; the audio thread calls Render.
// They share only the pending requests, under a mutex held for a copy of a few fields. Render never
// allocates. Sound data and modules a voice may still read are handed to Retire and freed by the
// main thread once the audio thread has begun a later block (it then reads only newer requests).
// Without a device, a test renders on its own thread.
class Mixer final : public platform::AudioSource {
public:
    static constexpr int kVoices = 64;
    static constexpr int kEffectVoices = 32;
    static constexpr int kFirstMusicVoice = 32;

    explicit Mixer(int outputRate);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int OutputRate() const { return outputRate_; }

    // The last request given for a voice (the main thread's view).
    const VoiceRequest& Request(int voice) const { return requests_[voice]; }
    // Replaces a voice's request without restarting it (volume, pan, pause, loop flag); the serials
    // are the mixer's own and are kept.
    void Submit(int voice, VoiceRequest request);
    // Plays `request` from the beginning.
    void Start(int voice, VoiceRequest request);
    // A playing module goes on from pattern order `order`.
    void JumpTo(int voice, int order);
    void Stop(int voice);
    // Asked to play and not yet run to its end.
    bool IsPlaying(int voice) const;
    // Keeps `data` alive until the audio thread can no longer be reading it. A `large` block (a
    // song's PCM) has its memory handed back to the system once it is freed.
    void Retire(std::shared_ptr<const void> data, bool large = false);
    // Frees what has been retired and is no longer read; every request does this too.
    void CollectRetired();

    // Renders so far that found a song's ring short.
    uint64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }

    // Audio thread: mixes the next `frames` stereo frames.
    void Render(int16_t* out, int frames) override;

private:
    static constexpr int kBlock = 256;

    struct VoiceState {
        VoiceRequest request;
        uint64_t position = 0;  // frames, 32.32 fixed point
        uint64_t step = 0;
        bool active = false;
    };
    struct Retired {
        std::shared_ptr<const void> data;
        uint64_t freeAfterSync;
        bool large;
    };

    void Send(int voice, const VoiceRequest& request);
    void TakeRequests();
    void Apply(int voice, const VoiceRequest& request);
    void MixVoice(int voice, float* accum, int frames);
    void Finish(int voice);

    const int outputRate_;
    std::array<VoiceRequest, kVoices> requests_{};  // main thread's copy

    std::mutex mutex_;  // guards pending_ and dirty_
    std::array<VoiceRequest, kVoices> pending_{};
    std::array<bool, kVoices> dirty_{};
    std::atomic<uint64_t> syncCount_{0};  // requests taken by the audio thread so far
    std::vector<Retired> retired_;        // main thread only

    std::array<VoiceState, kVoices> voices_{};           // audio thread only
    std::array<std::atomic<uint32_t>, kVoices> ended_{};  // startSerial of the last play that ran out
    std::atomic<uint64_t> underruns_{0};
    bool ranShort_ = false;  // audio thread: this Render found a ring short
    SoftLimiter limiter_;    // audio thread only
    alignas(32) float accum_[kBlock * 2];
};

} // namespace Kalder
