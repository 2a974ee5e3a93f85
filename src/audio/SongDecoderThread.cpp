/*
 * Runs song fills on a background thread. The thread copies the stream list under the mutex, fills
 * each stream without the lock, then sleeps until a song is added, it is stopped, or kPeriod
 * passes.
 */
#include "audio/SongDecoderThread.h"

#include <algorithm>

#include "platform/System.h"

namespace Kalder {

// thread_ is the last member, so every other member is built before Run starts on the new thread.
SongDecoderThread::SongDecoderThread() : thread_([this] { Run(); }) {}

SongDecoderThread::~SongDecoderThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SongDecoderThread::Add(std::shared_ptr<SongStream> stream) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        streams_.push_back(std::move(stream));
        added_ = true;
    }
    wake_.notify_all();
}

void SongDecoderThread::Remove(const SongStream* stream) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(streams_, [stream](const auto& s) { return s.get() == stream; });
}

void SongDecoderThread::Run() {
    platform::NameCurrentThread("orrin-music");
    std::vector<std::shared_ptr<SongStream>> work;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        // Filling from a copy lets Add and Remove take the mutex while decoding goes on.
        work = streams_;
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        for (const auto& stream : work) stream->Fill();
        busyNanoseconds_.fetch_add(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count(),
            std::memory_order_relaxed);
        work.clear();  // a removed song is freed here, not kept until the next round
        lock.lock();
        wake_.wait_for(lock, kPeriod, [this] { return stop_ || added_; });
        // Reset so that the next wait sleeps again until a later Add.
        added_ = false;
    }
}

} // namespace Kalder
