// The level summary: the bonus for animals saved in groups, its texts, the tips, the cached panel
// and the way back from a bonus round.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "game/GameTestSupport.h"
#include "game/NextLevelWidget.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder::test {
namespace {

// Starts a game of the given type: four updates to finish starting, the menus, then one update
// after StartGame so the board is in place.
std::unique_ptr<OrrinApp> AppInGame(int type) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    app->session.gameType = type;
    app->StartGame(false);
    RunUpdates(*app, 1);
    return app;
}

NextLevelWidget* Summary(OrrinApp& app) { return dynamic_cast<NextLevelWidget*>(app.SummaryScreen()); }

// Seconds become minutes and two-digit seconds: 65 gives 1:05 and 600 gives 10:00.
TEST(NextLevelWidget, TimeTexts) {
    EXPECT_EQ(NextLevelWidget::TimeText(65), "Time: 1:05");
    EXPECT_EQ(NextLevelWidget::TimeText(600), "Time: 10:00");
    EXPECT_EQ(NextLevelWidget::TimeText(75), "Time: 1:15");
    EXPECT_EQ(NextLevelWidget::TimeText(0), "Time: 0:00");
}

// A Stampede bonus round entered from Action. 37 saved animals at 5 points each give 185, so 1100
// becomes 1285, and session.bonusAnimals is cleared so they are paid only once. Button 0 leaves
// the summary, ends the bonus round and restores savedGameType.
TEST(NextLevelWidget, StampedeSummaryTurnsSavedAnimalsIntoPointsAndReturnsToAction) {
    auto app = AppInGame(GameType::Action);
    app->session.savedGameType = GameType::Action;
    app->session.gameType = GameType::Stampede;
    app->session.bonusRound = true;
    app->session.bonusAnimals = 37;
    app->session.score = 1100;
    app->ShowLevelSummary();
    NextLevelWidget* s = Summary(*app);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->savedAnimals, 37);
    EXPECT_EQ(app->session.bonusAnimals, 0);
    EXPECT_EQ(app->session.score, 1285);
    auto [a, b] = s->StatisticTexts();
    EXPECT_EQ(a, "Animals Saved: 37");
    EXPECT_EQ(b, "Bonus: +185");
    // The rank counts the bonus: 1285 is past the first threshold.
    EXPECT_EQ(s->NextRankText(), "Next Rank at 2500 points");
    EXPECT_EQ(s->GetRect(), Rect(168, 6, 472, 471));

    s->ButtonDepress(0);
    EXPECT_FALSE(app->SummaryScreen());
    EXPECT_FALSE(app->session.bonusRound);
    EXPECT_EQ(app->session.gameType, GameType::Action);
}

// The combo counts are read from the board's parts. 1250 is exactly the first threshold, and the
// summary counts it as reached, so the next rank is the one at 2500.
TEST(NextLevelWidget, NormalLevelShowsCombosAndTheRankAtAThreshold) {
    auto app = AppInGame(GameType::Action);
    Parts(*app->GetBoard()).combo.thisLevel = 4;
    Parts(*app->GetBoard()).combo.best = 3;
    app->session.score = 1250;
    app->ShowLevelSummary();
    NextLevelWidget* s = Summary(*app);
    ASSERT_TRUE(s);
    auto [a, b] = s->StatisticTexts();
    EXPECT_EQ(a, "# of Combos: 4");
    EXPECT_EQ(b, "Best Combo: x3");
    EXPECT_EQ(s->NextRankText(), "Next Rank at 2500 points") << "1250 holds Animal Handler";
}

// Bonus animals carried over from an earlier game still pay 5 each, so 4 of them turn 0 into 20. A
// Strategy summary still shows combos, not animals saved.
TEST(NextLevelWidget, BonusAnimalsOfAnEarlierGameCountWithoutBeingShown) {
    auto app = AppInGame(GameType::Strategy);
    app->session.bonusAnimals = 4;
    app->session.score = 0;
    app->ShowLevelSummary();
    ASSERT_TRUE(Summary(*app));
    EXPECT_EQ(app->session.score, 20);
    EXPECT_EQ(Summary(*app)->StatisticTexts().first.rfind("# of Combos", 0), 0u);
}

// The tip index changes from one widget to the next, so 200 are built. In Strategy every index
// lies from 1 to 3 and all three turn up, while Action can also give 0.
TEST(NextLevelWidget, StrategyNeverShowsTheFirstTip) {
    auto app = AppInGame(GameType::Strategy);
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i) {
        NextLevelWidget s(app.get(), app->Assets());
        ASSERT_GE(s.tipIndex, 1);
        ASSERT_LE(s.tipIndex, 3);
        seen[s.tipIndex] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
    app->session.gameType = GameType::Action;
    bool first = false;
    // Stops at the first Action widget whose tip index is 0.
    for (int i = 0; i < 200 && !first; ++i) first = NextLevelWidget(app.get(), app->Assets()).tipIndex == 0;
    EXPECT_TRUE(first);
}

// The first Draw renders the 472 by 471 panel into its cache, and a second Draw keeps the same
// image. The screen is already drawn on after the first call.
TEST(NextLevelWidget, PanelIsRenderedOnceIntoItsCache) {
    auto app = AppInGame(GameType::Action);
    app->ShowLevelSummary();
    NextLevelWidget* s = Summary(*app);
    ASSERT_TRUE(s);
    MemoryImage screen;
    screen.Create(640, 480);
    Graphics g(&screen);
    s->Draw(g);
    ASSERT_TRUE(s->cache);
    const MemoryImage* first = s->cache.get();
    EXPECT_EQ(first->GetWidth(), 472);
    EXPECT_EQ(first->GetHeight(), 471);
    s->Draw(g);
    EXPECT_EQ(s->cache.get(), first);
    // Row 240, column 236 of the 640-wide screen, which lies inside the panel's rect starting at x
    // 168, y 6.
    EXPECT_NE(screen.GetBits()[size_t(240) * 640 + 236], 0u) << "the panel is drawn at once";
}

} // namespace
} // namespace Kalder::test
