// Mouse input for Action and Strategy: clicks, drag links, re-targeting and cancelling.
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

using Names = std::vector<std::string>;

class InputTest : public testing::Test {
protected:
    // The Action board has pigs in the two top corners, a lion at (4, 2), 'c' in the bottom-right
    // corner, and a pig at (0, 6) hemmed by blocks at (0, 5), (1, 5) and (1, 6).
    void SetUp() override {
        ProcessRandom::Seed(31);
        board = MakeBoard(host, GameType::Action);
        SetGrid(*board, {
                            "a.......a",
                            ".........",
                            "....b....",
                            ".........",
                            ".........",
                            "##.......",
                            "a#.......",
                            ".........",
                            "........c",
                        });
        host.samples.clear();
    }
    // Moves, then presses without releasing; clicks -1 is the right button.
    void Press(int col, int row, int clicks = 1) {
        board->MouseMove(PX(col), PY(row));
        board->MouseDown(PX(col), PY(row), clicks);
    }
    ScratchHost host;
    std::unique_ptr<Board> board;
};

TEST_F(InputTest, ClicksSelectDeselectAndMoveTheSelection) {
    Press(0, 0);
    EXPECT_EQ(board->selected, board->At(0, 0));
    Press(0, 0);
    EXPECT_EQ(board->selected, nullptr);
    Press(0, 0);
    Press(4, 2); // another kind: the selection moves
    EXPECT_EQ(board->selected, board->At(4, 2));
    Press(4, 2, -1); // right button
    EXPECT_EQ(board->selected, nullptr);
    // Moving the selection to another kind plays a second select, not a deselect.
    EXPECT_EQ(host.TakeSamples(), (Names{"select", "deselect", "select", "select", "deselect"}));
    Press(0, 0);
    board->MouseDown(10, 10, 1); // off the board
    EXPECT_EQ(board->selected, nullptr);
}

TEST_F(InputTest, ASameKindAnimalWithoutAPathTakesTheSelectionAndOnAFullBoardTheTip) {
    board->At(1, 7)->kind = Kind::Block;
    board->At(0, 7)->kind = Kind::Block; // (0, 6) is now walled in
    Press(0, 0);
    // The walled-in pig is the same kind as the selected one but has no path to it, so it takes
    // the selection and tip 1 is not shown.
    Press(0, 6);
    EXPECT_EQ(board->selected, board->At(0, 6));
    EXPECT_NE(board->tipIndex, 1);
    // Blocks fill every empty cell, so no pair can be reached anywhere; selecting then raises tip
    // 1 with its timer at 50.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            if (board->At(c, r)->kind == Kind::Empty) board->At(c, r)->kind = Kind::Block;
    Press(0, 0);
    EXPECT_EQ(board->selected, board->At(0, 0));
    EXPECT_EQ(board->tipIndex, 1);
    EXPECT_EQ(board->tipTimer, 50);
}

TEST_F(InputTest, HoveringAReachablePartnerShowsTheTrail) {
    Press(0, 0);
    board->MouseUp(PX(0), PY(0));
    board->MouseMove(PX(8), PY(0));
    EXPECT_TRUE(board->At(8, 0)->targeted);
    // The trail runs along row 0 from column 0 to column 8, nine cells with both ends included.
    EXPECT_EQ(board->trail.size(), 9u);
    board->MouseMove(PX(8) + 10, PY(0) + 10); // same cell: the trail stays
    EXPECT_EQ(board->trail.size(), 9u);
    // Leaving the partner's cell clears the trail.
    board->MouseMove(PX(7), PY(0));
    EXPECT_TRUE(board->trail.empty());
    board->MouseMove(PX(8), PY(0));
    board->MouseDown(PX(8), PY(0), 1);
    // Pressing the targeted partner starts the walk along the same nine-cell path.
    EXPECT_TRUE(board->At(0, 0)->walking);
    EXPECT_EQ(board->At(0, 0)->path.size(), 9u);
}

TEST_F(InputTest, DragLinksRetargetCancelAndCarryOutOnRelease) {
    // (0, 6) is emptied and a pig is put at (3, 3), which the drag can reach as a second partner.
    board->At(0, 6)->kind = Kind::Empty;
    board->At(3, 3)->kind = 0;
    Press(0, 0);
    board->MouseDrag(PX(8), PY(0));
    ASSERT_EQ(board->selection.size(), 2u);
    EXPECT_EQ(board->selection.back(), board->At(8, 0));
    EXPECT_TRUE(board->dragging);
    board->MouseDrag(PX(3), PY(3)); // a second reachable pig: re-target
    ASSERT_EQ(board->selection.size(), 2u);
    EXPECT_EQ(board->selection.front(), board->At(0, 0));
    EXPECT_EQ(board->selection.back(), board->At(3, 3));
    // Re-targeting undoes the old link, so the pig at (8, 0) loses its partner.
    EXPECT_EQ(board->At(8, 0)->partner, nullptr);
    EXPECT_EQ(board->At(0, 0)->partner, board->At(3, 3));
    host.samples.clear();
    board->MouseDrag(PX(0), PY(0)); // back where the drag began: cancelled
    EXPECT_TRUE(board->selection.empty());
    EXPECT_EQ(board->selected, board->At(0, 0));
    EXPECT_FALSE(board->dragging);
    // Cancelling keeps the pressed pig selected and plays only a deselect.
    EXPECT_EQ(host.TakeSamples(), (Names{"deselect"}));
    board->MouseDrag(PX(8), PY(0));
    board->MouseUp(10, 10); // released anywhere
    EXPECT_TRUE(board->At(0, 0)->walking);
    EXPECT_TRUE(board->At(8, 0)->walking);
    EXPECT_FALSE(board->At(3, 3)->walking);
    // Only the linked pair walks, and the match adds 10 to the session score.
    EXPECT_EQ(host.session.score, 10);
}

TEST_F(InputTest, NothingButTheRightButtonAndTheIntroPressWorkOutsidePlay) {
    // The Flooding state and a shown summary each stop a left press from selecting.
    board->state = BoardState::Flooding;
    Press(0, 0);
    EXPECT_EQ(board->selected, nullptr);
    board->state = BoardState::Playing;
    host.summaryShown = true;
    Press(0, 0);
    EXPECT_EQ(board->selected, nullptr);
}

TEST(InputIntro, APressSkipsTheLandingPauseOnceEveryAnimalHasLanded) {
    ProcessRandom::Seed(8);
    ScratchHost host;
    auto board = MakeBoard(host, GameType::Action);
    board->MouseDown(PX(0), PY(0), 1); // nothing released yet: no effect
    EXPECT_EQ(board->state, BoardState::Intro);
    bool landed = false;
    // Ticks up to 2000 times, until no piece sits above its slot or is still dropping.
    for (int i = 0; i < 2000 && !landed; ++i) {
        RunTicks(*board, host, 1);
        landed = true;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (board->At(c, r)->offsetY < 0 || board->At(c, r)->dropping) landed = false;
    }
    ASSERT_TRUE(landed);
    ASSERT_EQ(board->state, BoardState::Intro); // still counting down the landing pause
    board->MouseDown(PX(0), PY(0), 1);
    // Once everything has landed, a press ends the intro at once and leaves the pieces at resting
    // fall speed.
    EXPECT_EQ(board->state, BoardState::Playing);
    EXPECT_EQ(board->At(3, 3)->fallSpeed, 1);
}

} // namespace
} // namespace Kalder::test
