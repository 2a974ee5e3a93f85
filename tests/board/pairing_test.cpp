// Pairs, points, combos, the water they move, the walk and the flights, and abandoning.
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

using Names = std::vector<std::string>;

// Fixture that builds a fresh board for each test on a ScratchHost; the tests read the session,
// the recorded samples and the flags back from that host after each step.
class PairingTest : public testing::Test {
protected:
    // Seeding before MakeBoard gives the same random starting board on every run, and dropping the
    // samples played during setup means each test's sample lists start empty.
    void Start(int type, int difficulty, int level) {
        ProcessRandom::Seed(21);
        board = MakeBoard(host, type, difficulty, level);
        host.samples.clear();
    }
    // Pairing takes two clicks, as a player would: the first selects a piece and the second names
    // its partner.
    void Pair(int c1, int r1, int c2, int r2) {
        Click(*board, c1, r1);
        Click(*board, c2, r2);
    }
    ScratchHost host;
    std::unique_ptr<Board> board;
};

TEST_F(PairingTest, ThreePigPairsInARowMakeOneGrowingCombo) {
    Start(GameType::Action, 0, 3);
    // Each string is one row and each letter's position is its column, so the three pig pairs sit
    // at columns 0 and 1 of rows 0, 2 and 4.
    SetGrid(*board, {"aa.......", ".........", "aa.......", ".........", "aa.......",
                     ".........", ".........", ".........", "........b"});
    board->waterY = 300;
    host.session.score = 0;
    // The first pair of the run scores 30 at multiplier 1 and leaves the water where it was.
    Pair(0, 0, 1, 0);
    EXPECT_EQ(host.TakeSamples(), (Names{"select", "select", "pop", "combo1"}));
    EXPECT_EQ(host.session.score, 30);
    EXPECT_EQ(board->waterY, 300);
    EXPECT_EQ(board->comboCount, 1);
    Pair(0, 2, 1, 2);
    // For the second pair the combo sample plays before the pop rather than after it.
    EXPECT_EQ(host.TakeSamples(), (Names{"select", "select", "combo2", "pop"}));
    EXPECT_EQ(host.session.score, 30 + 2 * 30);
    EXPECT_EQ(board->waterY, 302);
    EXPECT_EQ(board->tipIndex, 3); // the first combo of the game shows its tip
    Pair(0, 4, 1, 4);
    // The third pair earns 3 * 30 = 90, for 180 in all, and lifts the water 4 more, from 302 to
    // 306.
    EXPECT_EQ(host.session.score, 30 + 60 + 3 * 30);
    EXPECT_EQ(board->waterY, 306);
    EXPECT_EQ(board->combosThisLevel, 1);
    EXPECT_EQ(host.session.combos, 1);
    EXPECT_EQ(board->bestCombo, 3);
    EXPECT_EQ(host.session.bestCombo, 3);
    // Three pairs rescue six animals.
    EXPECT_EQ(host.session.animalsSaved, 6);
    // The last float text shows this pair's own 90 with its multiplier 3, not the run total of
    // 180.
    ASSERT_FALSE(board->floatTexts.empty());
    EXPECT_EQ(board->floatTexts.back().text, "90");
    EXPECT_EQ(board->floatTexts.back().multiplier, 3);
    EXPECT_EQ(board->floatTexts.back().color, Color(225, 111, 110)); // the pig's colour, 20 darker
}

TEST_F(PairingTest, ComboWaterDependsOnTypeAndLevelAndStopsAt460) {
    struct Case {
        int type, level, startWater, runLength, expectedWater;
    };
    // Each case sets the water only before the run's last pair, so expectedWater minus startWater
    // is that pair's rise alone: 5 for Strategy and 10 for Action at level 10, and 1 for Strategy
    // at level 1, while the rise from 455 stops at 460.
    const Case cases[] = {
        {GameType::Strategy, 10, 300, 2, 305}, // (2 * 5) / 2
        {GameType::Action, 10, 300, 2, 310},
        {GameType::Action, 10, 455, 3, 460},   // capped
        {GameType::Strategy, 1, 300, 2, 301},  // step 2 * max(1, 0), halved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        Start(c.type, 0, c.level);
        SetGrid(*board, {"aa.aa.aa.", ".........", ".........", ".........", ".........",
                         ".........", ".........", ".........", "........b"});
        // Without gravity the cleared cells are not refilled from above, so pair i stays at
        // columns 3i and 3i + 1 of row 0.
        board->gravity = false;
        for (int i = 0; i < c.runLength; ++i) {
            if (i == c.runLength - 1) board->waterY = c.startWater;
            Pair(3 * i, 0, 3 * i + 1, 0);
        }
        EXPECT_EQ(board->waterY, c.expectedWater);
    }
}

TEST_F(PairingTest, PenaltiesShowTheirOwnValueAndNeverTakeTheScoreBelowZero) {
    Start(GameType::Action, 0, 1);
    host.session.score = 30;
    // A penalty of 20 at multiplier 3 costs only 20, taking 30 to 10; its text shows -20 with
    // multiplier 0 at CellX(2) and CellY(3) + 25, in a colour 20 darker.
    board->AddPoints(-20, 3, Color(183, 0, 0), 2, 3);
    EXPECT_EQ(host.session.score, 10);
    EXPECT_EQ(board->floatTexts.back().text, "-20");
    EXPECT_EQ(board->floatTexts.back().multiplier, 0);
    EXPECT_EQ(board->floatTexts.back().x, CellX(2));
    EXPECT_EQ(board->floatTexts.back().y, CellY(3) + 25);
    EXPECT_EQ(board->floatTexts.back().color, Color(163, 0, 0));
    // The second penalty would leave -10, so the score is held at 0.
    board->AddPoints(-20, 1, Color(183, 0, 0), 2, 3);
    EXPECT_EQ(host.session.score, 0);
    // In Puzzle a positive amount is shown with a plus sign, unlike the bare "90" shown in Action.
    host.session.gameType = GameType::Puzzle;
    board->AddPoints(10, 1, Color(255, 255, 255), 0, 0);
    EXPECT_EQ(board->floatTexts.back().text, "+10");
}

TEST_F(PairingTest, APairWithoutATrailIsRescuedOnTheNextTick) {
    Start(GameType::Action, 0, 1);
    // The walls leave row 1 as the only way between the two a's, and the b at column 3 stands on
    // it.
    SetGrid(*board, {"#########", "#a.b.a..#", "#########", ".........", ".........",
                     ".........", ".........", ".........", "........b"});
    board->At(3, 1)->walking = true; // blocks the trail, not the path
    board->At(3, 1)->partner = board->At(3, 1);
    Pair(1, 1, 5, 1);
    Piece* a = board->At(1, 1);
    Piece* b = board->At(5, 1);
    ASSERT_TRUE(a->walking);
    // The pair is accepted because a walking piece does not break the clear-path rule, but no
    // trail can be built past it, so the path stays empty.
    EXPECT_TRUE(a->path.empty());
    board->At(3, 1)->walking = false; // the blocker has served its purpose
    host.samples.clear();
    // With the blocker gone, a single tick rescues both pieces at once, with four sparkles and one
    // win sample, and neither walks.
    RunTicks(*board, host, 1);
    EXPECT_TRUE(a->rescued);
    EXPECT_TRUE(b->rescued);
    EXPECT_FALSE(a->walking);
    EXPECT_EQ(board->sparkles.size(), 4u);
    EXPECT_EQ(host.Count(Sample::Win(0)), 1);
}

TEST_F(PairingTest, APairWalksHalfTheTrailEachAndMeets) {
    Start(GameType::Action, 0, 1);
    SetGrid(*board, {"a...a....", ".........", ".........", ".........", ".........",
                     ".........", ".........", ".........", "........b"});
    Pair(0, 0, 4, 0);
    Piece* first = board->At(0, 0);
    Piece* second = board->At(4, 0);
    // The trail covers columns 0 to 4 of row 0 with both ends included, and the second piece's
    // path starts at its own column 4.
    ASSERT_EQ(first->path.size(), 5u);
    EXPECT_EQ(second->path.front().col, 4);
    EXPECT_TRUE(first->leader);
    EXPECT_FALSE(second->leader);
    int ticks = 0;
    // The bound of 100 ticks keeps a walk that never finishes from hanging the test.
    while (!first->rescued && ticks < 100) {
        RunTicks(*board, host, 1);
        ++ticks;
    }
    EXPECT_TRUE(second->rescued);
    EXPECT_EQ(first->col, 2); // they met in the middle
    EXPECT_EQ(second->col, 2);
    // Each counts its own cell, then needs 9 ticks a cell.
    EXPECT_GE(ticks, 18);
    EXPECT_LE(ticks, 21);
    // The flight ends at the ark, and the cells are left empty (no gravity in Action).
    RunTicks(*board, host, 210);
    EXPECT_EQ(first->kind, Kind::Empty);
    EXPECT_FALSE(first->rescued);
    EXPECT_EQ(board->At(0, 0), first); // walking pieces never leave their slot
}

TEST_F(PairingTest, AFlightThatLastsTooLongEndsWhereItIs) {
    Start(GameType::Action, 0, 1);
    // A single row is enough, since only the flying piece matters.
    SetGrid(*board, {"a........"});
    Piece* p = board->At(0, 0);
    p->rescued = true;
    p->x = 600;
    p->y = 400;
    // At 200 fly ticks the next tick ends the flight wherever the piece is, so x stays at 600.
    p->flyTicks = 200;
    RunTicks(*board, host, 1);
    EXPECT_EQ(p->kind, Kind::Empty);
    EXPECT_FLOAT_EQ(p->x, 600);
}

TEST_F(PairingTest, AbandonedAnimalsCostMoreEachTimeAndRaiseStrategyWater) {
    Start(GameType::Strategy, 0, 1);
    // Walls shut in a, b and c on both the top and the bottom rows, so no pair can be made and
    // each kind's two animals are abandoned together.
    SetGrid(*board, {"a#b#c#...", "#########", ".........", ".........", ".........",
                     ".........", ".........", "#########", "a#b#c#..."});
    board->waterY = 400;
    host.session.score = 1000;
    board->DeclareNoMoves();
    EXPECT_EQ(board->state, BoardState::Abandoning);
    Names texts;
    std::vector<int> water;
    // Each AbandonNextPair gives up one pair, adds one float text per animal and lowers waterY by
    // 20.
    for (int i = 0; i < 3; ++i) {
        board->AbandonNextPair();
        water.push_back(board->waterY);
    }
    for (const FloatText& f : board->floatTexts) texts.push_back(f.text);
    // The penalty doubles with each animal from 5 and stays at 60 once it gets there: 5 + 10 + 20
    // + 40 + 60 + 60 = 195.
    EXPECT_EQ(texts, (Names{"-5", "-10", "-20", "-40", "-60", "-60"}));
    EXPECT_EQ(host.session.score, 1000 - 195);
    EXPECT_EQ(water, (std::vector<int>{380, 360, 340}));
    EXPECT_TRUE(board->At(0, 0)->abandoned);
    EXPECT_EQ(board->At(0, 0)->partner, board->At(0, 8));
    // One abandon sample plays per pair and one warning per animal.
    EXPECT_EQ(host.Count(Sample::Abandon), 3);
    EXPECT_EQ(host.Count(Sample::Warning), 6);
}

TEST_F(PairingTest, AbandoningNeverPushesTheWaterPastTheArk) {
    Start(GameType::Strategy, 0, 1);
    SetGrid(*board, {"a#.......", "##.......", ".........", ".........", ".........",
                     ".........", ".........", ".......##", ".......#a"});
    // Taking away the 20 that an abandoned pair costs would carry 210 past the ark line, so waterY
    // stops at arkLineY instead.
    board->waterY = 210;
    board->DeclareNoMoves();
    board->AbandonNextPair();
    EXPECT_EQ(board->waterY, board->arkLineY);
    EXPECT_EQ(board->state, BoardState::Boarding); // the water reached the ark: the level ends
}

} // namespace
} // namespace Kalder::test
