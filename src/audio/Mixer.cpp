/*
 * Implements the Mixer declared in Mixer.h. Main-thread calls (Start, Submit, JumpTo, Stop) stamp
 * serials onto a request and Send it into pending_ under the mutex; each Render first takes those
 * requests, where Apply turns a changed startSerial into a restart and a changed orderSerial into
 * a module jump. Render then mixes each active voice block by block into a float accumulator,
 * limits it and writes 16-bit samples. A voice that runs out records its startSerial in ended_,
 * which IsPlaying compares against.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "audio/ModuleStream.h"
#include "audio/SongStream.h"
#include "platform/System.h"

namespace Kalder {
namespace {

// The 16-bit readers copy raw bytes straight into int16_t, which is only right on a little-endian
// machine.
static_assert(std::endian::native == std::endian::little, "sound data is read as little-endian");

// One frame in 32.32 fixed point; kFraction maps the low 32 bits to a fraction in 0..1.
constexpr uint64_t kOne = uint64_t(1) << 32;
constexpr float kFraction = 1.0f / 4294967296.0f;

// Sample readers: one frame as a left/right pair in 16-bit scale.
struct Mono16 {
    static void Get(const uint8_t* p, size_t i, float& l, float& r) {
        int16_t s;
        std::memcpy(&s, p + i * 2, 2);
        l = r = float(s);
    }
};
struct Stereo16 {
    static void Get(const uint8_t* p, size_t i, float& l, float& r) {
        int16_t s[2];
        std::memcpy(s, p + i * 4, 4);
        l = float(s[0]);
        r = float(s[1]);
    }
};
struct Mono8 {
    // Unsigned 8-bit is centred on 128 and scaled by 256: 0 gives -32768, 255 gives 32512.
    static void Get(const uint8_t* p, size_t i, float& l, float& r) { l = r = float((int(p[i]) - 128) * 256); }
};
struct Stereo8 {
    static void Get(const uint8_t* p, size_t i, float& l, float& r) {
        l = float((int(p[i * 2]) - 128) * 256);
        r = float((int(p[i * 2 + 1]) - 128) * 256);
    }
};

// Mixes up to `frames` frames of one PCM voice; returns false when a sound that does not loop
// has run out.
template <typename Reader>
bool MixPcm(const SoundData& sound, const VoiceRequest& req, uint64_t& pos, uint64_t step, float* acc, int frames) {
    const uint8_t* data = sound.bytes.data();
    const size_t count = sound.Frames();
    // A loop start at or past the end makes a looping request play once.
    const bool loops = req.looping && req.loopStart < count;
    const float gl = req.gainLeft, gr = req.gainRight;
    int n = 0;
    while (n < frames) {
        size_t idx = size_t(pos >> 32);
        if (idx >= count) {
            if (!loops) return false;
            // Wraps back by the loop's length, keeping the fraction: with 1000 frames and
            // loopStart 200, index 1003 becomes 203.
            pos -= uint64_t(count - req.loopStart) << 32;
            continue;
        }
        float l, r;
        // The copy is taken only when the step is exactly one frame and the position sits on a
        // whole frame.
        if (step == kOne && (pos & (kOne - 1)) == 0) {
            // Same rate as the output: a straight copy with gains.
            int k = int(std::min<size_t>(size_t(frames - n), count - idx));
            for (int j = 0; j < k; ++j) {
                Reader::Get(data, idx + size_t(j), l, r);
                acc[(n + j) * 2] += l * gl;
                acc[(n + j) * 2 + 1] += r * gr;
            }
            pos += uint64_t(k) << 32;
            n += k;
        } else if (idx + 1 < count) {
            // Every position before the last frame interpolates within the sound.
            const uint64_t limit = uint64_t(count - 1) << 32;
            // Counts the steps, rounded up, while the index stays below the last frame: from 8.5
            // with step 0.5 and last frame 9, one step.
            uint64_t k = (limit - pos + step - 1) / step;
            int run = int(std::min<uint64_t>(k, uint64_t(frames - n)));
            for (int j = 0; j < run; ++j) {
                size_t i = size_t(pos >> 32);
                float f = float(pos & (kOne - 1)) * kFraction;
                float l2, r2;
                Reader::Get(data, i, l, r);
                Reader::Get(data, i + 1, l2, r2);
                acc[(n + j) * 2] += (l + (l2 - l) * f) * gl;
                acc[(n + j) * 2 + 1] += (r + (r2 - r) * f) * gr;
                pos += step;
            }
            n += run;
        } else {
            // The last frame leans toward the loop start, or holds.
            float f = float(pos & (kOne - 1)) * kFraction;
            float l2, r2;
            Reader::Get(data, idx, l, r);
            Reader::Get(data, loops ? req.loopStart : idx, l2, r2);
            acc[n * 2] += (l + (l2 - l) * f) * gl;
            acc[n * 2 + 1] += (r + (r2 - r) * f) * gr;
            pos += step;
            ++n;
        }
    }
    return true;
}

} // namespace

Mixer::Mixer(int outputRate)
    : outputRate_(outputRate > 0 ? outputRate : platform::kAudioDeviceRate), limiter_(outputRate_) {
    for (auto& e : ended_) e.store(0, std::memory_order_relaxed);
}

Mixer::~Mixer() = default;

void Mixer::Submit(int voice, VoiceRequest request) {
    if (voice < 0 || voice >= kVoices) return;
    // Keeping both serials means Apply sees neither a restart nor a jump.
    request.startSerial = requests_[voice].startSerial;
    request.orderSerial = requests_[voice].orderSerial;
    Send(voice, request);
}

void Mixer::Send(int voice, const VoiceRequest& request) {
    requests_[voice] = request;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the latest request per voice is held, so several changes between two Renders
        // collapse into one.
        pending_[voice] = request;
        dirty_[voice] = true;
    }
    CollectRetired();
}

void Mixer::Start(int voice, VoiceRequest request) {
    if (voice < 0 || voice >= kVoices) return;
    request.playing = true;
    request.paused = false;
    // A new startSerial is what Apply reads as play again from position 0.
    request.startSerial = requests_[voice].startSerial + 1;
    request.orderSerial = requests_[voice].orderSerial;
    Send(voice, request);
}

void Mixer::JumpTo(int voice, int order) {
    if (voice < 0 || voice >= kVoices) return;
    VoiceRequest request = requests_[voice];
    request.order = order;
    // A new orderSerial makes an active module jump without restarting.
    ++request.orderSerial;
    Send(voice, request);
}

void Mixer::Stop(int voice) {
    // Stopping a voice that is not playing sends nothing.
    if (voice < 0 || voice >= kVoices || !requests_[voice].playing) return;
    VoiceRequest request = requests_[voice];
    request.playing = false;
    Submit(voice, request);
}

bool Mixer::IsPlaying(int voice) const {
    if (voice < 0 || voice >= kVoices) return false;
    const VoiceRequest& r = requests_[voice];
    // ended_ holds the serial of the last play that ran out; a restart raises startSerial, so an
    // earlier end no longer counts.
    return r.playing && ended_[voice].load(std::memory_order_acquire) != r.startSerial;
}

void Mixer::Retire(std::shared_ptr<const void> data, bool large) {
    if (!data) return;
    // Any block that starts after this point sees only requests made before it.
    retired_.push_back({std::move(data), syncCount_.load(std::memory_order_acquire) + 1, large});
    CollectRetired();
}

void Mixer::CollectRetired() {
    const uint64_t synced = syncCount_.load(std::memory_order_acquire);
    bool freedLarge = false;
    std::erase_if(retired_, [synced, &freedLarge](const Retired& r) {
        if (r.freeAfterSync > synced) return false;
        // A large block counts as freed only when this was its last reference.
        freedLarge = freedLarge || (r.large && r.data.use_count() == 1);
        return true;
    });
    if (freedLarge) platform::ReturnFreedMemory();
}

void Mixer::TakeRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int v = 0; v < kVoices; ++v) {
        if (!dirty_[v]) continue;
        dirty_[v] = false;
        Apply(v, pending_[v]);
    }
    // The count rises on every Render, even with nothing pending, so retired data is always
    // collected in time.
    syncCount_.fetch_add(1, std::memory_order_release);
}

void Mixer::Apply(int voice, const VoiceRequest& request) {
    VoiceState& s = voices_[voice];
    const bool restart = request.startSerial != s.request.startSerial;
    const bool reorder = request.orderSerial != s.request.orderSerial;
    s.request = request;
    if (restart) {
        s.position = 0;
        s.active = request.playing;
        const int rate = request.sound ? request.sound->rate : request.stream ? request.stream->Rate() : outputRate_;
        // Source rate over output rate in 32.32: 22050 Hz played at 44100 gives 0x80000000, half a
        // frame per output frame.
        s.step = (uint64_t(rate) << 32) / uint64_t(outputRate_);
        if (request.module) request.module->Restart(request.order);
    } else if (reorder && request.module && s.active) {
        request.module->JumpTo(request.order);
    }
    if (!request.playing) s.active = false;
}

void Mixer::Finish(int voice) {
    VoiceState& s = voices_[voice];
    s.active = false;
    ended_[voice].store(s.request.startSerial, std::memory_order_release);
}

void Mixer::MixVoice(int voice, float* acc, int frames) {
    VoiceState& s = voices_[voice];
    const VoiceRequest& r = s.request;
    bool more = true;
    if (r.module) {
        // The last argument tells the module to end instead of repeating when the request does not
        // loop.
        more = r.module->Mix(acc, frames, r.gainLeft, r.gainRight, !r.looping);
    } else if (r.stream) {
        const SongStream::MixResult result = r.stream->Mix(acc, frames, s.step, r.gainLeft, r.gainRight);
        ranShort_ = ranShort_ || result == SongStream::MixResult::Short;
        more = result != SongStream::MixResult::Ended;
    } else if (r.sound) {
        const SoundData& d = *r.sound;
        if (d.bits == 16)
            more = d.channels == 2 ? MixPcm<Stereo16>(d, r, s.position, s.step, acc, frames)
                                   : MixPcm<Mono16>(d, r, s.position, s.step, acc, frames);
        else
            more = d.channels == 2 ? MixPcm<Stereo8>(d, r, s.position, s.step, acc, frames)
                                   : MixPcm<Mono8>(d, r, s.position, s.step, acc, frames);
    } else {
        // A voice with no source ends at once.
        more = false;
    }
    if (!more) Finish(voice);
}

void Mixer::Render(int16_t* out, int frames) {
    TakeRequests();
    while (frames > 0) {
        // Mixes at most kBlock frames at a time, the size of the accumulator.
        const int n = std::min(frames, kBlock);
        std::fill(accum_, accum_ + n * 2, 0.0f);
        for (int v = 0; v < kVoices; ++v) {
            const VoiceState& s = voices_[v];
            // Paused voices are skipped, so their position stays put.
            if (s.active && !s.request.paused) MixVoice(v, accum_, n);
        }
        limiter_.Process(accum_, n);
        // The limiter has already brought the sum below full scale before the cast to 16 bits.
        for (int i = 0; i < n * 2; ++i) out[i] = int16_t(accum_[i]);
        out += n * 2;
        frames -= n;
    }
    // At most one underrun is counted per Render, however many blocks ran short.
    if (ranShort_) underruns_.fetch_add(1, std::memory_order_relaxed);
    ranShort_ = false;
}

} // namespace Kalder
