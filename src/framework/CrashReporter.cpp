#include "framework/CrashReporter.h"

#include "framework/CrashReport.h"
#include "platform/Backend.h"
#include "platform/CrashHandler.h"

namespace Kalder {

namespace {

// Two reports: a plain one kept first (no symbols, no application), and the full one. When the
// full one faults or hangs on the way (a corrupt heap, a lock held by the faulting code), the
// rescue saves whichever is ready.
CrashReport gPlain;
CrashReport gFull;
volatile bool gPlainReady = false;
volatile bool gFullReady = false;
volatile bool gHeadless = true;
CrashRunInfo* volatile gRunInfo = nullptr;
// Kept in a fixed buffer: the fault handler must not touch the heap.
char gReportPath[4096] = {};

[[noreturn]] void Finish(const CrashReport& report) {
    bool saved = gReportPath[0] && platform::CrashWriteFile(gReportPath, report.FileText(), report.FileLength());
    platform::CrashWriteStderr(report.FileText(), report.FileLength());
    if (!gHeadless && saved) platform::CrashExecReportWindow(gReportPath);
    platform::CrashExit(CrashReporter::kExitCode);
}

void Rescue() {
    if (gFullReady) Finish(gFull);
    if (gPlainReady) Finish(gPlain);
}

void Report(platform::CrashInfo& info) {
    CrashRunInfo* app = gRunInfo;
    gHeadless = !app || !app->CanShowReportWindow();
    gPlain.Build(info, platform::CrashSystemText(), nullptr, nullptr);
    gPlainReady = true;

    platform::ResolveCrashLocations(info);
    // The application's description is built on the heap; the rescue covers a heap that broke.
    std::string runInfo = app ? app->DescribeRunInfo() : std::string();
    gFull.Build(info, platform::CrashSystemText(), app ? platform::CrashLibraryText() : nullptr, runInfo.c_str());
    gFullReady = true;
    Finish(gFull);
}

} // namespace

CrashReporter::CrashReporter() {
    platform::CrashHooks hooks;
    hooks.report = Report;
    hooks.rescue = Rescue;
    hooks.exitCode = kExitCode;
    platform::InstallCrashHandler(hooks);
}

CrashReporter::~CrashReporter() { platform::RestoreCrashHandler(); }

void CrashReporter::SetReportPath(const std::string& path) {
    const size_t length = path.size() < sizeof gReportPath ? path.size() : 0;
    path.copy(gReportPath, length);
    gReportPath[length] = '\0';
}

std::string CrashReporter::ReportPath() { return gReportPath; }

void CrashReporter::SetRunInfo(CrashRunInfo* info) { gRunInfo = info; }

void CrashReporter::ForgetRunInfo(CrashRunInfo* info) {
    if (gRunInfo == info) gRunInfo = nullptr;
}

bool CrashReporter::Fault(const std::string& kind) { return platform::RaiseTestFault(kind.c_str()); }

} // namespace Kalder
