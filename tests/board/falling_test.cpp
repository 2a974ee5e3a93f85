// Gravity: what falls, what holds, and walking pairs that keep walking while others fall.
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

class FallingTest : public testing::Test {
protected:
    // Seeds the process random generator the same way each time so any random choices repeat, and
    // drops sounds made while setting up.
    void Start(int type, const std::vector<std::string>& picture) {
        ProcessRandom::Seed(44);
        board = MakeBoard(host, type);
        SetGrid(*board, picture);
        host.samples.clear();
    }
    ScratchHost host;
    std::unique_ptr<Board> board;
};

TEST_F(FallingTest, CratesAndAnimalsFallButBlocksHoldWhatIsAboveThem) {
    Start(GameType::Strategy, {
                                  "X.c......",
                                  ".........",
                                  ".#.......",
                                  ".........",
                                  ".........",
                                  ".a.......",
                                  ".#.......",
                                  ".........",
                                  "........d",
                              });
    // Column 1 then holds pigs at rows 4 and 5, with the lower block under them at row 6.
    board->At(1, 5)->kind = 0;
    board->At(1, 4)->kind = 0; // two pigs resting on the lower block
    RunTicks(*board, host, 200);
    auto rows = Picture(*board);
    // The crate and 'c' drop to the bottom row beside 'd'. The block at row 2 stays although the
    // cell below it is empty, and the pigs stay on the block at row 6.
    EXPECT_EQ(rows[8], "X.c.....d");
    EXPECT_EQ(rows[2][1], '#');
    EXPECT_EQ(rows[4][1], 'a');
    EXPECT_EQ(rows[5][1], 'a');
    EXPECT_EQ(rows[6][1], '#');
    EXPECT_EQ(rows[7][1], '.');
    // The landed crate is back at rest, with no offset and its fall speed reset to 1.
    EXPECT_EQ(board->At(0, 8)->offsetY, 0);
    EXPECT_EQ(board->At(0, 8)->fallSpeed, 1);
    EXPECT_GE(host.Count(Sample::FallingClick), 1);
}

TEST_F(FallingTest, NothingFallsInAction) {
    Start(GameType::Action, {"X.c......", "", "", "", "", "", "", "", "........d"});
    RunTicks(*board, host, 100);
    EXPECT_EQ(Picture(*board)[0], "X.c......");
}

TEST_F(FallingTest, AnAnimalFallingIntoAWalkersSlotLeavesThePairWhole) {
    Start(GameType::Strategy, {"", "", "", "", "", "", "", "b........", "a...a...b"});
    Click(*board, 0, 8);
    Click(*board, 4, 8);
    Piece* walker = board->At(0, 8);
    ASSERT_TRUE(walker->walking);
    // Ticks one at a time, up to 40, until the lion above drops into the walker's cell.
    for (int i = 0; i < 40 && board->At(0, 8) == walker; ++i) RunTicks(*board, host, 1);
    ASSERT_NE(board->At(0, 8), walker); // the lion took the walker's slot
    EXPECT_EQ(board->At(0, 8)->kind, 1);
    Piece* copy = board->At(0, 7);
    // The walker lives on one row up, still walking and linked both ways with its partner at (4,
    // 8).
    EXPECT_TRUE(copy->walking);
    EXPECT_EQ(copy->partner, board->At(4, 8));
    EXPECT_EQ(board->At(4, 8)->partner, copy);
    // The pair then finishes: one win sound, both of its cells emptied, and the lion left on the
    // bottom row.
    RunTicks(*board, host, 300);
    EXPECT_EQ(host.Count(Sample::Win(0)), 1);
    EXPECT_EQ(board->At(4, 8)->kind, Kind::Empty);
    EXPECT_EQ(board->At(0, 8)->kind, 1);
    EXPECT_EQ(board->At(0, 7)->kind, Kind::Empty);
}

} // namespace
} // namespace Kalder::test
