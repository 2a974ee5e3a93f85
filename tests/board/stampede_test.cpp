// Stampede: groups, points, rising rows, closing columns and the end of the round.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

// Fixture that builds a Stampede round and then replaces its grid with a picture.
class StampedeTest : public testing::Test {
protected:
    // May run more than once per test. Each call builds a fresh board on the same host and clears
    // the samples and the score, so checks see only what happens after setup.
    void Start(const std::vector<std::string>& picture) {
        ProcessRandom::Seed(6);
        host.session.level = 3;
        // The board is paused by the Stampede help, which is why it is unpaused next.
        board = std::make_unique<Board>(&host, host.session, false); // level 4 of an Action game
        Parts(*board).flow.paused = false;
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
    // Only two a's touch at (0,6) and (1,6), so no group is selected.
    board->SelectGroup(0, 6);
    EXPECT_TRUE(Parts(*board).pointer.selection.empty()); // two is not a group
    board->MouseDown(PX(0), PY(6), 1);
    EXPECT_EQ(host.session.score, 0);
    // The b at (3,7) touches (3,6), (3,8) and (4,8), making four.
    board->SelectGroup(3, 7);
    EXPECT_EQ(Parts(*board).pointer.selection.size(), 4u);
    board->MouseMove(PX(1), PY(8)); // the highlight follows the pointer
    // The pointer over the c at (1,8) selects it with (0,8) and (1,7).
    EXPECT_EQ(Parts(*board).pointer.selection.size(), 3u);
    board->MouseMove(PX(1), PY(6));
    EXPECT_TRUE(Parts(*board).pointer.selection.empty());
    board->MouseDrag(PX(3), PY(7)); // dragging does nothing in a Stampede
    EXPECT_TRUE(Parts(*board).pointer.selection.empty());
}

TEST_F(StampedeTest, AGroupOfFiveAtLevelFourOnEasyScores100) {
    Start({".........", ".........", ".........", ".........", ".........",
           ".........", "aaa......", "aab......", "bbc......"});
    // The five a's fill (0,6) to (2,6) and (0,7) to (1,7).
    board->MouseMove(PX(0), PY(6));
    ASSERT_EQ(Parts(*board).pointer.selection.size(), 5u);
    board->MouseDown(PX(0), PY(6), -1); // the right button presses like the left
    EXPECT_EQ(host.session.score, 100);
    EXPECT_EQ(Parts(*board).effects.floatTexts.back().text, "+100");
    EXPECT_EQ(host.session.animalsSaved, 5);
    // Stampede animals also feed bonusAnimals, which a summary later turns into points.
    EXPECT_EQ(host.session.bonusAnimals, 5);
    EXPECT_TRUE(board->At(2, 6)->rescued);
    // Sounds are checked in the order they were played.
    EXPECT_EQ(host.TakeSamples(), (std::vector<std::string>{"pop", "winpig"}));
}

TEST_F(StampedeTest, TheRowsRiseFasterUpToAPeriodOfThreeTicks) {
    struct Case {
        int rows, period;
    };
    // Row count sets the tick period of each rise: 1 gives 10, 4 gives 9, 27 gives 4, and from 28
    // on it stays at 3. A rise moves the waiting row up 2 pixels, from 50 to 48.
    for (Case c : {Case{1, 10}, Case{4, 9}, Case{27, 4}, Case{28, 3}, Case{60, 3}}) {
        SCOPED_TRACE(c.rows);
        Start({"", "", "", "", "", "", "", "", "ababababa"});
        Parts(*board).stampede.rows = c.rows;
        // Zeroing the update count aligns the first rise with the period.
        board->updateCount = 0;
        RunTicks(*board, host, c.period - 1);
        EXPECT_EQ(Parts(*board).nextRow[0]->offsetY, 50);
        RunTicks(*board, host, 1);
        EXPECT_EQ(Parts(*board).nextRow[0]->offsetY, 48);
    }
}

TEST_F(StampedeTest, ARowArrivesAfter25RisesAndPushesEverythingUp) {
    Start({"", "", "", "", "", "", "", "", "abcabcabc"});
    board->updateCount = 0;
    // Marking the waiting row with kind 2 makes it recognisable after it arrives.
    for (auto& p : Parts(*board).nextRow) p->kind = 2;
    // 250 ticks at the 10-tick period is 25 rises of 2 pixels, that is 50 pixels or one full cell.
    RunTicks(*board, host, 250);
    EXPECT_EQ(Parts(*board).stampede.rows, 2);
    EXPECT_EQ(board->At(0, 7)->kind, 0);
    // The arrived row becomes the bottom row, still drawn 50 pixels low, and the old bottom row
    // moves up to row 7.
    EXPECT_EQ(board->At(0, 8)->kind, 2);
    EXPECT_EQ(board->At(0, 8)->offsetY, 50);
    EXPECT_EQ(Parts(*board).nextRow[0]->offsetY, 50);
    // A fresh waiting row is drawn with kinds below 3.
    EXPECT_LT(Parts(*board).nextRow[0]->kind, 3);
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
    // Column 4 empty: columns 5 to 8 move left, towards the middle, and are drawn 50 pixels to the
    // right of their new cells.
    EXPECT_EQ(board->At(4, 8)->offsetX, 50);
    Start({"", "", "", "", "", "", "", "", ".bcabcabc"});
    RunTicks(*board, host, 1);
    EXPECT_EQ(Picture(*board)[8], ".bcabcabc"); // emptying column 0 changes nothing
}

TEST_F(StampedeTest, TheRoundEndsWhenARowPushesIntoAFullTopRow) {
    Start({"ababababa", "babababab", "ababababa", "babababab", "ababababa",
           "babababab", "ababababa", "babababab", "ababababa"});
    // Offset 2 with update count 9 makes the next tick a rise that completes the push.
    Parts(*board).nextRow[0]->offsetY = 2;
    board->updateCount = 9;
    RunTicks(*board, host, 1); // the pushing row finds animals at the top
    EXPECT_EQ(Parts(*board).flow.state, BoardState::Boarding);
    EXPECT_TRUE(Parts(*board).hero.aboard);
    EXPECT_EQ(host.Count(Sample::LevelUp), 1);
    int ticks = 0;
    // Bounded so that a round that never ends fails instead of hanging.
    while (!host.summaryShown && ticks < 5000) {
        RunTicks(*board, host, 1);
        ++ticks;
    }
    // The end of a Stampede round leads to a summary, not a game over.
    EXPECT_EQ(host.summaries, 1);
    EXPECT_EQ(host.gameOvers, 0);
}

TEST_F(StampedeTest, TheHeroClimbsAsSoonAsAnimalsReachTheTopRow) {
    Start({"", "ababababa", "babababab", "ababababa", "babababab", "ababababa",
           "babababab", "ababababa", "babababab"});
    Parts(*board).nextRow[0]->offsetY = 2;
    board->updateCount = 9;
    RunTicks(*board, host, 1);
    // With the top row free, the push succeeds and play goes on, though the hero has already
    // climbed.
    EXPECT_EQ(Parts(*board).flow.state, BoardState::Playing);
    EXPECT_TRUE(Parts(*board).hero.aboard);
    EXPECT_EQ(board->At(0, 0)->kind, 0);
}

// The waiting row is not in the saved game: a resumed round draws it again as a push would, so the
// first row to arrive after Continue is full of animals.
TEST_F(StampedeTest, AResumedRoundRefillsTheWaitingRow) {
    Start({"", "", "", "", "", "", "", "", "abcabcab."});
    Parts(*board).stampede.kinds = 5;
    // Slot 0 is the Action slot, which a bonus round uses.
    ASSERT_TRUE(board->SaveGame(0));

    ScratchHost resume;
    std::filesystem::remove_all(resume.saveDir);
    // The second host reads the first host's save directory in place of its own.
    resume.saveDir = host.saveDir;
    ProcessRandom::Seed(9);
    // The last argument loads the saved game.
    Board again(&resume, resume.session, true);
    resume.saveDir.clear();
    ASSERT_TRUE(resume.problems.empty()) << resume.problems.front();
    ASSERT_EQ(resume.session.gameType, GameType::Stampede);
    Parts(again).flow.paused = false;
    for (auto& p : Parts(again).nextRow) {
        // Kinds stay below the 5 set before saving.
        EXPECT_TRUE(p->kind >= 0 && p->kind < 5) << "kind " << p->kind;
        EXPECT_EQ(p->offsetY, 50);
    }
    const int rows = Parts(again).stampede.rows;
    // Runs until exactly one more row has arrived, at most 400 ticks.
    for (int t = 0; t < 400 && Parts(again).stampede.rows == rows; ++t) RunTicks(again, resume, 1);
    ASSERT_EQ(Parts(again).stampede.rows, rows + 1);
    EXPECT_EQ(Picture(again)[8].find('.'), std::string::npos) << Picture(again)[8];
}

} // namespace
} // namespace Kalder::test
