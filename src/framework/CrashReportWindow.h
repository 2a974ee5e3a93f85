#pragma once
#include <string>

#include "framework/AppOptions.h"

namespace Kalder {

// The report window: after a fault the game's own executable is started again with
// --crash-report FILE and shows the saved report under a short apology, with an Exit button,
// until the player closes it. The report is also put on the clipboard (this process lives on,
// so the clipboard stays served). Returns the crash exit code, 3.
int ShowCrashReportWindow(const AppOptions& options);

// The words above the report: where its file is (under the home folder written "~/...") and whom
// to send it to.
std::string CrashReportApology(const std::string& reportFile);

} // namespace Kalder
