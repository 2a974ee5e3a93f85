// The board's cursor: keys reach the same board operations a click does, in every game type.
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "framework/Keys.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

// One move described twice, as mouse clicks and as keys from a start cell, on a given game type
// and picture.
struct Play {
    int type;
    std::vector<std::string> picture;
    int startCol, startRow;
    std::vector<std::pair<int, int>> clicks; // the mouse player's cells
    std::vector<int> keys;                   // the keyboard player's keys, from the start cell
};

// One board played by `drive`, then left to run: its grid, score and sounds.
struct Outcome {
    std::vector<std::string> picture;
    int score = 0;
    std::vector<std::string> samples;
};

// Each run seeds 77 and builds a fresh host and board, so both drives start from identical states
// and any difference comes from the input.
template <class Drive>
Outcome PlayOut(const Play& p, Drive drive) {
    ProcessRandom::Seed(77);
    ScratchHost host;
    auto board = MakeBoard(host, p.type);
    SetGrid(*board, p.picture);
    // Drops sounds made during setup, so only the play's own sounds are compared.
    host.TakeSamples();
    // Places the keyboard player's cursor on the start cell; the click drive runs on the same
    // setup.
    Parts(*board).cursor = {p.startCol, p.startRow};
    drive(*board);
    // The 300 ticks give walks, swaps and falls time to play out before the outcome is read.
    RunTicks(*board, host, 300);
    return {Picture(*board), host.session.score, host.TakeSamples()};
}

TEST(BoardKeys, KeysPlayAsClicksInEveryGameType) {
    // In Action, Space picks the pig at (3, 4), two Rights move the cursor to (5, 4) and Enter
    // pairs them, as the two clicks do. In Stampede, Space at (1, 8) stands for one click there.
    const Play plays[] = {
        {GameType::Action,
         {".........", ".........", ".........", ".........", "...a.a...", ".........", ".........", ".........",
          "........b"},
         3, 4, {{3, 4}, {5, 4}}, {Key::Space, Key::Right, Key::Right, Key::Enter}},
        // Picked, then an arrow: the swap toward that side.
        {GameType::Puzzle,
         {"cdcdcdcdc", "dcdcdcdcd", "cdcdcdcdc", "dcdcdcdcd", "ecaabaefe", "fefefefef", "efefefefe", "fefefefef",
          "efefefefe"},
         4, 4, {{4, 4}, {5, 4}}, {Key::Space, Key::Right}},
        {GameType::Stampede,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........", "b........",
          "aaab....."},
         1, 8, {{1, 8}}, {Key::Space}},
    };
    for (const Play& p : plays) {
        SCOPED_TRACE(p.type);
        const Outcome clicked = PlayOut(p, [&](Board& b) {
            for (auto [col, row] : p.clicks) Click(b, col, row);
        });
        const Outcome keyed = PlayOut(p, [&](Board& b) {
            for (int k : p.keys) {
                b.KeyDown(k);
                // Each key is released before the next one is pressed.
                b.KeyUp(k);
            }
        });
        EXPECT_EQ(keyed.picture, clicked.picture);
        EXPECT_EQ(keyed.score, clicked.score);
        EXPECT_EQ(keyed.samples, clicked.samples);
        EXPECT_NE(clicked.picture, p.picture) << "the play did something";
    }
}

TEST(BoardKeys, TheCursorStaysOnTheGridAndAHeldPieceSwapsOnlyOntoIt) {
    ProcessRandom::Seed(5);
    ScratchHost host;
    auto board = MakeBoard(host, GameType::Puzzle);
    SetGrid(*board, {"cdcdcdcdc", "dcdcdcdcd", "cdcdcdcdc", "dcdcdcdcd", "cdcdcdcdc", "dcdcdcdcd", "cdcdcdcdc",
                     "dcdcdcdcd", "cdcdcdcdc"});
    // Twelve presses are more than the grid is wide or tall, so the cursor stops at column 0 and
    // row 0.
    for (int i = 0; i < 12; ++i) board->KeyDown(Key::Left);
    for (int i = 0; i < 12; ++i) board->KeyDown(Key::Up);
    EXPECT_EQ(Parts(*board).cursor.col, 0);
    EXPECT_EQ(Parts(*board).cursor.row, 0);
    board->KeyDown(Key::Space);
    ASSERT_EQ(Parts(*board).pointer.selected, board->At(0, 0));
    const auto before = Picture(*board);
    board->KeyDown(Key::Up); // off the grid: no swap, the piece stays held
    EXPECT_EQ(Parts(*board).pointer.selected, board->At(0, 0));
    // The held piece starts no swap, so the board stays in Playing.
    EXPECT_EQ(Parts(*board).flow.state, BoardState::Playing);
    EXPECT_EQ(Picture(*board), before);
}

TEST(BoardKeys, PausedByAKeyTheBoardWaitsForAnyKeyOrClick) {
    ProcessRandom::Seed(5);
    ScratchHost host;
    auto board = MakeBoard(host, GameType::Action);
    SetGrid(*board, {"a.......a", ".........", ".........", ".........", ".........", ".........", ".........",
                     ".........", "........."});
    // The water height before the pause, which must not move while paused.
    const int water = Parts(*board).water.y;
    board->PauseByKey();
    RunTicks(*board, host, 3000);
    EXPECT_EQ(Parts(*board).water.y, water) << "time stands still";
    board->KeyDown(Key::Shift);
    EXPECT_TRUE(board->PausedByKey()) << "a modifier alone does not go on";
    board->KeyDown(Key::Enter);
    // A non-modifier key ends the pause.
    EXPECT_FALSE(board->PausedByKey());
    EXPECT_FALSE(Parts(*board).flow.paused);
    EXPECT_EQ(Parts(*board).pointer.selected, nullptr) << "the key that goes on does nothing else";

    board->PauseByKey();
    // A click resumes in the same way and also selects nothing; only the next click picks the pig.
    Click(*board, 0, 0);
    EXPECT_FALSE(Parts(*board).flow.paused);
    EXPECT_EQ(Parts(*board).pointer.selected, nullptr) << "nor does the click";
    Click(*board, 0, 0);
    EXPECT_EQ(Parts(*board).pointer.selected, board->At(0, 0));
}

TEST(BoardKeys, AHintOnRequestIsTheIdleTimersHint) {
    const std::vector<std::string> picture = {"a.......a", ".........", "....b....", ".........", "....b....",
                                              ".........", ".........", ".........", "........."};
    // Counts the cells currently marked as hinted.
    auto hinted = [](const Board& b) {
        int n = 0;
        for (int c = 0; c < kGridSize; ++c)
            for (int r = 0; r < kGridSize; ++r) n += b.At(c, r)->hinted ? 1 : 0;
        return n;
    };
    ProcessRandom::Seed(5);
    ScratchHost host;
    auto board = MakeBoard(host, GameType::Action);
    SetGrid(*board, picture);
    EXPECT_TRUE(board->HintNow());
    // With hints on, one pair is marked, which is two cells.
    EXPECT_EQ(hinted(*board), 2);
    host.showHints = false; // the setting rules both
    // HintNow still succeeds with the setting off but marks nothing.
    EXPECT_TRUE(board->HintNow());
    EXPECT_EQ(hinted(*board), 0);

    // The same host serves a Stampede board, where no hint is given at all.
    auto stampede = MakeBoard(host, GameType::Stampede);
    SetGrid(*stampede, picture);
    EXPECT_FALSE(stampede->HintNow()) << "no hints in a Stampede round";
}

} // namespace
} // namespace Kalder::test
