#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/CrashHandler.h"

namespace Kalder {

// The plain-text report of a fault: the exception and where it happened, the call stack, the
// registers, the system and the running application, each line ended by "\r\n". It is formatted
// into a fixed buffer without touching the heap, so it can be built inside the fault handler; a
// report too long for the buffer is cut short.
class CrashReport {
public:
    static constexpr size_t kCapacity = 64 * 1024;

    // The name of an exception code, or nullptr for a code outside the table.
    static const char* ExceptionName(uint32_t code);

    // `system` describes the machine; `libraries` (the application's libraries) and `runInfo`
    // (the application's own description) are left out when null or empty.
    void Build(const platform::CrashInfo& info, const char* system, const char* libraries, const char* runInfo);

    const char* Text() const { return text_; }
    size_t Length() const { return length_; }
    // The report as saved: the text followed by one line break.
    const char* FileText() const { return text_; }
    size_t FileLength() const { return fileLength_; }

private:
    void Add(const char* s);
    void Hex(uint64_t value, int minDigits, bool upper = true);
    void Decimal(long value);
    void Line(const char* s = "");
    void AddFrames(const platform::CrashInfo& info);
    void AddRegisters(const platform::CrashRegisters& r);

    char text_[kCapacity + 3] = {};
    size_t length_ = 0;
    size_t fileLength_ = 0;
};

} // namespace Kalder
