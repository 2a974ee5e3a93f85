#include "game/OrrinApp.h"

#include <algorithm>

#include "audio/MusicInterface.h"
#include "audio/SoundManager.h"
#include "board/Board.h"
#include "board/Samples.h"
#include "framework/ButtonWidget.h"
#include "framework/WidgetManager.h"
#include "game/BoardRenderer.h"
#include "game/IntroWidget.h"
#include "game/TitleScreen.h"
#include "graphics/MemoryImage.h"
#include "platform/System.h"

namespace Kalder {

OrrinApp::OrrinApp() {
    SetProduct("VidiraRev", "Orrin's Dor Deluxe " + ProductVersion(), "Tallow\\VidiraRev");
    SetScreenSize(640, 480);
    Input().SetCustomCursors(true);
}

OrrinApp::~OrrinApp() {
    // Closing the program in the middle of a game keeps it for Continue (a run ended by its loop
    // has kept it already).
    if (std::string problem = KeepGameAtExit(); !problem.empty()) ReportProblem(problem);
    // Screens queued for deletion still reach back into the application: delete them while it is whole.
    DeleteDeferred();
    auto drop = [this](auto*& screen) {
        if (!screen) return;
        if (GetWidgetManager()) GetWidgetManager()->RemoveWidget(screen);
        delete screen;
        screen = nullptr;
        DeleteDeferred();
    };
    drop(gameOver_);
    drop(selectionScreen_);
    drop(summary_);
    drop(board_);
    drop(titleScreen_);
    for (Widget* w : ownedButtons_) {
        if (GetWidgetManager()) GetWidgetManager()->RemoveWidget(w);
        delete w;
    }
    ownedButtons_.clear();
    delete quitButtonImage_;
    delete optionsButtonImage_;
}

uint32_t OrrinApp::Milliseconds() const { return const_cast<OrrinApp*>(this)->TickCount(); }

// ---------------------------------------------------------------- start-up

void OrrinApp::Init() {
    KalderApp::Init();
    if (Closing()) return;

    // The very first run plays in a window; after that the stored screen mode decides.
    if (!RegistryReadDword("ScreenMode") && !Options().windowed && !Windowed()) SetWindowed(true);

    std::string problem = assets_.LoadImages(DisplayDevice(), Folders());
    if (problem.empty()) problem = assets_.LoadFonts(Folders());
    if (!problem.empty()) {
        ShowFatalError(problem);
        RequestFatalShutdown();
        // A fatal error is not a successful run.
        SetExitCode(1);
        Shutdown();
        return;
    }
    LoadSongs();
    renderer_ = std::make_unique<BoardRenderer>(assets_, *this, session);

    titleScreen_ = new TitleScreen(this, assets_);
    titleScreen_->Resize(0, 0, 640, 480);
    GetWidgetManager()->AddWidget(titleScreen_);
}

void OrrinApp::LoadSongs() {
    if (!Music()) return;
    Music()->LoadSample(Song::Menu, "music/loading", true);
    Music()->LoadSampleWithIntro(Song::Main, "music/mainintro", "music/mainloop", true);
    Music()->LoadSample(Song::GameOver, "music/gameover", true);
    Music()->PlayMusic(Song::Menu, 0, false);
}

// The loading: the sound effects one at a time, counted for the title screen's bar, then one
// count more for the end.
bool OrrinApp::LoadResourceStep() {
    if (loadStep_ == 0) {
        SetLoadTotal(Sample::Count);
        if (!Sounds() || !Sounds()->Initialized()) {
            CountLoaded(Sample::Count);
            loadStep_ = Sample::Count;
        }
    }
    if (loadStep_ < Sample::Count) {
        const std::string name = Sample::Name(loadStep_);
        if (!Sounds()->LoadSound(loadStep_, "sounds/" + name)) {
            ShowFatalError("Failed to load sounds\\" + name);
            SetExitCode(1);
            RequestFatalShutdown();
            loadStep_ = Sample::Count + 1;
            return false;
        }
        CountLoaded();
        ++loadStep_;
        return true;
    }
    if (loadStep_ == Sample::Count) {
        CountLoaded();
        ++loadStep_;
    }
    return false;
}

// ---------------------------------------------------------------- settings

void OrrinApp::LoadSettings() {
    KalderApp::LoadSettings();
    if (auto name = RegistryReadString("LastScoreName")) lastScoreName_ = name->substr(0, 256);
    if (auto v = RegistryReadDword("ShowHints")) showHints = *v != 0;
    if (auto v = RegistryReadDword("ShowTutorial")) showTutorial = *v != 0;
}

void OrrinApp::SaveSettings() {
    // The game's values go in before the framework writes the settings file.
    if (OpenSettings()) {
        if (!lastScoreName_.empty()) RegistryWriteString("LastScoreName", lastScoreName_);
        RegistryWriteDword("ShowHints", showHints ? 1 : 0);
        RegistryWriteDword("ShowTutorial", showTutorial ? 1 : 0);
    }
    KalderApp::SaveSettings();
}

void OrrinApp::ReportProblem(const std::string& message) { platform::DebugOutput(message + "\n"); }

} // namespace Kalder
