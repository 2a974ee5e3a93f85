// The clear-path rule, the trail search and hints.
#include <gtest/gtest.h>

#include <array>

#include "board/BoardTestSupport.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

std::vector<std::pair<int, int>> Cells(const std::vector<TrailSegment>& trail) {
    std::vector<std::pair<int, int>> cells;
    for (const TrailSegment& s : trail) cells.emplace_back(s.col, s.row);
    return cells;
}

class PathTest : public testing::Test {
protected:
    void SetUp() override {
        ProcessRandom::Seed(11);
        board = MakeBoard(host, GameType::Action);
    }
    ScratchHost host;
    std::unique_ptr<Board> board;
};

TEST_F(PathTest, NeighboursAreAlwaysConnectedEvenOnAFullBoard) {
    SetGrid(*board, {"abcdefghi", "bcdefghia", "cdefghiab", "defghiabc", "efghiabcd",
                     "fghiabcde", "ghiabcdef", "hiabcdefg", "iaabcdefg"});
    EXPECT_TRUE(board->HasClearPath(board->At(1, 8), board->At(2, 8)));
    EXPECT_TRUE(board->HasClearPath(board->At(2, 8), board->At(1, 8)));
    EXPECT_FALSE(board->HasClearPath(board->At(0, 0), board->At(8, 1)));
}

TEST_F(PathTest, AnEnclosedAnimalReachesOnlyItsNeighbours) {
    SetGrid(*board, {
                        ".........",
                        "...#.....",
                        "..#ab.a..",
                        "...X.....",
                        ".........",
                        ".........",
                        ".........",
                        ".........",
                        "a........",
                    });
    Piece* enclosed = board->At(3, 2);
    EXPECT_FALSE(board->HasClearPath(enclosed, board->At(6, 2)));
    EXPECT_FALSE(board->HasClearPath(board->At(0, 8), enclosed));
    EXPECT_TRUE(board->HasClearPath(board->At(0, 8), board->At(6, 2)));
    EXPECT_TRUE(board->HasClearPath(enclosed, board->At(4, 2))); // a direct neighbour
}

TEST_F(PathTest, TrailGoesAlongRowZeroThenDown) {
    SetGrid(*board, {"a........", ".........", ".........", ".........", ".........",
                     ".........", ".........", ".........", "........a"});
    ASSERT_TRUE(board->BuildTrail(0, 0, 8, 8));
    std::vector<std::pair<int, int>> expected;
    for (int c = 0; c <= 8; ++c) expected.emplace_back(c, 0);
    for (int r = 1; r <= 8; ++r) expected.emplace_back(8, r);
    EXPECT_EQ(Cells(board->trail), expected);
    EXPECT_EQ(board->bestCost, 18);
    EXPECT_EQ(board->pathLast, 1);
}

TEST_F(PathTest, FewestTurnsWinAmongRoutesOfEqualLength) {
    // Going round the wall: two routes of equal length, one with two turns more.
    SetGrid(*board, {
                        ".........",
                        "a.#....a.",
                        "..#......",
                        ".........",
                        ".........",
                        ".........",
                        ".........",
                        ".........",
                        ".........",
                    });
    ASSERT_TRUE(board->BuildTrail(0, 1, 7, 1));
    auto cells = Cells(board->trail);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), std::make_pair(0, 1));
    EXPECT_EQ(cells.back(), std::make_pair(7, 1));
    // Up to row 0, along it, down: 3 segments, cost 1+1 + 7+1 + 1+1.
    EXPECT_EQ(board->bestCost, 12);
    EXPECT_EQ(cells[1], std::make_pair(0, 0));
    // A straight line beats every route with a turn.
    SetGrid(*board, {"a.......a"});
    ASSERT_TRUE(board->BuildTrail(0, 0, 8, 0));
    EXPECT_EQ(board->pathLast, 0);
    EXPECT_EQ(board->trail.size(), 9u);
}

TEST_F(PathTest, AWalkingAnimalBlocksTheTrailButNotThePath) {
    SetGrid(*board, {
                        "#########",
                        "#a.b.a..#",
                        "#########",
                        ".........",
                        ".........",
                        ".........",
                        ".........",
                        ".........",
                        ".........",
                    });
    board->At(3, 1)->walking = true;
    EXPECT_TRUE(board->HasClearPath(board->At(1, 1), board->At(5, 1)));
    EXPECT_FALSE(board->BuildTrail(1, 1, 5, 1));
    EXPECT_TRUE(board->trail.empty());
    // Outside Playing nothing blocks (the search is only run while playing).
    board->state = BoardState::Intro;
    EXPECT_TRUE(board->FindTurnPath(1, 1, 5, 1));
}

TEST_F(PathTest, NoMoveLeftWhenEveryKindIsWalledOff) {
    SetGrid(*board, {"a#b......", "##.......", ".........", ".........", ".........",
                     ".........", ".........", "......##.", "......#ba"});
    EXPECT_FALSE(board->AnyMoveLeft());
    board->At(1, 0)->kind = Kind::Empty;
    EXPECT_FALSE(board->AnyMoveLeft()); // a and b meet, but neither has its own kind
    board->At(2, 0)->kind = 0;
    EXPECT_TRUE(board->AnyMoveLeft());
}

TEST_F(PathTest, HintMarksALegalPairOnlyWhenHintsAreOn) {
    SetGrid(*board, {"a#b......", "##.......", ".........", "....c....", ".........",
                     "....c....", ".........", "......##.", "......#ba"});
    board->lastActivityTick = -7;
    host.showHints = false;
    board->ShowHint();
    EXPECT_EQ(board->lastActivityTick, board->updateCount); // the inactivity timer still restarts
    int hinted = 0;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) hinted += board->At(c, r)->hinted;
    EXPECT_EQ(hinted, 0);
    host.showHints = true;
    board->ShowHint();
    EXPECT_TRUE(board->At(4, 3)->hinted);
    EXPECT_TRUE(board->At(4, 5)->hinted);
    EXPECT_EQ(board->hintPulse, 250);
    EXPECT_EQ(board->hintDir, -1);
}

// The segment search exactly as designed, without the bound that makes the board's fast: depth
// first, right/down/left/up, pruned only by the cost labels.
struct PlainSearch {
    bool blocks[9][9] = {};
    int cost[9][9];
    int best = 100000, last = -1, tc = 0, tr = 0;
    std::array<std::pair<int, int>, 50> work{}, kept{};

    bool Search(int x, int y, int d, int k) {
        static constexpr int dc[4] = {1, 0, -1, 0}, dr[4] = {0, 1, 0, -1};
        bool success = false;
        for (int dir = 0; dir < 4; ++dir) {
            int s = 2;
            for (int cx = x + dc[dir], cy = y + dr[dir]; InGrid(cx, cy); cx += dc[dir], cy += dr[dir], ++s) {
                if (cx == tc && cy == tr) {
                    if (k + s < best) {
                        kept = work;
                        last = d;
                        best = k + s;
                    }
                    return true;
                }
                if (blocks[cx][cy]) break;
                if (d < 50) {
                    work[size_t(d)] = {cx, cy};
                    if (k + s < cost[cx][cy]) {
                        cost[cx][cy] = k + s;
                        if (Search(cx, cy, d + 1, k + s)) success = true;
                    }
                }
            }
        }
        return success;
    }
};

TEST_F(PathTest, TheBoundedSearchFindsExactlyTheRouteOfThePlainOne) {
    ProcessRandom::Seed(99);
    for (int round = 0; round < 300; ++round) {
        const int density = round % 6; // from an empty board to a crowded one
        std::vector<std::string> picture(9, std::string(9, '.'));
        for (auto& row : picture)
            for (char& ch : row)
                if (Random(10) < density) ch = Random(3) == 0 ? '#' : 'b';
        int fc = Random(9), fr = Random(9), tc = Random(9), tr = Random(9);
        if (fc == tc && fr == tr) continue;
        picture[size_t(fr)][size_t(fc)] = 'a';
        picture[size_t(tr)][size_t(tc)] = 'a';
        SetGrid(*board, picture);
        PlainSearch plain;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) {
                plain.blocks[c][r] = picture[size_t(r)][size_t(c)] != '.';
                plain.cost[c][r] = 999999;
            }
        plain.tc = tc;
        plain.tr = tr;
        plain.Search(fc, fr, 0, 0);
        SCOPED_TRACE(testing::Message() << "round " << round);
        bool found = board->FindTurnPath(fc, fr, tc, tr);
        ASSERT_EQ(found, plain.last >= 0);
        ASSERT_EQ(board->pathLast, plain.last);
        if (!found) continue;
        ASSERT_EQ(board->bestCost, plain.best);
        for (int i = 0; i < plain.last; ++i) ASSERT_EQ(board->waypoints[size_t(i)], plain.kept[size_t(i)]) << i;
    }
}

} // namespace
} // namespace Kalder::test
