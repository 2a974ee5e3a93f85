// Screenshots of a game in play, checked where the layout fixes pixels: the water body below the
// waves, the level digit's window and the score beside the ark.
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/BoardTypes.h"
#include "e2e/E2eSupport.h"

namespace Kalder::e2e {
namespace {

int Count(const Picture& p, int x0, int y0, int w, int h, bool (*test)(uint32_t)) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += test(p.At(x, y));
    return n;
}

int Red(uint32_t c) { return int(c & 0xFF); }
int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
int Blue(uint32_t c) { return int((c >> 16) & 0xFF); }

// The calm water body (84, 109, 179); opaque fills may round a channel down by one.
bool IsWaterBody(uint32_t c) {
    return std::abs(Red(c) - 84) <= 1 && std::abs(Green(c) - 109) <= 1 && std::abs(Blue(c) - 179) <= 1;
}

TEST(BoardScreen, WaterLevelDigitAndScoreSitWhereTheLayoutPutsThem) {
    GameRun run("screen");
    run.WriteSettings("ShowTutorial=0\n");
    const Layout at;
    run.Click(20, at.playX, at.playY);
    run.Click(60, at.actionX, at.actionY);
    run.Click(75, at.easyX, at.easyY);
    // The corner Quit pauses the board; the picture then shows the state the save records.
    run.Click(700, at.cornerQuitX, at.cornerQuitY);
    run.Screenshot(715, "paused.png");
    RunResult r = run.Run(11, 730);
    ASSERT_TRUE(r.exitedNormally) << r.errors;
    std::optional<SavedGame> saved = run.LoadSave(0);
    ASSERT_TRUE(saved);
    Picture shot = ReadPicture(run.Shot("paused.png"));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);

    // The water body starts 39 rows below the water line, in its calm colour, left of the buttons.
    const int waterY = saved->waterY;
    ASSERT_GT(waterY, 200);
    for (int y = waterY + 39; y < 480; ++y) EXPECT_TRUE(IsWaterBody(shot.At(2, y))) << "row " << y;
    EXPECT_FALSE(IsWaterBody(shot.At(2, waterY - 16)));

    // Level 1: one digit, tinted black, in its 12 x 18 window at (102, 309).
    EXPECT_GT(Count(shot, 102, 309, 12, 18, [](uint32_t c) { return Red(c) + Green(c) + Blue(c) < 150; }), 8);
    // "0" in the gold score font, centred in the left panel on the baseline 88.
    auto gold = [](uint32_t c) { return Red(c) > 200 && Green(c) > 140 && Blue(c) < 130; };
    EXPECT_GT(Count(shot, 64, 64, 40, 25, gold), 20);
    EXPECT_EQ(Count(shot, 0, 64, 40, 25, gold), 0);
}

} // namespace
} // namespace Kalder::e2e
