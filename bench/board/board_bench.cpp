// Path search, level generation and headless play of the board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "board/Board.h"
#include "board/BoardTestAccess.h"
#include "board/BoardHost.h"
#include "framework/Random.h"

namespace Kalder {

using test::Parts;
namespace {

// Stands in for the game's host: it draws and plays nothing, records only whether the level
// summary or game over was shown, and reports `ms` as its clock, which each benchmark advances by
// hand.
class BenchHost : public BoardHost {
public:
    void PlaySample(int) override {}
    void ShowModeHelp(int) override {}
    void ShowTutorialDialog() override {}
    void ShowLevelSummary() override { summary = true; }
    void ShowGameOver() override { over = true; }
    bool SummaryShown() const override { return summary; }
    bool GameOverShown() const override { return over; }
    bool FocusState() const override { return true; }
    uint32_t Milliseconds() const override { return ms; }
    void CloseLevelSummary() override {}
    void ShowSelectionScreen(bool) override {}
    bool HintsOn() const override { return true; }
    bool TutorialOn() const override { return false; }
    std::string SavedGamePath(int) const override { return {}; }  // it never saves
    GameSession session;
    bool summary = false, over = false;
    uint32_t ms = 0;
};

// Rebuilds the grid from nine strings read as rows[r][c]: '.' is empty, '#' is a block and any
// other letter becomes kind ch - 'a', so 'a' is kind 0. Each row needs at least nine characters.
// Zeroed offsets and fall speed 1 leave every piece at rest before the board is set to Playing.
void Lay(Board& b, const char* const rows[9]) {
    b.CreateEmptyGrid();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            char ch = rows[r][c];
            Piece* p = b.At(c, r);
            p->kind = ch == '.' ? Kind::Empty : ch == '#' ? Kind::Block : ch - 'a';
            p->offsetY = 0;
            p->fallSpeed = 1;
        }
    Parts(b).flow.state = BoardState::Playing;
}

// Trail boards: an empty board (the widest search), a generated level, and a winding corridor.
const char* const kEmpty[9] = {"a........", ".........", ".........", ".........", ".........",
                               ".........", ".........", ".........", "........a"};
// Walls of '#' force a long winding trail between the two 'a' pieces in opposite corners.
const char* const kMaze[9] = {"a...#....", "###.#.##.", "....#..#.", ".####.##.", "......#..",
                              "#####.#.#", "......#..", ".######.#", "........a"};

// Seeding before the Board is built makes the generated level the same for the same seed. `level`
// is 1-based and stored 0-based, so level 1 becomes session.level 0. Settling every piece and
// forcing Playing lets the benchmark start at once, without waiting for pieces to fall.
std::unique_ptr<Board> PlayingLevel(BenchHost& host, int type, int level, uint32_t seed) {
    ProcessRandom::Seed(seed);
    host.session.gameType = type;
    host.session.level = level - 1;
    auto b = std::make_unique<Board>(&host, host.session, false);
    for (auto& column : Parts(*b).grid)
        for (auto& p : column) {
            p->offsetY = 0;
            p->fallSpeed = 1;
            p->dropping = false;
        }
    Parts(*b).flow.state = BoardState::Playing;
    return b;
}

void BM_HasClearPath(benchmark::State& state) {
    BenchHost host;
    auto b = PlayingLevel(host, GameType::Action, 1, 5);
    Lay(*b, kEmpty);
    for (auto _ : state) benchmark::DoNotOptimize(b->HasClearPath(b->At(0, 0), b->At(8, 8)));
}
BENCHMARK(BM_HasClearPath);

// `which` selects the board: 0 the empty layout, 1 the generated level itself, 2 the maze. The
// default ends (0,0) and (8,8) are the two 'a' pieces of both laid boards.
void BM_FindTurnPath(benchmark::State& state, int which) {
    BenchHost host;
    auto b = PlayingLevel(host, GameType::Action, 10, 7);
    int fc = 0, fr = 0, tc = 8, tr = 8;
    if (which == 0) Lay(*b, kEmpty);
    if (which == 2) Lay(*b, kMaze);
    if (which == 1) {
        // The pair of the generated level with the longest trail.
        size_t longest = 0;
        // Tries each ordered pair of cells (9^4 = 6561) and keeps the first pair with the longest
        // trail, since only a strictly longer trail replaces it.
        for (int c1 = 0; c1 < 9; ++c1)
            for (int r1 = 0; r1 < 9; ++r1)
                for (int c2 = 0; c2 < 9; ++c2)
                    for (int r2 = 0; r2 < 9; ++r2) {
                        Piece* p = b->At(c1, r1);
                        Piece* q = b->At(c2, r2);
                        if (p == q || !p->IsAnimal() || p->kind != q->kind) continue;
                        if (b->BuildTrail(c1, r1, c2, r2) && b->Trail().size() > longest) {
                            longest = b->Trail().size();
                            fc = c1, fr = r1, tc = c2, tr = r2;
                        }
                    }
    }
    TrailFinder finder;
    for (auto _ : state) benchmark::DoNotOptimize(finder.FindTurnPath(GridView(Parts(*b).grid), true, fc, fr, tc, tr));
}
BENCHMARK_CAPTURE(BM_FindTurnPath, empty, 0);
BENCHMARK_CAPTURE(BM_FindTurnPath, level, 1);
BENCHMARK_CAPTURE(BM_FindTurnPath, maze, 2);

void BM_AnyMoveLeft(benchmark::State& state) {
    BenchHost host;
    auto b = PlayingLevel(host, GameType::Strategy, 10, 9);
    for (auto _ : state) benchmark::DoNotOptimize(b->AnyMoveLeft());
}
BENCHMARK(BM_AnyMoveLeft);

// Generates one level per iteration, each from another seed. worst_us is the slowest of 300
// seeds, each timed three times keeping its fastest run, so that a busy machine does not count.
void BM_StartLevel(benchmark::State& state) {
    // The three benchmark arguments: game type, difficulty and the 1-based level number.
    const int type = int(state.range(0)), difficulty = int(state.range(1)), level = int(state.range(2));
    BenchHost host;
    host.session.gameType = type;
    host.session.difficulty = difficulty;
    // One Board serves every generation. Reseeding in `generate` makes the three runs of one seed
    // build the same level.
    auto b = std::make_unique<Board>(&host, host.session, false);
    auto generate = [&](uint32_t seed) {
        ProcessRandom::Seed(seed);
        host.session.gameType = type;
        host.session.level = level - 1;
        b->StartLevel();
    };
    double worst = 0;
    uint32_t worstSeed = 0;
    // These 900 generations run before the timed loop, so they do not count in the benchmark's
    // time. `fastest` starts at 1e9 µs, so any real run replaces it.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        double fastest = 1e9;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            generate(seed);
            fastest = std::min(fastest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        if (fastest > worst) {
            worst = fastest;
            worstSeed = seed;
        }
    }
    // The timed loop also counts up from seed 1, so each iteration generates a different level.
    uint32_t seed = 1;
    for (auto _ : state) generate(seed++);
    state.counters["worst_us"] = worst;
    state.counters["worst_seed"] = worstSeed;
}
// Each Args row is {type, difficulty, level}, in the order given by ArgNames.
BENCHMARK(BM_StartLevel)
    ->ArgNames({"type", "difficulty", "level"})
    ->Args({GameType::Action, 0, 1})
    ->Args({GameType::Action, 8, 10})
    ->Args({GameType::Action, 8, 39})
    ->Args({GameType::Strategy, 0, 1})
    ->Args({GameType::Strategy, 8, 10})
    ->Args({GameType::Strategy, 8, 40})
    ->Args({GameType::Puzzle, 8, 1})
    ->Args({GameType::Stampede, 0, 4});

// Each update sees the clock 10 ms later. Putting the state back to Playing keeps a finished level
// from changing what is measured.
void BM_Update(benchmark::State& state) {
    BenchHost host;
    auto b = PlayingLevel(host, GameType::Strategy, 5, 3);
    for (auto _ : state) {
        host.ms += 10;
        b->Update();
        if (Parts(*b).flow.state != BoardState::Playing) Parts(*b).flow.state = BoardState::Playing;
    }
}
BENCHMARK(BM_Update);

// Whole Action games played by a script through mouse events, level after level; the rate is
// updates per second.
void BM_Simulate(benchmark::State& state) {
    BenchHost host;
    uint32_t seed = 1;
    std::unique_ptr<Board> b;
    size_t next = 0;
    // Assigning a fresh BenchHost also resets its session, its flags and its clock before the new
    // Board is built on them.
    auto newGame = [&] {
        ProcessRandom::Seed(seed++);
        host = BenchHost();
        b = std::make_unique<Board>(&host, host.session, false);
        Parts(*b).flow.paused = false;
        next = 0;
    };
    newGame();
    for (auto _ : state) {
        host.ms += 10;
        b->Update();
        if (host.over) {
            newGame();
        } else if (host.summary && Parts(*b).water.y < -29) {
            host.summary = false;
            if (host.session.bonusRound) {
                host.session.bonusRound = false;
                host.session.gameType = host.session.savedGameType;
            }
            b->StartLevel();
            Parts(*b).flow.paused = false; // the Stampede help would wait for a click
            next = 0;
        } else if (Parts(*b).flow.state == BoardState::Playing && b->updateCount % 20 == 0) {
            if (host.session.gameType == GameType::Stampede) {
                int c = Random(9), r = Random(9);
                b->MouseMove(CellX(c) + 25, CellY(r) + 25);
                b->MouseDown(CellX(c) + 25, CellY(r) + 25, 1);
            } else if (next < b->SolveOrder().size()) {
                auto [p, q] = b->SolveOrder()[next++];
                b->MouseMove(CellX(p.first) + 25, CellY(p.second) + 25);
                b->MouseDown(CellX(p.first) + 25, CellY(p.second) + 25, 1);
                b->MouseMove(CellX(q.first) + 25, CellY(q.second) + 25);
                b->MouseDown(CellX(q.first) + 25, CellY(q.second) + 25, 1);
            }
        }
    }
    // One item per update, so the reported rate is updates per second.
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["level"] = host.session.level;
    // seed went up by one at each newGame, so seed - 1 is the number of games started.
    state.counters["games"] = double(seed - 1);
}
BENCHMARK(BM_Simulate);

} // namespace
} // namespace Kalder
