#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/SongStream.h"

namespace Kalder {

// The decoder thread's work done in steps of the main loop, for builds without threads: each Step
// tops up every playing song's ring by at most kFramesPerStep frames, so a step never holds a
// frame up for long, while a step every update (100 a second) still decodes far more than the
// mixer plays. Main thread only; the same calls as SongDecoderThread.
class SongDecoderSteps {
public:
    static constexpr uint32_t kFramesPerStep = 4096;

    void Add(std::shared_ptr<SongStream> stream);
    void Remove(const SongStream* stream);
    void Step();
    // Wall time spent decoding in the steps so far.
    double BusySeconds() const { return double(busyNanoseconds_) * 1e-9; }

private:
    std::vector<std::shared_ptr<SongStream>> streams_;
    int64_t busyNanoseconds_ = 0;
};

} // namespace Kalder
