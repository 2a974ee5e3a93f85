// The per-tick state machine: timers, water, hints, the end of a level and whole played levels.
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

const std::vector<std::string> kTwoPairs = {"a.......a", ".........", ".........", ".........", ".........",
                                            ".........", ".........", ".........", "b.......b"};

TEST(Update, NoTimerAdvancesWhilePausedOrWithoutFocus) {
    ProcessRandom::Seed(4);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Action);
    SetGrid(*b, kTwoPairs);
    host.session.score = 500;
    const int ticks = b->updateCount, water = b->waterY;
    b->paused = true;
    RunTicks(*b, host, 1000);
    b->paused = false;
    host.focus = false;
    RunTicks(*b, host, 1000);
    EXPECT_EQ(b->updateCount, ticks);
    EXPECT_EQ(b->waterY, water);
    EXPECT_EQ(host.session.shownScore, 0);
    EXPECT_EQ(b->frame4, 0);
    host.focus = true;
    RunTicks(*b, host, 2);
    EXPECT_EQ(b->updateCount, ticks + 2);
    EXPECT_GT(host.session.shownScore, 0);
}

TEST(Update, TheWaterRisesOnePixelPerStepThatShrinksWithTheLevel) {
    struct Case {
        int effectiveLevel, step;
    };
    for (Case c : {Case{1, 34}, Case{12, 32}, Case{180, 4}, Case{204, 4}, Case{100000, 4}}) {
        SCOPED_TRACE(c.effectiveLevel);
        ProcessRandom::Seed(4);
        ScratchHost host;
        auto b = MakeBoard(host, GameType::Action);
        SetGrid(*b, kTwoPairs);
        b->effectiveLevel = c.effectiveLevel;
        b->updateCount = 0;
        b->waterY = 400;
        RunTicks(*b, host, c.step - 1);
        EXPECT_EQ(b->waterY, 400);
        RunTicks(*b, host, 1);
        EXPECT_EQ(b->waterY, 399);
        RunTicks(*b, host, c.step);
        EXPECT_EQ(b->waterY, 398);
    }
}

TEST(Update, StrategyWaterStandsStill) {
    ProcessRandom::Seed(4);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Strategy);
    SetGrid(*b, kTwoPairs);
    b->waterY = 400;
    RunTicks(*b, host, 500);
    EXPECT_EQ(b->waterY, 400);
}

TEST(Update, AHintAppearsAfter500QuietTicksOnlyWhereHintsBelong) {
    for (int type : {GameType::Action, GameType::Stampede}) {
        ProcessRandom::Seed(4);
        ScratchHost host;
        auto b = MakeBoard(host, GameType::Action);
        SetGrid(*b, kTwoPairs);
        host.session.gameType = type;
        b->gravity = false;
        b->lastActivityTick = b->updateCount;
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
        SetGrid(*b, {});
        b->waterY = b->arkLineY;
        host.samples.clear();
        RunTicks(*b, host, 1);
        EXPECT_EQ(b->state, BoardState::Flooding); // the hero went aboard when the water passed 265
        RunToEnd(*b, host, 5000);
        EXPECT_EQ(host.Count(Sample::LevelUp), 0);
        if (type == GameType::Action) {
            EXPECT_EQ(host.summaries, 1);
            EXPECT_EQ(host.gameOvers, 0);
            EXPECT_GT(b->levelBonus, 0); // the speed bonus of the final flood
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
    b->waterY = 300;
    RunTicks(*b, host, 1);
    EXPECT_EQ(b->state, BoardState::Departing);
    EXPECT_EQ(host.summaries, 1);
    RunTicks(*b, host, 100);
    EXPECT_EQ(host.summaries, 1);
    EXPECT_EQ(b->waterY, 300); // kept for the next level
}

TEST(Update, ThunderNeverSoundsInStrategyOrFarFromTheArk) {
    for (auto [type, water] : {std::pair{GameType::Strategy, 205}, std::pair{GameType::Action, 380}}) {
        ProcessRandom::Seed(4);
        ScratchHost host;
        auto b = MakeBoard(host, type);
        SetGrid(*b, kTwoPairs);
        b->gravity = false;
        for (int i = 0; i < 3000; ++i) {
            b->waterY = water;
            RunTicks(*b, host, 1);
        }
        EXPECT_EQ(host.Count(Sample::Thunder3) + host.Count(Sample::Thunder4), 0);
    }
    ProcessRandom::Seed(4);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Action);
    SetGrid(*b, kTwoPairs);
    for (int i = 0; i < 3000; ++i) {
        b->waterY = 205;
        RunTicks(*b, host, 1);
    }
    EXPECT_GT(host.Count(Sample::Thunder3) + host.Count(Sample::Thunder4), 0);
}

TEST(Update, NoMovesInActionAbandonsEverythingAndEndsTheLevel) {
    ProcessRandom::Seed(4);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Action);
    SetGrid(*b, {"a#.....#b", "##.....##", ".........", ".........", ".........",
                 ".........", ".........", "##.....##", "a#.....#b"});
    host.session.score = 1000;
    b->waterY = 400;
    RunToEnd(*b, host, 20000);
    EXPECT_EQ(host.summaries, 1);
    EXPECT_EQ(b->abandonCount, 4);
    EXPECT_EQ(host.session.score - b->levelBonus, 1000 - 5 - 10 - 20 - 40);
    EXPECT_TRUE(b->BoardCleared());
}

// A player who clicks the pairs in the order level generation proved to work.
TEST(WholeLevel, AScriptedPlayerClearsAnActionLevelThroughTheMouse) {
    ProcessRandom::Seed(2024);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Action);
    host.samples.clear();
    int ticks = 0;
    while (b->state == BoardState::Intro && ticks < 3000) {
        RunTicks(*b, host, 1);
        ++ticks;
    }
    ASSERT_EQ(b->state, BoardState::Playing);
    const int animals = b->CountPlayable();
    for (auto [first, second] : b->solveOrder) {
        Click(*b, first.first, first.second);
        ASSERT_EQ(b->selected, b->At(first.first, first.second));
        b->MouseMove(PX(second.first), PY(second.second));
        b->MouseDown(PX(second.first), PY(second.second), 1);
        b->MouseUp(PX(second.first), PY(second.second));
        ASSERT_TRUE(b->At(second.first, second.second)->walking || b->At(second.first, second.second)->rescued);
        RunTicks(*b, host, 15);
    }
    RunToEnd(*b, host, 10000);
    EXPECT_EQ(host.summaries, 1);
    EXPECT_EQ(host.gameOvers, 0);
    EXPECT_EQ(host.session.animalsSaved, animals);
    EXPECT_EQ(host.Count(Sample::LevelUp), 1);
    EXPECT_GT(host.session.score, animals / 2 * 10);
    EXPECT_EQ(b->abandonCount, 0);
}

TEST(WholeLevel, AnIdlePlayerLosesToTheFlood) {
    ProcessRandom::Seed(77);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Action);
    RunToEnd(*b, host, 30000);
    EXPECT_EQ(host.gameOvers, 1);
    EXPECT_EQ(host.summaries, 0);
    EXPECT_EQ(host.Count(Sample::GameOver), 1);
    EXPECT_EQ(b->state, BoardState::Departing);
    EXPECT_LT(b->waterY, -19);
}

} // namespace
} // namespace Kalder::test
