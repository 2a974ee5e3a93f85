/*
 * Real time from the steady clock: Now gives milliseconds since construction, truncated to 32 bits
 * so it wraps after about 49.7 days. Sleep ignores zero and negative waits.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace Kalder::platform {

static int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

RealClock::RealClock() : start_(SteadyMs()) {}

uint32_t RealClock::Now() { return uint32_t(SteadyMs() - start_); }

void RealClock::Sleep(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace Kalder::platform
