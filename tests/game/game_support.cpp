/*
 * Prepares the game application for tests. A scratch copy of the runtime folders is built once per
 * process, and apps are started on it headless with seed 9. StartGameApp deletes saved-game slots
 * 0 to 2 and writes settings that switch the tutorial off before each start, so every app begins
 * from the same files. StartNewGame presses a game-type button and answers the difficulty dialog
 * if one opened. RunUpdates repeats the main loop's step, its 10-unit sleep and its deferred
 * deletion.
 */
#include "game/GameTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/Widget.h"
#include "game/DifficultyDialog.h"

namespace fs = std::filesystem;

namespace Kalder::test {

namespace {

fs::path ScratchRoot() {
    // The static lambda runs on the first call only. Removing the folder first clears anything
    // left by an earlier process with the same id.
    static fs::path root = [] {
        fs::path dir = fs::temp_directory_path() / ("orrin-game-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        for (const char* folder : {"images", "sounds", "music", "data"}) {
            fs::create_directories(dir / "root" / folder);
            for (const auto& e : fs::directory_iterator(fs::path(ORRIN_RUNTIME_DIR) / folder)) {
                std::string name = e.path().filename().string();
                // Saved games and files whose names begin with cached_ are not copied, so runs
                // never start from stale state.
                if (name.rfind("savegame", 0) != 0 && name.rfind("cached_", 0) != 0)
                    fs::copy(e.path(), dir / "root" / folder / name);
            }
        }
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        // Without a sound device the loading ends at once and nothing is decoded.
        ::unsetenv("SDL_AUDIODRIVER");
        // The error_code form keeps a failed removal from throwing while the program exits.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("orrin-game-test-" + std::to_string(::getpid())), ec);
        });
        return dir / "root";
    }();
    return root;
}

} // namespace

std::unique_ptr<OrrinApp> StartGameApp() {
    fs::path root = ScratchRoot();
    for (int slot = 0; slot < 3; ++slot) fs::remove(root / "data" / ("savegame" + std::to_string(slot) + ".dat"));
    // This lies under the config folder named in XDG_CONFIG_HOME above.
    fs::path settings = root.parent_path() / "config" / "Tallow" / "VidiraRev";
    fs::create_directories(settings);
    std::ofstream(settings / "settings.ini") << "ShowTutorial=0\n";
    auto app = std::make_unique<OrrinApp>();
    AppOptions options;
    options.headless = true;
    options.seed = 9;
    options.root = root.string();
    app->SetOptions(options);
    app->Init();
    // What the loading thread does, on this thread; the next update notices it.
    app->LoadResourcesHere();
    return app;
}

void StartNewGame(OrrinApp& app, int typeButton, int difficultyButton) {
    app.ButtonDepress(typeButton);
    // The difficulty button is used only when the type button opened a Difficulty dialog;
    // otherwise it is ignored.
    if (auto* d = dynamic_cast<DifficultyDialog*>(app.FindDialog(DialogId::Difficulty))) d->ButtonDepress(difficultyButton);
}

void RunUpdates(OrrinApp& app, int n) {
    for (int i = 0; i < n; ++i) {
        app.FixedUpdate();
        app.GetClock().Sleep(10);
        // What the main loop does after every step.
        app.DeleteDeferred();
    }
}

} // namespace Kalder::test
