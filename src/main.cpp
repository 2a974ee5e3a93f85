/*
 * Runs the game from the command line: parses the options, answers help and version requests, and
 * otherwise builds, starts and shuts down the application, returning its exit code. Bad options
 * and an unknown crash-test kind end the run with code 2, while help and version end it with 0.
 */
#include <cstdio>
#include <string>

#include "framework/AppOptions.h"
#include "framework/CrashReportWindow.h"
#include "framework/CrashReporter.h"
#include "framework/Version.h"
#include "game/OrrinApp.h"
#if ORRIN_WITH_WEB
#include "game/web/WebPage.h"
#endif

int main(int argc, char** argv) {
    Kalder::AppOptions options;
    std::string error;
    if (!Kalder::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "orrinsdor: %s\n%s", error.c_str(), Kalder::UsageText("orrinsdor").c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(Kalder::UsageText("orrinsdor").c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("Orrin's Dor Deluxe %s\n", Kalder::GameVersion());
        return 0;
    }
#if ORRIN_WITH_WEB
    Kalder::RunInPage(options);
    return 0;
#endif
    // A run given a crash report only shows that report in a window, and does so before any crash
    // reporter exists.
    if (!options.crashReport.empty()) return Kalder::ShowCrashReportWindow(options);
    // From here on a fault is reported to crash.txt and ends the program with code 3.
    Kalder::CrashReporter crashReporter;
    Kalder::OrrinApp app;
    app.SetOptions(options);
    app.Init();
    // The test fault is raised only after Init; a false result from Fault means the kind is
    // unknown, and the run ends before Start.
    if (!options.crashTest.empty() && !Kalder::CrashReporter::Fault(options.crashTest)) {
        std::fprintf(stderr, "orrinsdor: unknown --crash-test kind %s\n", options.crashTest.c_str());
        return 2;
    }
    app.Start();
    app.Shutdown();
    return app.ExitCode();
}
