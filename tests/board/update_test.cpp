// The per-tick state machine: timers, water, hints, the end of a level and whole played levels.
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

// Two pairs far apart in the corners keep the level from being cleared during the test.
const std::vector<std::string> kTwoPairs = {"a.......a", ".........", ".........", ".........", ".........",
                                            ".........", ".........", ".........", "b.......b"};

TEST(Update, NoTimerAdvancesWhilePausedOrWithoutFocus) {
    ProcessRandom::Seed(4);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Action);
    SetGrid(*b, kTwoPairs);
    host.session.score = 500;
    // Everything that a tick would move is recorded first.
    const int ticks = b->updateCount, water = Parts(*b).water.y;
    Parts(*b).flow.paused = true;
    RunTicks(*b, host, 1000);
    Parts(*b).flow.paused = false;
    host.focus = false;
    RunTicks(*b, host, 1000);
    EXPECT_EQ(b->updateCount, ticks);
    EXPECT_EQ(Parts(*b).water.y, water);
    EXPECT_EQ(host.session.shownScore, 0);
    EXPECT_EQ(Parts(*b).clocks.frame4, 0);
    host.focus = true;
    RunTicks(*b, host, 2);
    EXPECT_EQ(b->updateCount, ticks + 2);
    // Two focused ticks begin counting the shown score up towards 500.
    EXPECT_GT(host.session.shownScore, 0);
}

TEST(Update, TheWaterRisesOnePixelPerStepThatShrinksWithTheLevel) {
    struct Case {
        int effectiveLevel, step;
    };
    // Ticks per pixel of rise: effective level 1 gives 34, 12 gives 32, and 180 or higher stays at
    // 4.
    for (Case c : {Case{1, 34}, Case{12, 32}, Case{180, 4}, Case{204, 4}, Case{100000, 4}}) {
        SCOPED_TRACE(c.effectiveLevel);
        ProcessRandom::Seed(4);
        ScratchHost host;
        auto b = MakeBoard(host, GameType::Action);
        SetGrid(*b, kTwoPairs);
        Parts(*b).flow.effectiveLevel = c.effectiveLevel;
        b->updateCount = 0;
        // Zeroing the count and setting the water at 400 makes the first pixel of rise land at
        // exactly step ticks.
        Parts(*b).water.y = 400;
        RunTicks(*b, host, c.step - 1);
        EXPECT_EQ(Parts(*b).water.y, 400);
        RunTicks(*b, host, 1);
        EXPECT_EQ(Parts(*b).water.y, 399);
        RunTicks(*b, host, c.step);
        EXPECT_EQ(Parts(*b).water.y, 398);
    }
}

TEST(Update, StrategyWaterStandsStill) {
    ProcessRandom::Seed(4);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Strategy);
    SetGrid(*b, kTwoPairs);
    Parts(*b).water.y = 400;
    RunTicks(*b, host, 500);
    EXPECT_EQ(Parts(*b).water.y, 400);
}

// The board is always built as Action and then given the tested type, so only the type differs.
TEST(Update, AHintAppearsAfter500QuietTicksOnlyWhereHintsBelong) {
    for (int type : {GameType::Action, GameType::Stampede}) {
        ProcessRandom::Seed(4);
        ScratchHost host;
        auto b = MakeBoard(host, GameType::Action);
        SetGrid(*b, kTwoPairs);
        host.session.gameType = type;
        Parts(*b).flow.gravity = false;
        // Activity is marked now, so the quiet count starts here. No hint at 500 quiet ticks; a
        // pair is hinted at 501, in Action only.
        Parts(*b).pointer.lastActivityTick = b->updateCount;
        auto hinted = [&] {
            int n = 0;
            for (int c = 0; c < 9; ++c)
                for (int r = 0; r < 9; ++r) n += b->At(c, r)->hinted;
            return n;
        };
        RunTicks(*b, host, 500);
        EXPECT_EQ(hinted(), 0);
        RunTicks(*b, host, 1);
        EXPECT_EQ(hinted(), type == GameType::Action ? 2 : 0);
    }
}

// Runs the board until the host has shown a summary or a game over, at most `limit` ticks.
int RunToEnd(Board& b, ScratchHost& host, int limit) {
    // Returns the ticks used; limit keeps a board that never ends from hanging.
    int ticks = 0;
    while (!host.summaryShown && !host.gameOverShown && ticks < limit) {
        RunTicks(b, host, 1);
        ++ticks;
    }
    return ticks;
}

TEST(Update, ACleardBoardWithTheWaterAtTheArkWinsInActionAndLosesInStrategy) {
    for (int type : {GameType::Action, GameType::Strategy}) {
        SCOPED_TRACE(type);
        ProcessRandom::Seed(4);
        ScratchHost host;
        auto b = MakeBoard(host, type);
        // An empty picture leaves no animals, so the board counts as cleared.
        SetGrid(*b, {});
        // The water starts exactly at the ark line.
        Parts(*b).water.y = Parts(*b).water.arkLineY;
        host.samples.clear();
        RunTicks(*b, host, 1);
        EXPECT_EQ(Parts(*b).flow.state, BoardState::Flooding); // the hero went aboard when the water passed 265
        RunToEnd(*b, host, 5000);
        // No level-up sound in either case.
        EXPECT_EQ(host.Count(Sample::LevelUp), 0);
        if (type == GameType::Action) {
            EXPECT_EQ(host.summaries, 1);
            EXPECT_EQ(host.gameOvers, 0);
            EXPECT_GT(Parts(*b).combo.levelBonus, 0); // the speed bonus of the final flood
        } else {
            EXPECT_EQ(host.summaries, 0);
            EXPECT_EQ(host.gameOvers, 1);
            EXPECT_EQ(host.Count(Sample::GameOver), 1);
        }
    }
}

TEST(Update, AStrategyBoardClearedBelowTheArkShowsTheSummaryAtOnce) {
    ProcessRandom::Seed(4);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Strategy);
    SetGrid(*b, {});
    Parts(*b).water.y = 300;
    RunTicks(*b, host, 1);
    // Water at 300 has not reached the ark, so the board departs at once with one summary, and the
    // water is left for the next level.
    EXPECT_EQ(Parts(*b).flow.state, BoardState::Departing);
    EXPECT_EQ(host.summaries, 1);
    RunTicks(*b, host, 100);
    EXPECT_EQ(host.summaries, 1);
    EXPECT_EQ(Parts(*b).water.y, 300); // kept for the next level
}

TEST(Update, ThunderNeverSoundsInStrategyOrFarFromTheArk) {
    // Strategy with high water and Action with low water both stay silent for 3000 ticks.
    for (auto [type, water] : {std::pair{GameType::Strategy, 205}, std::pair{GameType::Action, 380}}) {
        ProcessRandom::Seed(4);
        ScratchHost host;
        auto b = MakeBoard(host, type);
        SetGrid(*b, kTwoPairs);
        Parts(*b).flow.gravity = false;
        for (int i = 0; i < 3000; ++i) {
            // The water is pinned every tick so that it cannot rise.
            Parts(*b).water.y = water;
            RunTicks(*b, host, 1);
        }
        EXPECT_EQ(host.Count(Sample::Thunder3) + host.Count(Sample::Thunder4), 0);
    }
    // Action with the water at 205 does thunder, so the silence above comes from the type or the
    // height.
    ProcessRandom::Seed(4);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Action);
    SetGrid(*b, kTwoPairs);
    for (int i = 0; i < 3000; ++i) {
        Parts(*b).water.y = 205;
        RunTicks(*b, host, 1);
    }
    EXPECT_GT(host.Count(Sample::Thunder3) + host.Count(Sample::Thunder4), 0);
}

TEST(Update, NoMovesInActionAbandonsEverythingAndEndsTheLevel) {
    ProcessRandom::Seed(4);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Action);
    // Each pair is walled off by blocks, so no move exists.
    SetGrid(*b, {"a#.....#b", "##.....##", ".........", ".........", ".........",
                 ".........", ".........", "##.....##", "a#.....#b"});
    host.session.score = 1000;
    Parts(*b).water.y = 400;
    RunToEnd(*b, host, 20000);
    EXPECT_EQ(host.summaries, 1);
    EXPECT_EQ(Parts(*b).noMoves.abandonCount, 4);
    // Four abandons cost 5, 10, 20 and 40, doubling each time, 75 in all. The level bonus is taken
    // out because it is added at the end.
    EXPECT_EQ(host.session.score - Parts(*b).combo.levelBonus, 1000 - 5 - 10 - 20 - 40);
    EXPECT_TRUE(b->BoardCleared());
}

// A player who clicks the pairs in the order level generation proved to work.
TEST(WholeLevel, AScriptedPlayerClearsAnActionLevelThroughTheMouse) {
    ProcessRandom::Seed(2024);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Action);
    host.samples.clear();
    int ticks = 0;
    // The intro runs until play begins, at most 3000 ticks.
    while (Parts(*b).flow.state == BoardState::Intro && ticks < 3000) {
        RunTicks(*b, host, 1);
        ++ticks;
    }
    ASSERT_EQ(Parts(*b).flow.state, BoardState::Playing);
    // Counted before play, since rescued animals no longer count.
    const int animals = b->CountPlayable();
    for (auto [first, second] : b->SolveOrder()) {
        // A click selects the first animal. Moving, pressing and releasing on the second sends the
        // pair off.
        Click(*b, first.first, first.second);
        ASSERT_EQ(Parts(*b).pointer.selected, b->At(first.first, first.second));
        b->MouseMove(PX(second.first), PY(second.second));
        b->MouseDown(PX(second.first), PY(second.second), 1);
        b->MouseUp(PX(second.first), PY(second.second));
        ASSERT_TRUE(b->At(second.first, second.second)->walking || b->At(second.first, second.second)->rescued);
        // Fifteen ticks between pairs let the walk start before the next click.
        RunTicks(*b, host, 15);
    }
    RunToEnd(*b, host, 10000);
    EXPECT_EQ(host.summaries, 1);
    EXPECT_EQ(host.gameOvers, 0);
    EXPECT_EQ(host.session.animalsSaved, animals);
    EXPECT_EQ(host.Count(Sample::LevelUp), 1);
    // More than ten points per pair.
    EXPECT_GT(host.session.score, animals / 2 * 10);
    EXPECT_EQ(Parts(*b).noMoves.abandonCount, 0);
}

TEST(WholeLevel, AnIdlePlayerLosesToTheFlood) {
    ProcessRandom::Seed(77);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Action);
    RunToEnd(*b, host, 30000);
    EXPECT_EQ(host.gameOvers, 1);
    EXPECT_EQ(host.summaries, 0);
    EXPECT_EQ(host.Count(Sample::GameOver), 1);
    EXPECT_EQ(Parts(*b).flow.state, BoardState::Departing);
    // The flood has risen above y -19.
    EXPECT_LT(Parts(*b).water.y, -19);
}

} // namespace
} // namespace Kalder::test

namespace Kalder::test {
namespace {

// The board's word on when it changes next must never be late: whenever it said an update would
// pass without a change, that update must not mark it dirty (the loop would sleep through it).
struct WordKeeper {
    Board& board;
    ScratchHost& host;
    int broken = 0, said = 0;
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            // How many coming updates the board promises will bring no change.
            const int quiet = board.UpdatesBeforeChange();
            said += quiet > 0;
            // Cleared first, so only this tick's change is seen.
            board.dirty = false;
            RunTicks(board, host, 1);
            // A change during a tick the board said would be quiet breaks its word.
            if (board.dirty && quiet > 0) ++broken;
        }
    }
};

TEST(Update, TheBoardNeverChangesSoonerThanItSaid) {
    for (int type : {GameType::Action, GameType::Strategy, GameType::Puzzle, GameType::Stampede}) {
        SCOPED_TRACE(type);
        ProcessRandom::Seed(2024);
        ScratchHost host;
        auto b = MakeBoard(host, type);
        WordKeeper word{*b, host};
        // 400 ticks cover the intro.
        word.Ticks(400); // the intro
        if (type == GameType::Action) {
            // animals walking to the ark
            for (auto [first, second] : b->SolveOrder()) {
                Click(*b, first.first, first.second);
                Click(*b, second.first, second.second);
                word.Ticks(15);
            }
        }
        Parts(*b).flow.paused = true;
        // While paused, the board reports that no change is due.
        EXPECT_EQ(b->UpdatesBeforeChange(), Widget::kNoChangeDue);
        word.Ticks(50);
        Parts(*b).flow.paused = false;
        word.Ticks(20000); // on to the flood or the summary, and the fishes after it
        EXPECT_EQ(word.broken, 0);
        EXPECT_GT(word.said, 1000); // and it does let the loop sleep
    }
}

} // namespace
} // namespace Kalder::test
