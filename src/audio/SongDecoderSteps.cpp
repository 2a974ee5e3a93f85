/*
 * Runs song fills on the calling thread: each Step gives every added stream at most kFramesPerStep
 * frames and adds the wall time it took to the busy total.
 */
#include "audio/SongDecoderSteps.h"

#include <chrono>
#include <utility>

namespace Kalder {

void SongDecoderSteps::Add(std::shared_ptr<SongStream> stream) { streams_.push_back(std::move(stream)); }

void SongDecoderSteps::Remove(const SongStream* stream) {
    std::erase_if(streams_, [stream](const auto& s) { return s.get() == stream; });
}

void SongDecoderSteps::Step() {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& stream : streams_) stream->Fill(kFramesPerStep);
    busyNanoseconds_ +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace Kalder
