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
    productName = "VidiraRev";
    title = "Orrin's Dor Deluxe " + productVersion;
    registryKey = "Tallow\\VidiraRev";
    width = 640;
    height = 480;
    customCursors = true;
}

OrrinApp::~OrrinApp() {
    destroying_ = true;
    // Closing the program in the middle of a game keeps it for Continue.
    if (board && !gameOverWidget) board->SaveGame(session.SaveSlot());
    // Screens queued for deletion still reach back into the application: delete them while it is whole.
    DeleteDeferredNow();
    auto drop = [this](auto*& screen) {
        if (!screen) return;
        if (widgetManager) widgetManager->RemoveWidget(screen);
        delete screen;
        screen = nullptr;
        DeleteDeferredNow();
    };
    drop(gameOverWidget);
    drop(selectionScreen);
    drop(summaryWidget);
    drop(board);
    drop(titleScreen);
    for (Widget* w : ownedButtons) {
        if (widgetManager) widgetManager->RemoveWidget(w);
        delete w;
    }
    ownedButtons.clear();
    delete quitButtonImage;
    delete optionsButtonImage;
}

void OrrinApp::DeleteDeferredNow() {
    while (!deferredDeletes.empty()) {
        std::vector<Widget*> batch;
        batch.swap(deferredDeletes);
        for (Widget* w : batch) delete w;
    }
}

uint32_t OrrinApp::Milliseconds() const { return const_cast<OrrinApp*>(this)->TickCount(); }

// ---------------------------------------------------------------- start-up

void OrrinApp::Init() {
    KalderApp::Init();
    if (closing) return;

    // The very first run plays in a window; after that the stored screen mode decides.
    if (!RegistryReadDword("ScreenMode") && !Options().windowed && !windowed) SetWindowed(true);

    if (std::string problem = assets_.LoadImages(displayDevice.get()); !problem.empty()) {
        ShowFatalError(problem);
        fatalShutdownRequested = true;
        // A fatal error is not a successful run.
        SetExitCode(1);
        Shutdown();
        return;
    }
    assets_.LoadFonts();
    LoadSongs();
    renderer_ = std::make_unique<BoardRenderer>(assets_, *this, session);

    titleScreen = new TitleScreen(this, assets_);
    titleScreen->Resize(0, 0, 640, 480);
    widgetManager->AddWidget(titleScreen);
}

void OrrinApp::LoadSongs() {
    if (!musicInterface) return;
    musicInterface->LoadSample(Song::Menu, "music/loading", true);
    musicInterface->LoadSampleWithIntro(Song::Main, "music/mainintro", "music/mainloop", true);
    musicInterface->LoadSample(Song::GameOver, "music/gameover", true);
    musicInterface->PlayMusic(Song::Menu, 0, false);
}

// The loading thread: the sound effects, counted for the title screen's bar.
void OrrinApp::LoadResources() {
    loadTotal = Sample::Count;
    if (!soundManager || !soundManager->Initialized()) {
        loadCount += Sample::Count;
    } else {
        for (int id = 0; id < Sample::Count; ++id) {
            std::string name = Sample::Name(id);
            if (!soundManager->LoadSound(id, "sounds/" + name)) {
                ShowFatalError("Failed to load sounds\\" + name);
                SetExitCode(1);
                fatalShutdownRequested = true;
                return;
            }
            ++loadCount;
        }
    }
    ++loadCount;
}

// ---------------------------------------------------------------- settings

void OrrinApp::LoadSettings() {
    KalderApp::LoadSettings();
    if (auto name = RegistryReadString("LastScoreName")) lastScoreName = name->substr(0, 256);
    if (auto v = RegistryReadDword("ShowHints")) showHints = *v != 0;
    if (auto v = RegistryReadDword("ShowTutorial")) showTutorial = *v != 0;
}

void OrrinApp::SaveSettings() {
    // The game's values go in before the framework writes the settings file.
    if (OpenSettings()) {
        if (!lastScoreName.empty()) RegistryWriteString("LastScoreName", lastScoreName);
        RegistryWriteDword("ShowHints", showHints ? 1 : 0);
        RegistryWriteDword("ShowTutorial", showTutorial ? 1 : 0);
    }
    KalderApp::SaveSettings();
}

void OrrinApp::ReportProblem(const std::string& message) { platform::DebugOutput(message + "\n"); }

} // namespace Kalder
