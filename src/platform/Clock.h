#pragma once
#include <cstdint>
#include <memory>

namespace Kalder::platform {

// The millisecond clock and sleeping, behind one interface so the main loop's pacing can run on
// virtual time: headless runs and tests advance the clock by sleeping instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps like a 32-bit tick count.
    virtual uint32_t Now() = 0;
    virtual void Sleep(int ms) = 0;
    virtual bool IsVirtual() const = 0;
};

class RealClock : public Clock {
public:
    RealClock();
    uint32_t Now() override;
    void Sleep(int ms) override;
    bool IsVirtual() const override { return false; }

private:
    int64_t start_;
};

// Time that passes only when somebody sleeps or advances it.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(uint32_t start = 0) : now_(start) {}
    uint32_t Now() override { return now_; }
    void Sleep(int ms) override {
        if (ms > 0) now_ += uint32_t(ms);
    }
    bool IsVirtual() const override { return true; }
    void Advance(int ms) { now_ += uint32_t(ms); }

private:
    uint32_t now_;
};

} // namespace Kalder::platform
