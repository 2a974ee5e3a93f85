#pragma once
#include <cstdint>

namespace Kalder {

// The process-wide random source every game decision draws from: the classic linear congruential
// generator (state * 214013 + 2531011, 15 bits out of the high word). Seeded once at start.
class ProcessRandom {
public:
    static void Seed(uint32_t seed) { state_ = seed; }
    static uint32_t State() { return state_; }
    static void SetState(uint32_t s) { state_ = s; }

    // The next raw value, 0..32767.
    static int Next() {
        state_ = state_ * 214013u + 2531011u;
        return int((state_ >> 16) & 0x7FFF);
    }

private:
    static inline uint32_t state_ = 1;
};

// Random(n): the next value modulo n. n must be positive.
inline int Random(int n) { return ProcessRandom::Next() % n; }

} // namespace Kalder
