// Puzzle: swaps with and without lines, lines of four, cascades and the two refills.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

// A full board without any line: kind (col + 3 * row) mod 7, as letters.
std::vector<std::string> Lineless() {
    std::vector<std::string> rows(9, std::string(9, 'a'));
    // Moving one column adds 1 to the kind and moving one row adds 3, both modulo 7, so cells next
    // to each other never share a kind: row 0 runs a, b, c and column 0 runs a, d, g, c, f.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) rows[size_t(r)][size_t(c)] = char('a' + (c + 3 * r) % 7);
    return rows;
}

class PuzzleTest : public testing::Test {
protected:
    // Start overwrites the random board with the picture, unpauses it, zeroes the score and bonus
    // animals, and sets the water to 300, so each test reads changes from known values.
    void Start(std::vector<std::string> picture, int difficulty = 0) {
        ProcessRandom::Seed(12);
        board = MakeBoard(host, GameType::Puzzle, difficulty);
        board->paused = false;
        SetGrid(*board, picture);
        host.samples.clear();
        host.session.score = 0;
        host.session.bonusAnimals = 0;
        board->waterY = 300;
    }
    void Swap(int c1, int r1, int c2, int r2) {
        Click(*board, c1, r1);
        Click(*board, c2, r2);
    }
    // Runs until the board is back in Playing (at most 400 ticks); returns the ticks taken.
    int Settle() {
        int ticks = 0;
        do {
            RunTicks(*board, host, 1);
            ++ticks;
        } while (board->state != BoardState::Playing && ticks < 400);
        return ticks;
    }
    // Counts the pieces flagged rescued over the whole board.
    int Rescued() const {
        int n = 0;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) n += board->At(c, r)->rescued;
        return n;
    }
    ScratchHost host;
    std::unique_ptr<Board> board;
};

TEST_F(PuzzleTest, ASwapWithoutALineGoesThereAndBackForNothing) {
    auto picture = Lineless();
    Start(picture);
    Swap(4, 4, 5, 4);
    EXPECT_EQ(board->state, BoardState::Swapping);
    EXPECT_EQ(board->At(4, 4)->offsetX, 50); // drawn where its animal came from
    const int ticks = Settle();
    EXPECT_EQ(ticks, 52); // 25 ticks there, the check, 25 back, the check
    EXPECT_EQ(Picture(*board), picture);
    EXPECT_EQ(host.session.score, 0);
    EXPECT_EQ(board->waterY, 300);
}

TEST_F(PuzzleTest, ASwapThatMakesALineSavesItsAnimals) {
    auto picture = Lineless();
    // Row 0 starts h h i h, so swapping the i at column 2 with the h at column 3 puts three h's at
    // columns 0 to 2.
    picture[0].replace(0, 4, "hhih");
    Start(picture);
    Swap(2, 0, 3, 0);
    // 26 ticks covers the swap and its check, as traced in the first test, so the line has just
    // been found.
    RunTicks(*board, host, 26);
    EXPECT_EQ(Rescued(), 3);
    // Each animal gives 10 points and one pixel of water, and Win(7) matches the h's kind, 7.
    EXPECT_EQ(host.session.score, 30);
    EXPECT_EQ(board->waterY, 303);
    EXPECT_EQ(host.session.bonusAnimals, 3);
    EXPECT_EQ(host.Count(Sample::Win(7)), 1);
    EXPECT_EQ(host.Count(Sample::Pop), 1);
    EXPECT_EQ(board->floatTexts.back().text, "+10");
}

TEST_F(PuzzleTest, ALineOfFourSavesFourAndPlaysOneSample) {
    auto picture = Lineless();
    picture[0].replace(0, 4, "hhih");
    // With an h also placed under the i, a vertical swap at column 2 fills row 0 with four h's.
    picture[1][2] = 'h';
    Start(picture, 8);
    Swap(2, 0, 2, 1);
    RunTicks(*board, host, 26);
    EXPECT_EQ(Rescued(), 4);
    EXPECT_EQ(host.session.score, 4 * 90); // 90 an animal on Hard
    EXPECT_EQ(host.Count(Sample::Win(7)), 1);
}

TEST_F(PuzzleTest, CascadesScoreAgainAndPopOncePerStep) {
    auto picture = Lineless();
    // Swapping (0, 7) and (1, 7) puts three h's in column 0, rows 6 to 8; once they are cleared,
    // the j at row 5 can drop to row 8 beside the j's at columns 1 and 2, which makes a second
    // line.
    picture[6][0] = 'h';
    picture[7][0] = 'i';
    picture[8][0] = 'h';
    picture[7][1] = 'h';
    picture[5][0] = 'j';
    picture[8][1] = 'j';
    picture[8][2] = 'j';
    Start(picture);
    Swap(0, 7, 1, 7);
    Settle();
    // At least six animals at 10 each; the refill may set off further lines.
    EXPECT_GE(host.session.score, 60);
    EXPECT_GE(board->waterY, 306);
    EXPECT_GE(host.Count(Sample::Pop), 2);
    EXPECT_EQ(host.Count(Sample::Win(7)), 1);
    EXPECT_EQ(host.Count(Sample::Win(9)), 1);
    EXPECT_EQ(host.session.score % 10, 0);
    EXPECT_EQ(board->waterY - 300, host.session.score / 10); // one pixel for each saved animal
}

TEST_F(PuzzleTest, PressesWaitWhileASwapAnimates) {
    Start(Lineless());
    Swap(4, 4, 5, 4);
    // A press made while the swap animates selects nothing.
    Click(*board, 0, 0);
    EXPECT_EQ(board->selected, nullptr);
    Click(*board, 4, 6); // not a neighbour of a fresh selection: silently dropped
    Settle();
    // After settling, (0, 0) is selected, and (4, 6) is not one of its neighbours.
    Click(*board, 0, 0);
    host.samples.clear();
    Click(*board, 4, 6);
    EXPECT_EQ(board->selected, nullptr);
    // The refused second press plays no sample either.
    EXPECT_TRUE(host.samples.empty());
}

TEST_F(PuzzleTest, TheTwoRefillsDrawFromDifferentKindCounts) {
    Start(Lineless(), 8); // Hard: the starting board and MatchRows draw from 9 kinds
    int maxPlay = -1, maxMatch = -1;
    for (int i = 0; i < 300; ++i) {
        // Each round empties one top cell and forces Settling so the next tick refills it, then
        // empties it again so that MatchRows refills it.
        board->At(i % 9, 0)->kind = Kind::Empty;
        board->state = BoardState::Settling;
        RunTicks(*board, host, 1); // the per-tick refill: max(7, min(level + 3, 13)) kinds
        maxPlay = std::max(maxPlay, board->At(i % 9, 0)->kind);
        board->At(i % 9, 0)->kind = Kind::Empty;
        board->MatchRows(true);
        maxMatch = std::max(maxMatch, board->At(i % 9, 0)->kind);
    }
    EXPECT_EQ(maxPlay, 6);
    EXPECT_EQ(maxMatch, 8);
}

TEST_F(PuzzleTest, NoSwapLeftEndsTheGame) {
    std::vector<std::string> picture(9, std::string(9, 'a'));
    // The same pattern taken modulo 9 leaves no swap that could make a line.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) picture[size_t(r)][size_t(c)] = char('a' + (c + 3 * r) % 9);
    Start(picture);
    ASSERT_FALSE(board->AnyMoveLeft());
    int ticks = 0;
    // 20000 ticks bounds the wait for game over.
    while (!host.gameOverShown && ticks < 20000) {
        RunTicks(*board, host, 1);
        ++ticks;
    }
    EXPECT_TRUE(board->noMovesShown);
    EXPECT_EQ(host.gameOvers, 1);
    EXPECT_EQ(host.summaries, 0);
}

} // namespace
} // namespace Kalder::test
