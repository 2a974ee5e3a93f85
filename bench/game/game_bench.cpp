// The game's costs: redrawing a busy board screen, starting up to the first title frame, and the
// real program's CPU share and memory on the title, the selection screen and in play.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "board/Board.h"
#include "board/BoardTestAccess.h"
#include "framework/WidgetManager.h"
#include "game/OrrinApp.h"
#include "graphics/Graphics.h"

extern char** environ;

namespace Kalder {

using test::Parts;
namespace {

namespace fs = std::filesystem;

// A scratch copy of the runtime folder, so that saves and caches stay out of the build.
fs::path ScratchRoot() {
    static fs::path root = [] {
        fs::path dir = fs::temp_directory_path() / ("orrin-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        for (const char* folder : {"images", "sounds", "music", "data"}) {
            fs::create_directories(dir / "root" / folder);
            for (const auto& e : fs::directory_iterator(fs::path(ORRIN_RUNTIME_DIR) / folder))
                if (e.path().filename().string().rfind("savegame", 0) != 0)
                    fs::copy(e.path(), dir / "root" / folder / e.path().filename());
        }
        fs::create_directories(dir / "config" / "Tallow" / "VidiraRev");
        std::ofstream(dir / "config" / "Tallow" / "VidiraRev" / "settings.ini") << "ShowTutorial=0\n";
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        return dir / "root";
    }();
    return root;
}

std::unique_ptr<OrrinApp> StartApp() {
    auto app = std::make_unique<OrrinApp>();
    AppOptions options;
    options.headless = true;
    options.seed = 5;
    options.root = ScratchRoot().string();
    app->SetOptions(options);
    app->Init();
    return app;
}

// A board in the middle of play with every layer busy: a trail preview, a walking pair, animals in
// flight (one fading), floating scores with stars, hearts, fish, bubbles, a combo and a tip.
void MakeBusy(OrrinApp& app, Board& b) {
    Parts(b).flow.state = BoardState::Playing;
    Parts(b).water.y = 260;
    for (auto& column : Parts(b).grid)
        for (auto& p : column) p->offsetY = 0;
    for (int c = 0; c < 9; ++c) b.At(c, 4)->kind = Kind::Empty;
    Parts(b).pointer.selected = b.At(0, 3);
    b.BuildTrail(0, 3, 8, 3); // along the emptied row
    Parts(b).pointer.lastMouseX = CellX(8) + 20;
    Parts(b).pointer.lastMouseY = CellY(3) + 20;

    Piece* w1 = b.At(2, 5);
    Piece* w2 = b.At(6, 5);
    for (int c = 2; c <= 6; ++c) w1->path.emplace_back(c, 4);
    w1->walking = w2->walking = true;
    w1->leader = true;
    w2->leader = false;
    w1->partner = w2;
    w2->partner = w1;
    w1->pathStep = 1;
    w2->pathStep = 1;

    for (int i = 0; i < 3; ++i) {
        Piece* f = b.At(i, 8);
        f->rescued = true;
        f->x = float(40 + 20 * i);
        f->y = float(150 + 10 * i);
        f->flySize = 40;
        f->alpha = i == 0 ? 180 : 255;
    }
    for (int i = 0; i < 6; ++i) {
        FloatText t;
        t.text = "+" + std::to_string(10 * (i + 1));
        t.color = Kind::KindColor(i);
        t.x = CellX(i) + 10;
        t.y = CellY(2) + 25;
        t.life = 200;
        t.multiplier = i + 1;
        Parts(b).effects.floatTexts.push_back(t);
    }
    for (int i = 0; i < 20; ++i) Parts(b).effects.sparkles.push_back({CellX(i % 9), CellY(i % 7) + 30, 3, 3 + i, 150});
    for (int i = 0; i < 5; ++i)
        Parts(b).effects.fishes.push_back({40 + 110 * i, 330 + 20 * i, i % 2 ? 1 : -1, 1, 3 * i, false, 0});
    for (int i = 0; i < 20; ++i) Parts(b).effects.bubbles.push_back({20.0 + 30 * i, 280.0 + 8 * i, 1.0});
    Parts(b).combo.showTimer = 50;
    Parts(b).combo.shown = 3;
    Parts(b).tips.alpha = 255;
    app.session.shownScore = 1234567;
    app.session.level = 12;
}

void BM_BusyBoardRedraw(benchmark::State& state) {
    auto app = StartApp();
    app->showTutorial = false;
    app->session.gameType = GameType::Action;
    app->StartGame(false);
    Board* board = app->GetBoard();
    MakeBusy(*app, *board);
    Image* screen = app->GetWidgetManager()->screenImage;
    for (auto _ : state) {
        Graphics g(screen);
        board->Draw(g);
        benchmark::ClobberMemory();
    }
    state.SetLabel("one full frame of the game screen");
}
BENCHMARK(BM_BusyBoardRedraw)->Unit(benchmark::kMicrosecond);

void BM_StartupToTitleFrame(benchmark::State& state) {
    ScratchRoot();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto app = StartApp();
        app->GetWidgetManager()->DrawScreen();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToTitleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// ---------------------------------------------------------------- the real program

struct ProcessSample {
    double cpuSeconds = 0;
    long rssKb = 0;
    long privateDirtyKb = 0;
};

ProcessSample Sample(pid_t pid) {
    ProcessSample s;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stol(f);
        if (i == 15) stime = std::stol(f);
    }
    s.cpuSeconds = double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
    // The whole address space summed by the kernel: what the process costs the machine.
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Rss:", 0) == 0) s.rssKb = std::stol(line.substr(4));
        if (line.rfind("Private_Dirty:", 0) == 0) s.privateDirtyKb = std::stol(line.substr(14));
    }
    return s;
}

// Runs the program with the real clock and a sound device (SDL's dummy audio driver), in a window
// on the X display when there is one (run the benchmark under `xvfb-run -a`) and on SDL's dummy
// video driver otherwise; lets it reach the screen the demo leads to, and measures its CPU time
// over `seconds` of wall time there, then its memory.
void MeasureScreen(benchmark::State& state, const std::string& demo, double settleSeconds, double seconds) {
    fs::path root = ScratchRoot();
    fs::remove(root / "data" / "savegame0.dat");
    fs::path demoFile = root.parent_path() / "bench-demo.txt";
    std::ofstream(demoFile) << demo;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string ticks = std::to_string(int((settleSeconds + seconds + 2) * 100));
    std::string exe = ORRIN_EXE, rootArg = root.string(), demoArg = demoFile.string();
    const char* argv[] = {exe.c_str(), "--seed", "3", "--ticks", ticks.c_str(), "--root", rootArg.c_str(),
                          "--demo-play", demoArg.c_str(), nullptr};
    double cpuShare = 0, rssMb = 0, privateDirtyMb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        posix_spawn_file_actions_destroy(&actions);
        std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
        ProcessSample a = Sample(pid);
        auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        ProcessSample b = Sample(pid);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        int status = 0;
        ::waitpid(pid, &status, 0);
        cpuShare = (b.cpuSeconds - a.cpuSeconds) / wall;
        rssMb = double(b.rssKb) / 1024.0;
        privateDirtyMb = double(b.privateDirtyKb) / 1024.0;
        state.SetIterationTime(wall);
    }
    state.counters["cpu_percent"] = 100.0 * cpuShare;
    state.counters["rss_MiB"] = rssMb;
    state.counters["private_dirty_MiB"] = privateDirtyMb;
}

const char* const kToSelection = "20 move 320 459\n21 down 320 459 1\n22 up 320 459 1\n";
const char* const kToPlay =
    "20 move 320 459\n21 down 320 459 1\n22 up 320 459 1\n60 move 198 188\n61 down 198 188 1\n62 up 198 188 1\n"
    "75 move 320 195\n76 down 320 195 1\n77 up 320 195 1\n"; // Action, then Easy

void BM_ProgramOnTitle(benchmark::State& state) { MeasureScreen(state, "", 2.0, 3.0); }
void BM_ProgramOnSelection(benchmark::State& state) { MeasureScreen(state, kToSelection, 2.0, 3.0); }
void BM_ProgramInPlay(benchmark::State& state) { MeasureScreen(state, kToPlay, 4.0, 4.0); }
BENCHMARK(BM_ProgramOnTitle)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramOnSelection)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ProgramInPlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace Kalder
