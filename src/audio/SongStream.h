#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/SongDecoder.h"

namespace Kalder {

// One playing song, decoded a little ahead of the mixer into a ring of stereo 16-bit frames at the
// song's own rate. Writers (the decoder thread, and the main thread before the song is handed to
// the mixer) fill it with Fill, one at a time under a writers' mutex; the audio thread alone
// drains it with Mix, which never waits, allocates or touches a file: the two sides share only
// the ring's two indices and the finished flag.
//
// The song is `intro` once, then `loop` (none: the intro is the whole song); with `repeats` the
// loop (or the whole song) follows itself for ever, so every join is decoded frame after frame
// and stays sample-exact. A ring found short of a song that has not ended is an underrun: that
// block plays silence from the point where the ring ran dry, and the song goes on from there.
class SongStream {
public:
    static constexpr uint32_t kCapacity = 1u << 16;  // frames: about 1.5 s at 44.1 kHz

    enum class MixResult { Playing, Short, Ended };

    // Both decoders give the same rate and layout (the caller checks).
    SongStream(std::unique_ptr<SongDecoder> intro, std::unique_ptr<SongDecoder> loop, bool repeats, std::string name);
    SongStream(const SongStream&) = delete;
    SongStream& operator=(const SongStream&) = delete;

    int Rate() const { return rate_; }

    // Writers: decodes until the ring is full or `maxFrames` more are in; returns how many went in.
    uint32_t Fill(uint32_t maxFrames = kCapacity);

    // Audio thread: adds `frames` output frames, stepping `step` source frames (32.32 fixed point)
    // per output frame with linear interpolation, as the mixer does for effects.
    MixResult Mix(float* accum, int frames, uint64_t step, float gainLeft, float gainRight);

private:
    // The end of the current decoder: on to the loop, round again, or the end of the song.
    void NextPart();
    void Finish();

    const std::string name_;
    const int channels_;
    const int rate_;
    const bool repeats_;

    std::mutex writers_;  // one writer at a time; never taken by the audio thread
    std::unique_ptr<SongDecoder> intro_;
    std::unique_ptr<SongDecoder> loop_;
    SongDecoder* current_;
    uint64_t partFrames_ = 0;  // frames decoded since the current part began
    std::vector<int16_t> scratch_;

    std::unique_ptr<int16_t[]> ring_;
    std::atomic<uint32_t> write_{0};  // frames ever written (wraps)
    std::atomic<uint32_t> read_{0};   // frames ever consumed (wraps)
    std::atomic<bool> finished_{false};
    uint64_t fraction_ = 0;  // audio thread: position between frames read_ and read_ + 1
};

} // namespace Kalder
