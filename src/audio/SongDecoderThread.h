#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/SongStream.h"

namespace Kalder {

// The thread that keeps every playing song's ring topped up. It wakes when a song is added and
// then every `period`, a third of the time a full ring lasts, decodes what each ring has room
// for (a third of a ring, in one go while the decoder's tables are warm), and sleeps again:
// a wake-up late by a whole second still finds music in the ring. The main thread adds and removes songs; a song being filled while it is
// removed stays alive until its fill is over (the thread holds it by a shared pointer meanwhile).
class SongDecoderThread {
public:
    static constexpr std::chrono::milliseconds kPeriod{500};

    SongDecoderThread();
    ~SongDecoderThread();  // stops and joins the thread
    SongDecoderThread(const SongDecoderThread&) = delete;
    SongDecoderThread& operator=(const SongDecoderThread&) = delete;

    void Add(std::shared_ptr<SongStream> stream);
    void Remove(const SongStream* stream);
    // Wall time spent decoding so far (the thread does nothing else while it counts).
    double BusySeconds() const { return double(busyNanoseconds_.load(std::memory_order_relaxed)) * 1e-9; }

private:
    void Run();

    std::mutex mutex_;  // guards streams_ and stop_
    std::condition_variable wake_;
    std::vector<std::shared_ptr<SongStream>> streams_;
    bool stop_ = false;
    bool added_ = false;
    std::atomic<int64_t> busyNanoseconds_{0};
    std::thread thread_;
};

} // namespace Kalder
