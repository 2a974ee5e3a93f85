/*
 * Runs the game's fixed updates with the scripted player stepping after each one. A sample of
 * update number, resident memory and elapsed wall time is taken at a fixed interval of updates.
 * When a wall-time budget is set, the run ends through the normal shutdown once it is spent.
 */
#include "SoakApp.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace Kalder {

SoakApp::SoakApp(uint32_t seed, int64_t sampleEvery, double minutes)
    : player_(*this, seed), sampleEvery_(sampleEvery), minutes_(minutes), started_(std::chrono::steady_clock::now()) {}

void SoakApp::FixedUpdate() {
    OrrinApp::FixedUpdate();
    player_.Step();
    // sampleEvery_ must be positive; with 500, a sample is taken whenever the update number is a
    // multiple of 500.
    if (UpdateNumber() % sampleEvery_ == 0) TakeSample();
    // The clock is read only every 1000 updates, and !Closing() keeps a shutdown already under way
    // from being started again.
    if (minutes_ > 0 && UpdateNumber() % 1000 == 0 && !Closing() &&
        std::chrono::steady_clock::now() - started_ > std::chrono::duration<double>(minutes_ * 60.0)) {
        std::printf("wall-time budget of %g minutes reached\n", minutes_);
        TakeSample();
        Shutdown();
    }
}

void SoakApp::TakeSample() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    samples_.push_back({UpdateNumber(), ResidentKb(), seconds});
    std::printf("update %10lld  rss %8ld KiB  %8.1f s\n", static_cast<long long>(UpdateNumber()), ResidentKb(), seconds);
    std::fflush(stdout);
}

long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

} // namespace Kalder
