// The whole program loses a game, takes a name for the high-score table and keeps the table in
// hiscores.dat for the next run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/E2eSupport.h"
#include "game/HighScoreTable.h"

namespace Kalder::e2e {
namespace {

const Layout kAt;

// A table every score of zero enters, second place behind nobody.
void WriteLowTable(const GameRun& run) {
    HighScoreTable t;
    for (int i = 0; i < HighScoreTable::kEntries; ++i) t.entries[size_t(i)] = {"Low" + std::to_string(i), -1 - i};
    ASSERT_TRUE(t.Write((run.Root() / "hiscores.dat").string()));
}

// A new Action game left alone until the flood ends it, then the name typed over the one offered,
// Enter, and back to the menu. The game is over well before update 9000 (the water rises a pixel
// every 34 updates) and the name dialog comes 175 updates after that.
void LoseAndSign(GameRun& run, const std::string& name) {
    run.Click(20, kAt.playX, kAt.playY);
    run.Click(60, kAt.actionX, kAt.actionY);
    run.Click(75, kAt.easyX, kAt.easyY);
    int64_t u = 9000;
    for (char c : name) run.Event(std::to_string(u++) + " char " + std::to_string(int(c)));
    run.Event("9100 keydown 13");
    run.Event("9101 keyup 13");
    run.Click(9200, 320, 435); // "Return to Main Menu"
}

HighScoreTable ReadTable(const GameRun& run) {
    HighScoreTable t;
    EXPECT_EQ(t.Read((run.Root() / "hiscores.dat").string()), HighScoreTable::ReadStatus::Ok);
    return t;
}

TEST(HighScoreFlow, LostGamesEnterTheTableAndItSurvivesARestart) {
    GameRun run("hiscore");
    run.WriteSettings("ShowTutorial=0\nLastScoreName=Noah\n");
    WriteLowTable(run);

    LoseAndSign(run, "Tamsin");
    RunResult first = run.Run(5, 9300);
    ASSERT_TRUE(first.exitedNormally) << first.errors;
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    HighScoreTable afterFirst = ReadTable(run);
    EXPECT_EQ(afterFirst.entries[0].name, "Tamsin");
    EXPECT_EQ(afterFirst.entries[0].score, 0);
    EXPECT_EQ(afterFirst.entries[1].name, "Low0");
    EXPECT_NE(run.ReadSettings().find("LastScoreName=Tamsin"), std::string::npos) << run.ReadSettings();

    // The next run reads that table: an equal score goes below Tamsin.
    run.ClearDemo();
    LoseAndSign(run, "Ulla");
    RunResult second = run.Run(6, 9300);
    ASSERT_TRUE(second.exitedNormally) << second.errors;
    HighScoreTable afterSecond = ReadTable(run);
    EXPECT_EQ(afterSecond.entries[0].name, "Tamsin");
    EXPECT_EQ(afterSecond.entries[1].name, "Ulla");
    EXPECT_EQ(afterSecond.entries[2].name, "Low0");
}

TEST(HighScoreFlow, CorruptTableNeverStopsTheGameAndIsRepaired) {
    GameRun run("hiscore-corrupt");
    run.WriteSettings("ShowTutorial=0\n");
    {
        std::FILE* f = std::fopen((run.Root() / "hiscores.dat").string().c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("\xff\xff not a table", f);
        std::fclose(f);
    }
    run.Click(20, kAt.playX, kAt.playY);
    run.Click(60, kAt.actionX, kAt.actionY);
    run.Click(75, kAt.easyX, kAt.easyY);
    run.Click(9200, 320, 435);
    RunResult r = run.Run(7, 9300);
    ASSERT_TRUE(r.exitedNormally) << r.errors;
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    HighScoreTable t = ReadTable(run);
    EXPECT_EQ(t.entries[0].name, "Rosalind");
    EXPECT_EQ(t.entries[4].score, 500);
}

} // namespace
} // namespace Kalder::e2e
