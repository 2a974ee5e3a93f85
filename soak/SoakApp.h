#pragma once
#include <chrono>
#include <cstdint>
#include <vector>

#include "SoakPlayer.h"
#include "game/OrrinApp.h"

namespace Kalder {

// The game with a scripted player at the controls and a resident-memory sample every so many
// updates.
class SoakApp : public OrrinApp {
public:
    // Ends the run normally (saving, as at --ticks) once `minutes` of wall time have passed; 0 never.
    SoakApp(uint32_t seed, int64_t sampleEvery, double minutes);

    void FixedUpdate() override;

    struct Sample {
        int64_t update;
        long rssKb;
        double seconds;
    };
    const std::vector<Sample>& Samples() const { return samples_; }
    const SoakPlayer& Player() const { return player_; }
    void TakeSample();

private:
    SoakPlayer player_;
    int64_t sampleEvery_;
    double minutes_;
    std::chrono::steady_clock::time_point started_;
    std::vector<Sample> samples_;
};

// The resident set of this process in KiB, from /proc/self/status; -1 when unknown.
long ResidentKb();

} // namespace Kalder
