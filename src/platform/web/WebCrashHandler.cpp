// The crash handler of a page: WebAssembly has no signals, so a fault cannot be caught and
// reported by the game; it stops the page and the browser's console shows where. Installing does
// nothing, and the report's services do what a page can.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/CrashHandler.h"

namespace Kalder::platform {

void InstallCrashHandler(const CrashHooks&) {}
void RestoreCrashHandler() {}

CrashStackGuard::CrashStackGuard() { stack_ = nullptr; }
CrashStackGuard::~CrashStackGuard() = default;

void ResolveCrashLocations(CrashInfo& info) { info.resolved = true; }

const char* CrashSystemText() { return "System: a web browser\r\n"; }

bool CrashWriteFile(const char* path, const char* data, size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

void CrashWriteStderr(const char* data, size_t size) { std::fwrite(data, 1, size, stderr); }

void CrashExecReportWindow(const char*) {}

void CrashExit(int code) { std::_Exit(code); }

bool RaiseTestFault(const char* kind) {
    if (std::strcmp(kind, "abort") == 0) std::abort();
    return false;
}

} // namespace Kalder::platform
