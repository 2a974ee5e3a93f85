// The board's painter, compared between frames that differ in one game value.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "board/Board.h"
#include "framework/WidgetManager.h"
#include "game/BoardRenderer.h"
#include "game/GameAssets.h"
#include "game/GameTestSupport.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Kalder::test {
namespace {

std::unique_ptr<MemoryImage> Frame(const Board& board) {
    auto image = std::make_unique<MemoryImage>();
    image->Create(640, 480);
    Graphics g(image.get());
    const_cast<Board&>(board).Draw(g);
    return image;
}

// The columns where two frames differ within rows [top, bottom).
std::pair<int, int> DifferingColumns(MemoryImage& a, MemoryImage& b, int top, int bottom) {
    int lo = 640, hi = -1;
    const uint32_t* pa = a.GetBits();
    const uint32_t* pb = b.GetBits();
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 640; ++x)
            if (pa[y * 640 + x] != pb[y * 640 + x]) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

TEST(BoardRenderer, LevelLabelGrowsFiveColumnsEachSideWithASecondDigit) {
    auto app = StartGameApp();
    RunUpdates(*app, 4);
    app->EnterMenus();
    StartNewGame(*app, ButtonId::Action);
    ASSERT_TRUE(app->GetBoard());
    const Board& board = *app->GetBoard();

    // Plain Puzzle shows no level: the difference to it is the level label alone.
    app->session.gameType = GameType::Puzzle;
    auto none = Frame(board);
    app->session.gameType = GameType::Action;
    app->session.level = 9;
    auto nine = Frame(board);
    app->session.level = 10;
    auto ten = Frame(board);

    auto [lo9, hi9] = DifferingColumns(*none, *nine, 309, 327);
    auto [lo10, hi10] = DifferingColumns(*none, *ten, 309, 327);
    ASSERT_GE(hi9, 0) << "no level label drawn";
    // "leveltext" 48 left of the first digit: 54 for level 9, 49 for level 10.
    EXPECT_GE(lo9, 54);
    EXPECT_EQ(lo10, lo9 - 5);
    // The last digit's 12-pixel window: 102 for level 9, 107 for level 10.
    EXPECT_LT(hi9, 102 + 12);
    EXPECT_LT(hi10, 107 + 12);
    EXPECT_GT(hi10, hi9);
    // Nothing of the label leaves its rows.
    EXPECT_EQ(DifferingColumns(*none, *ten, 0, 309).second, -1);
    EXPECT_EQ(DifferingColumns(*none, *ten, 327, 480).second, -1);
}

class BoardFrames : public ::testing::Test {
protected:
    void SetUp() override {
        app = StartGameApp();
        RunUpdates(*app, 4);
        app->EnterMenus();
        StartNewGame(*app, ButtonId::Action);
        ASSERT_TRUE(app->GetBoard());
    }
    Board& board() { return *app->GetBoard(); }
    std::unique_ptr<OrrinApp> app;
};

// Seven digits with their separators end before the ink of "PTS", drawn 40 left of the board.
TEST_F(BoardFrames, AScoreOfSevenDigitsEndsBeforeItsUnit) {
    auto* unit = dynamic_cast<MemoryImage*>(app->Assets().GetImage(Img::PointsText));
    ASSERT_TRUE(unit);
    int inkLeft = unit->GetWidth();
    const uint32_t* bits = unit->GetBits();
    for (int y = 0; y < unit->GetHeight(); ++y)
        for (int x = 0; x < unit->GetWidth(); ++x)
            if ((bits[y * unit->GetWidth() + x] >> 24) > 0) inkLeft = std::min(inkLeft, x);
    for (int score : {999999, 9999999}) {
        app->session.shownScore = 0;
        auto zero = Frame(board());
        app->session.shownScore = score;
        auto shown = Frame(board());
        auto [lo, hi] = DifferingColumns(*zero, *shown, 60, 100);
        ASSERT_GE(hi, 0) << score;
        EXPECT_GE(lo, 0) << score;
        EXPECT_LT(hi, CellX(0) - 40 + inkLeft) << score;
    }
}

// A flying animal's shadow follows its outline. Inside the square the picture and its shadow (one
// pixel down and right) cover, the pixels that neither the picture nor its shifted outline reach
// stay as the board drew them: a square shadow darkens every one of them.
TEST_F(BoardFrames, FlyingAnimalsCastNoSquareShadow) {
    auto* sheet = dynamic_cast<MemoryImage*>(app->Assets().GetImage(Img::Animals));
    ASSERT_TRUE(sheet);
    auto alphaAt = [&](int x, int y) { return sheet->GetBits()[y * sheet->GetWidth() + x] >> 24; };
    for (bool abandoned : {false, true}) {
        SCOPED_TRACE(abandoned ? "abandoned" : "rescued");
        Piece& p = *Parts(board()).grid[4][4];
        p.kind = 0;
        p.walking = false;
        p.rescued = !abandoned;
        p.abandoned = abandoned;
        p.leader = true;
        p.x = 300;
        p.y = 200;
        p.flySize = 0; // nothing of it drawn
        auto before = Frame(board());
        p.flySize = 50;
        auto flying = Frame(board());
        const uint32_t* a = before->GetBits();
        const uint32_t* b = flying->GetBits();

        const int cellX = 0, cellY = abandoned ? 350 : 250;
        int probed = 0, drawn = 0;
        for (int j = 0; j <= 50; ++j)
            for (int i = 0; i <= 50; ++i) {
                const bool picture = i < 50 && j < 50 && alphaAt(cellX + i, cellY + j) > 0;
                // The shadow squares the picture's alpha, so the faintest glow casts nothing.
                const bool outline = i > 0 && j > 0 && alphaAt(cellX + i - 1, cellY + j - 1) >= 16;
                const size_t at = size_t((200 + j) * 640 + 300 + i);
                if (picture) {
                    drawn += a[at] != b[at];
                } else if (!outline) {
                    ++probed;
                    EXPECT_EQ(a[at], b[at]) << "darkened at " << i << "," << j << " of the square";
                }
            }
        EXPECT_GT(probed, 20) << "too few pixels outside the outline to tell";
        EXPECT_GT(drawn, 500) << "the animal is drawn";
        p.rescued = p.abandoned = false;
    }
}

// The scenery behind the front water and each wave below the next one's solid rows are not drawn:
// frames must be the bytes of frames that draw everything, at every water level, calm, in danger and
// flashing, on a memory image and on the display's screen.
TEST_F(BoardFrames, WhatTheFrontWaterHidesIsSkippedUnseen) {
    BoardParts& b = Parts(board());
    Image* screen = app->GetWidgetManager()->screenImage;
    ASSERT_TRUE(screen);
    MemoryImage memory;
    auto both = [&](Image* target) {
        std::vector<uint32_t> frames[2];
        for (bool skip : {true, false}) {
            BoardRenderer::SetHiddenSkipping(skip);
            // A translucent memory image blends with what it held: both frames start from nothing.
            if (target == &memory) memory.Create(640, 480);
            Graphics g(target);
            board().Draw(g);
            auto* image = dynamic_cast<MemoryImage*>(target);
            const uint32_t* bits = image ? image->GetBits() : nullptr;
            if (bits) frames[skip].assign(bits, bits + size_t(target->width) * size_t(target->height));
        }
        BoardRenderer::SetHiddenSkipping(true);
        return std::make_pair(frames[1], frames[0]);
    };
    for (int state = 0; state < 3; ++state)
        for (int y : {-60, -20, 0, 150, b.water.arkLineY + 10, 260, 330, 420, 445, 470, 500}) {
            b.water.y = y;
            b.combo.flash = state == 2 ? 3 : 0;
            b.tips.glowPhase = 90;
            b.water.arkLineY = state == 1 ? 600 : 200; // danger while the water is above the line
            for (Image* target : {static_cast<Image*>(&memory), screen}) {
                const auto [skipped, whole] = both(target);
                ASSERT_FALSE(whole.empty());
                EXPECT_TRUE(skipped == whole) << "state " << state << ", water at " << y
                                              << (target == screen ? ", screen" : ", memory");
            }
        }
}

} // namespace
} // namespace Kalder::test
