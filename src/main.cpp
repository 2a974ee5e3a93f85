#include <cstdio>
#include <string>

#include "framework/AppOptions.h"
#include "framework/KalderApp.h"
#include "framework/WidgetManager.h"
#include "game/PlaceholderScreen.h"

namespace {

// Until the game's screens exist, the shell runs one placeholder screen.
class PlaceholderApp : public Kalder::KalderApp {
public:
    PlaceholderApp() {
        title = std::string("Orrin's Dor Deluxe ") + ORRIN_VERSION;
        productName = "Orrin's Dor Deluxe";
        registryKey = "Tallow\\VidiraRev";
    }
    ~PlaceholderApp() override {
        if (widgetManager) widgetManager->RemoveWidget(&screen_);
    }
    void Init() override {
        KalderApp::Init();
        if (!closing) widgetManager->AddWidget(&screen_);
    }

private:
    Kalder::PlaceholderScreen screen_;
};

} // namespace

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
        std::printf("Orrin's Dor Deluxe %s\n", ORRIN_VERSION);
        return 0;
    }
    PlaceholderApp app;
    app.SetOptions(options);
    app.Init();
    app.Start();
    app.Shutdown();
    return app.ExitCode();
}
