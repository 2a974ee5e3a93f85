// Stampede: groups, points, rising rows, closing columns and the end of the round.
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

class StampedeTest : public testing::Test {
protected:
    void Start(const std::vector<std::string>& picture) {
        ProcessRandom::Seed(6);
        host.session.level = 3;
        board = std::make_unique<Board>(&host, host.session, false); // level 4 of an Action game
        board->paused = false;
        ASSERT_EQ(host.session.gameType, GameType::Stampede);
        SetGrid(*board, picture);
        host.samples.clear();
        host.session.score = 0;
    }
    ScratchHost host;
    std::unique_ptr<Board> board;
};

TEST_F(StampedeTest, OnlyThreeOrMoreTouchingAnimalsMakeAGroup) {
    Start({".........", ".........", ".........", ".........", ".........",
           ".........", "aa.b.....", "bcab.....", "ccabb...."});
    board->SelectGroup(0, 6);
    EXPECT_TRUE(board->selection.empty()); // two is not a group
    board->MouseDown(PX(0), PY(6), 1);
    EXPECT_EQ(host.session.score, 0);
    board->SelectGroup(3, 7);
    EXPECT_EQ(board->selection.size(), 4u);
    board->MouseMove(PX(1), PY(8)); // the highlight follows the pointer
    EXPECT_EQ(board->selection.size(), 3u);
    board->MouseMove(PX(1), PY(6));
    EXPECT_TRUE(board->selection.empty());
    board->MouseDrag(PX(3), PY(7)); // dragging does nothing in a Stampede
    EXPECT_TRUE(board->selection.empty());
}

TEST_F(StampedeTest, AGroupOfFiveAtLevelFourOnEasyScores100) {
    Start({".........", ".........", ".........", ".........", ".........",
           ".........", "aaa......", "aab......", "bbc......"});
    board->MouseMove(PX(0), PY(6));
    ASSERT_EQ(board->selection.size(), 5u);
    board->MouseDown(PX(0), PY(6), -1); // the right button presses like the left
    EXPECT_EQ(host.session.score, 100);
    EXPECT_EQ(board->floatTexts.back().text, "+100");
    EXPECT_EQ(host.session.animalsSaved, 5);
    EXPECT_EQ(host.session.bonusAnimals, 5);
    EXPECT_TRUE(board->At(2, 6)->rescued);
    EXPECT_EQ(host.TakeSamples(), (std::vector<std::string>{"pop", "winpig"}));
}

TEST_F(StampedeTest, TheRowsRiseFasterUpToAPeriodOfThreeTicks) {
    struct Case {
        int rows, period;
    };
    for (Case c : {Case{1, 10}, Case{4, 9}, Case{27, 4}, Case{28, 3}, Case{60, 3}}) {
        SCOPED_TRACE(c.rows);
        Start({"", "", "", "", "", "", "", "", "ababababa"});
        board->stampedeRows = c.rows;
        board->updateCount = 0;
        RunTicks(*board, host, c.period - 1);
        EXPECT_EQ(board->nextRow[0]->offsetY, 50);
        RunTicks(*board, host, 1);
        EXPECT_EQ(board->nextRow[0]->offsetY, 48);
    }
}

TEST_F(StampedeTest, ARowArrivesAfter25RisesAndPushesEverythingUp) {
    Start({"", "", "", "", "", "", "", "", "abcabcabc"});
    board->updateCount = 0;
    for (auto& p : board->nextRow) p->kind = 2;
    RunTicks(*board, host, 250);
    EXPECT_EQ(board->stampedeRows, 2);
    EXPECT_EQ(board->At(0, 7)->kind, 0);
    EXPECT_EQ(board->At(0, 8)->kind, 2);
    EXPECT_EQ(board->At(0, 8)->offsetY, 50);
    EXPECT_EQ(board->nextRow[0]->offsetY, 50);
    EXPECT_LT(board->nextRow[0]->kind, 3);
}

TEST_F(StampedeTest, EmptiedColumnsCloseTowardsTheMiddle) {
    Start({"", "", "", "", "", "", "", "", "abc.bcab."});
    RunTicks(*board, host, 1);
    // Column 3 empty: columns 0..2 move right; column 8 is empty already, and 4..7 stay.
    EXPECT_EQ(Picture(*board)[8], ".abcbcab.");
    EXPECT_EQ(board->At(1, 8)->offsetX, -50); // drawn where it was; it slides from the next tick on
    Start({"", "", "", "", "", "", "", "", "abca.bcab"});
    RunTicks(*board, host, 1);
    EXPECT_EQ(Picture(*board)[8], "abcabcab.");
    EXPECT_EQ(board->At(4, 8)->offsetX, 50);
    Start({"", "", "", "", "", "", "", "", ".bcabcabc"});
    RunTicks(*board, host, 1);
    EXPECT_EQ(Picture(*board)[8], ".bcabcabc"); // emptying column 0 changes nothing
}

TEST_F(StampedeTest, TheRoundEndsWhenARowPushesIntoAFullTopRow) {
    Start({"ababababa", "babababab", "ababababa", "babababab", "ababababa",
           "babababab", "ababababa", "babababab", "ababababa"});
    board->nextRow[0]->offsetY = 2;
    board->updateCount = 9;
    RunTicks(*board, host, 1); // the pushing row finds animals at the top
    EXPECT_EQ(board->state, BoardState::Boarding);
    EXPECT_TRUE(board->orrinAboard);
    EXPECT_EQ(host.Count(Sample::LevelUp), 1);
    int ticks = 0;
    while (!host.summaryShown && ticks < 5000) {
        RunTicks(*board, host, 1);
        ++ticks;
    }
    EXPECT_EQ(host.summaries, 1);
    EXPECT_EQ(host.gameOvers, 0);
}

TEST_F(StampedeTest, TheHeroClimbsAsSoonAsAnimalsReachTheTopRow) {
    Start({"", "ababababa", "babababab", "ababababa", "babababab", "ababababa",
           "babababab", "ababababa", "babababab"});
    board->nextRow[0]->offsetY = 2;
    board->updateCount = 9;
    RunTicks(*board, host, 1);
    EXPECT_EQ(board->state, BoardState::Playing);
    EXPECT_TRUE(board->orrinAboard);
    EXPECT_EQ(board->At(0, 0)->kind, 0);
}

} // namespace
} // namespace Kalder::test
