/*
 * Keeps a one-writer, one-reader ring of stereo frames between song decoders and the mixer. Fill,
 * under the writers' mutex, reads chunks from the current decoder into scratch, spreads them into
 * the ring as stereo, and publishes them by advancing write_. At each decoder's end, NextPart
 * moves to the loop, rewinds, or finishes. Mix reads from read_ up to write_, resampling by a
 * 32.32 step, and advances read_, which frees room for the next Fill.
 */
#include "audio/SongStream.h"

#include <algorithm>

#include "audio/SoundFiles.h"

namespace Kalder {
namespace {

// kCapacity is a power of two, so masking a free-running index gives its slot, and write minus
// read stays the fill count across the 32-bit wrap.
constexpr uint32_t kMask = SongStream::kCapacity - 1;
constexpr uint32_t kChunk = 4096;  // frames decoded per call into a decoder
// 1.0 in 32.32 fixed point; kFraction turns the low 32 bits back into a float between 0 and 1.
constexpr uint64_t kOne = uint64_t(1) << 32;
constexpr float kFraction = 1.0f / 4294967296.0f;

} // namespace

SongStream::SongStream(std::unique_ptr<SongDecoder> intro, std::unique_ptr<SongDecoder> loop, bool repeats,
                       std::string name)
    : name_(std::move(name)),
      channels_(intro->Channels()),
      rate_(intro->Rate()),
      repeats_(repeats),
      intro_(std::move(intro)),
      loop_(std::move(loop)),
      current_(intro_.get()),
      scratch_(size_t(kChunk) * 2),
      ring_(new int16_t[size_t(kCapacity) * 2]) {}

void SongStream::Finish() { finished_.store(true, std::memory_order_release); }

void SongStream::NextPart() {
    if (current_ == intro_.get() && loop_) {
        current_ = loop_.get();
    } else if (!repeats_ || partFrames_ == 0) {
        // A part that gave nothing would have us rewinding for ever.
        Finish();
        return;
    } else if (!current_->Rewind()) {
        ReportSoundProblem(name_, "cannot return to the start of the loop");
        Finish();
        return;
    }
    partFrames_ = 0;
}

uint32_t SongStream::Fill(uint32_t maxFrames) {
    std::lock_guard<std::mutex> lock(writers_);
    uint32_t added = 0;
    while (added < maxFrames && !finished_.load(std::memory_order_relaxed)) {
        const uint32_t write = write_.load(std::memory_order_relaxed);
        // Room left in the ring. read_ is loaded with acquire so that slots are reused only after
        // the mixer has finished with them.
        const uint32_t space = kCapacity - (write - read_.load(std::memory_order_acquire));
        const uint32_t wanted = std::min({space, maxFrames - added, kChunk});
        if (wanted == 0) break;
        std::string error;
        const long got = current_->Read(scratch_.data(), long(wanted), error);
        if (got < 0) {
            ReportSoundProblem(name_, error);
            Finish();
            break;
        }
        // A decoder at its end: NextPart either starts the next part, which this loop then reads,
        // or finishes the song, which ends the loop.
        if (got == 0) {
            NextPart();
            continue;
        }
        const auto frames = uint32_t(got);
        for (uint32_t i = 0; i < frames; ++i) {
            int16_t* to = &ring_[size_t((write + i) & kMask) * 2];
            to[0] = scratch_[size_t(i) * size_t(channels_)];
            // For mono, channels_ - 1 is 0, so both sides take the one sample; for stereo they
            // take samples 0 and 1.
            to[1] = scratch_[size_t(i) * size_t(channels_) + size_t(channels_ - 1)];
        }
        // The release store publishes the frames just written before Mix can see the new index.
        write_.store(write + frames, std::memory_order_release);
        partFrames_ += frames;
        added += frames;
    }
    return added;
}

SongStream::MixResult SongStream::Mix(float* acc, int frames, uint64_t step, float gl, float gr) {
    // The flag first: once it is seen, the last frames written are seen too.
    const bool finished = finished_.load(std::memory_order_acquire);
    const uint32_t write = write_.load(std::memory_order_acquire);
    uint32_t read = read_.load(std::memory_order_relaxed);
    uint64_t fraction = fraction_;
    if (step == kOne && fraction == 0) {
        // At the output's rate every frame is a ring frame as it stands: a straight run with the
        // gains, in at most two parts where the ring wraps.
        const int run = int(std::min(write - read, uint32_t(frames)));
        for (int done = 0; done < run;) {
            const uint32_t at = (read + uint32_t(done)) & kMask;
            const int part = int(std::min(uint32_t(run - done), kCapacity - at));
            const int16_t* from = &ring_[size_t(at) * 2];
            float* to = acc + size_t(done) * 2;
            for (int i = 0; i < part; ++i) {
                to[i * 2] += float(from[i * 2]) * gl;
                to[i * 2 + 1] += float(from[i * 2 + 1]) * gr;
            }
            done += part;
        }
        read_.store(read + uint32_t(run), std::memory_order_release);
        if (run == frames) return MixResult::Playing;
        return finished ? MixResult::Ended : MixResult::Short;
    }
    MixResult result = MixResult::Playing;
    for (int n = 0; n < frames; ++n) {
        const uint32_t available = write - read;
        const uint64_t ahead = (fraction + step) >> 32;  // frames this output frame moves past
        // Interpolating needs frames beyond the ones this output passes. With fraction 0.75 and
        // step 1.5, ahead is 2, so 3 frames must be there unless the song has finished.
        const uint64_t needed = fraction == 0 && step == kOne ? 1 : std::max<uint64_t>(2, ahead + 1);
        if (available < needed && !finished) {
            result = MixResult::Short;
            break;
        }
        if (available == 0) {
            result = MixResult::Ended;
            break;
        }
        const int16_t* a = &ring_[size_t(read & kMask) * 2];
        // The last frame of a song that ends holds, as an effect's does.
        const int16_t* b = available >= 2 ? &ring_[size_t((read + 1) & kMask) * 2] : a;
        const float f = float(fraction) * kFraction;
        const float l = float(a[0]), r = float(a[1]);
        acc[n * 2] += (l + (float(b[0]) - l) * f) * gl;
        acc[n * 2 + 1] += (r + (float(b[1]) - r) * f) * gr;
        fraction += step;
        // Capped at what is available, so a finished song's read never passes write.
        read += uint32_t(std::min<uint64_t>(fraction >> 32, available));
        fraction &= kOne - 1;
    }
    fraction_ = fraction;
    read_.store(read, std::memory_order_release);
    return result;
}

} // namespace Kalder
