// The board's painter, compared between frames that differ in one game value.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "board/Board.h"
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

// A flying animal's shadow follows its outline: the corners of its square stay as they were.
TEST_F(BoardFrames, FlyingAnimalsCastNoSquareShadow) {
    for (bool abandoned : {false, true}) {
        SCOPED_TRACE(abandoned ? "abandoned" : "rescued");
        Piece& p = *Parts(board()).grid[4][4];
        p.kind = 0;
        p.rescued = p.abandoned = p.walking = false;
        auto before = Frame(board());
        p.rescued = !abandoned;
        p.abandoned = abandoned;
        p.leader = true;
        p.flySize = 50;
        p.x = 300;
        p.y = 200;
        auto flying = Frame(board());
        const uint32_t* a = before->GetBits();
        const uint32_t* b = flying->GetBits();
        // The shadow's far corner lies outside the animal's own square.
        for (auto [x, y] : {std::pair{350, 250}, std::pair{349, 250}, std::pair{350, 249}})
            EXPECT_EQ(a[y * 640 + x], b[y * 640 + x]) << x << "," << y;
        EXPECT_NE(DifferingColumns(*before, *flying, 200, 251).second, -1) << "the animal is drawn";
        p.rescued = p.abandoned = false;
    }
}

} // namespace
} // namespace Kalder::test
