#pragma once
#include <string>

namespace Kalder {

// Catches the faults of the whole run (one object, made first thing in main and destroyed last)
// and reports them: the report goes to "crash.txt" in the working folder and to standard error,
// then the game's own executable replaces the process to show it in the report window; headless
// there is no window. The process ends with exit code 3.
class CrashReporter {
public:
    static constexpr int kExitCode = 3;
    static constexpr const char* kFileName = "crash.txt";

    CrashReporter();
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // Faults on purpose (--crash-test): "segv", "divide", "stack" or "abort". False for any other
    // kind; otherwise it does not return.
    static bool Fault(const std::string& kind);
};

} // namespace Kalder
