#pragma once
#include <string>

namespace Kalder {

// The running application as a crash report describes it. The fault handler asks it, so its
// answers must not need locks another thread may hold.
class CrashRunInfo {
public:
    virtual ~CrashRunInfo() = default;
    // Product, version, time running and the like, "Name: value" lines ended by "\r\n".
    virtual std::string DescribeRunInfo() = 0;
    // False when nobody can look at a window (a headless run): the report goes to the file and
    // standard error only.
    virtual bool CanShowReportWindow() const = 0;
};

// Catches the faults of the whole run (one object, made first thing in main and destroyed last)
// and reports them: the report goes to "crash.txt" in the player's folder (SetReportPath) and to
// standard error, then the game's own executable replaces the process to show it in the report
// window; headless, or with no file to show, there is no window. The process ends with exit code 3.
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

    // Where the report is saved: an absolute path, or empty to keep no file (the application sets
    // it once it knows the player's folder). Longer paths than the handler can hold keep no file.
    static void SetReportPath(const std::string& path);
    static std::string ReportPath();

    // The application a report describes, or null; the application sets itself while it runs.
    static void SetRunInfo(CrashRunInfo* info);
    // Forgets `info` if it is the one set.
    static void ForgetRunInfo(CrashRunInfo* info);
};

} // namespace Kalder
