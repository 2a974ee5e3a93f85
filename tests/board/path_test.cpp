// The clear-path rule and the trail search on bare grids, and the board's moves left and hints.
#include <gtest/gtest.h>

#include <array>

#include "board/BoardTestSupport.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

// Flattens a trail into (col, row) pairs so a whole route can be checked with a single comparison.
std::vector<std::pair<int, int>> Cells(const std::vector<TrailSegment>& trail) {
    std::vector<std::pair<int, int>> cells;
    for (const TrailSegment& s : trail) cells.emplace_back(s.col, s.row);
    return cells;
}

// Grids are indexed by column first, then by row.
const Piece* At(const Grid& grid, int col, int row) { return grid[size_t(col)][size_t(row)].get(); }

// Checks only the clear-path rule, which decides whether two pieces may pair, and builds no trail.
bool ClearPath(const Grid& grid, int c1, int r1, int c2, int r2) {
    return TrailFinder::HasClearPath(GridView(grid), At(grid, c1, r1), At(grid, c2, r2));
}

// Fixture for the board's own trail, move and hint methods, on an Action board built from a fixed
// seed.
class PathTest : public testing::Test {
protected:
    void SetUp() override {
        ProcessRandom::Seed(11);
        board = MakeBoard(host, GameType::Action);
    }
    ScratchHost host;
    std::unique_ptr<Board> board;
};

TEST(ClearPath, NeighboursAreAlwaysConnectedEvenOnAFullBoard) {
    // Every cell holds a piece, so the only connections are between direct neighbours.
    const Grid grid = GridOf({"abcdefghi", "bcdefghia", "cdefghiab", "defghiabc", "efghiabcd",
                              "fghiabcde", "ghiabcdef", "hiabcdefg", "iaabcdefg"});
    // The a's at columns 1 and 2 of row 8 touch, and the rule holds in both directions.
    EXPECT_TRUE(ClearPath(grid, 1, 8, 2, 8));
    EXPECT_TRUE(ClearPath(grid, 2, 8, 1, 8));
    // The a's at (0, 0) and (8, 1) are far apart, and there is no empty cell to pass through.
    EXPECT_FALSE(ClearPath(grid, 0, 0, 8, 1));
}

TEST(ClearPath, AnEnclosedAnimalReachesOnlyItsNeighbours) {
    const Grid grid = GridOf({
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
    // The a at (3, 2) is closed in by walls on two sides, the X below and the b to its right, so
    // it cannot reach the a at (6, 2); the a at (0, 8) gets there through empty cells.
    EXPECT_FALSE(ClearPath(grid, 3, 2, 6, 2));
    EXPECT_FALSE(ClearPath(grid, 0, 8, 3, 2));
    EXPECT_TRUE(ClearPath(grid, 0, 8, 6, 2));
    EXPECT_TRUE(ClearPath(grid, 3, 2, 4, 2)); // a direct neighbour
}

TEST(Trail, GoesAlongRowZeroThenDown) {
    const Grid grid = GridOf({"a........", ".........", ".........", ".........", ".........",
                              ".........", ".........", ".........", "........a"});
    TrailFinder finder;
    // The argument true stands for a board in Playing, where pieces block the search.
    ASSERT_TRUE(finder.BuildTrail(GridView(grid), true, 0, 0, 8, 8));
    std::vector<std::pair<int, int>> expected;
    for (int c = 0; c <= 8; ++c) expected.emplace_back(c, 0);
    for (int r = 1; r <= 8; ++r) expected.emplace_back(8, r);
    // The trail lists every cell walked with both ends included: 9 along row 0, then 8 down column
    // 8.
    EXPECT_EQ(Cells(finder.Trail()), expected);
    // Each segment costs its cells plus 1, so (8 + 1) + (8 + 1) = 18.
    EXPECT_EQ(finder.BestCost(), 18);
    // PathLast is the number of segments less one, so two segments give 1 and a straight line
    // gives 0.
    EXPECT_EQ(finder.PathLast(), 1);
}

TEST(Trail, FewestTurnsWinAmongRoutesOfEqualLength) {
    // Going round the wall: two routes of equal length, one with two turns more.
    Grid grid = GridOf({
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
    TrailFinder finder;
    ASSERT_TRUE(finder.BuildTrail(GridView(grid), true, 0, 1, 7, 1));
    auto cells = Cells(finder.Trail());
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), std::make_pair(0, 1));
    EXPECT_EQ(cells.back(), std::make_pair(7, 1));
    // Up to row 0, along it, down: 3 segments, cost 1+1 + 7+1 + 1+1.
    EXPECT_EQ(finder.BestCost(), 12);
    // The second cell being (0, 0) shows that the route goes up first.
    EXPECT_EQ(cells[1], std::make_pair(0, 0));
    // A straight line beats every route with a turn.
    grid = GridOf({"a.......a"});
    ASSERT_TRUE(finder.BuildTrail(GridView(grid), true, 0, 0, 8, 0));
    EXPECT_EQ(finder.PathLast(), 0);
    // The single straight segment covers all 9 cells of the row.
    EXPECT_EQ(finder.Trail().size(), 9u);
}

TEST(Trail, AWalkingAnimalBlocksTheTrailButNotThePath) {
    Grid grid = GridOf({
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
    // Column 3, row 1 is the b in the middle of the corridor.
    grid[3][1]->walking = true;
    EXPECT_TRUE(ClearPath(grid, 1, 1, 5, 1));
    TrailFinder finder;
    // The walking b is the only piece between the a's, and the walls leave no way round it, so the
    // search fails.
    EXPECT_FALSE(finder.BuildTrail(GridView(grid), true, 1, 1, 5, 1));
    EXPECT_TRUE(finder.Trail().empty());
    // A failed search leaves the best cost at 100000, the same starting value that PlainSearch
    // below uses.
    EXPECT_EQ(finder.BestCost(), 100000);
    // Outside Playing nothing blocks (the search is only run while playing).
    EXPECT_TRUE(finder.FindTurnPath(GridView(grid), false, 1, 1, 5, 1));
}

TEST_F(PathTest, TheBoardsTrailIsSearchedOnlyWhilePlayingAndUntargetsTheLastPartner) {
    // The a at (0, 0) is walled in, so while the board is Playing no trail can reach (8, 0).
    SetGrid(*board, {"a#......a", "##......."});
    board->At(8, 0)->targeted = true;
    // A failed trail also clears targeted on the far partner.
    EXPECT_FALSE(board->BuildTrail(0, 0, 8, 0));
    EXPECT_FALSE(board->At(8, 0)->targeted);
    // In Intro the search ignores the walls as well and runs straight along row 0, through the
    // wall at (1, 0).
    Parts(*board).flow.state = BoardState::Intro;
    EXPECT_TRUE(board->BuildTrail(0, 0, 8, 0));
    EXPECT_EQ(board->Trail().size(), 9u);
}

TEST_F(PathTest, NoMoveLeftWhenEveryKindIsWalledOff) {
    // One piece of each kind is shut in: the a at (0, 0) by walls, and the b at (7, 8) by walls
    // and the a beside it.
    SetGrid(*board, {"a#b......", "##.......", ".........", ".........", ".........",
                     ".........", ".........", "......##.", "......#ba"});
    EXPECT_FALSE(board->AnyMoveLeft());
    // Opening (1, 0) lets the a at (0, 0) reach only the b at (2, 0).
    board->At(1, 0)->kind = Kind::Empty;
    EXPECT_FALSE(board->AnyMoveLeft()); // a and b meet, but neither has its own kind
    // Kind 0 is the letter a, so (0, 0) and (2, 0) now form a pair.
    board->At(2, 0)->kind = 0;
    EXPECT_TRUE(board->AnyMoveLeft());
}

TEST_F(PathTest, HintMarksALegalPairOnlyWhenHintsAreOn) {
    // The c's at (4, 3) and (4, 5) are the only kind that can meet, through the empty cell at (4,
    // 4).
    SetGrid(*board, {"a#b......", "##.......", ".........", "....c....", ".........",
                     "....c....", ".........", "......##.", "......#ba"});
    // Setting -7 first lets the next check show that ShowHint wrote the current update count.
    Parts(*board).pointer.lastActivityTick = -7;
    host.showHints = false;
    board->ShowHint();
    EXPECT_EQ(Parts(*board).pointer.lastActivityTick, board->updateCount); // the inactivity timer still restarts
    int hinted = 0;
    // Counts the hinted flags over the whole 9 by 9 board.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) hinted += board->At(c, r)->hinted;
    EXPECT_EQ(hinted, 0);
    host.showHints = true;
    board->ShowHint();
    EXPECT_TRUE(board->At(4, 3)->hinted);
    EXPECT_TRUE(board->At(4, 5)->hinted);
    // A shown hint starts its pulse at 250 and counts downward.
    EXPECT_EQ(Parts(*board).tips.hintPulse, 250);
    EXPECT_EQ(Parts(*board).tips.hintDir, -1);
}

// The segment search exactly as designed, without the bound that makes the board's fast: depth
// first, right/down/left/up, pruned only by the cost labels.
struct PlainSearch {
    // blocks marks each cell a route may not enter; cost holds the cheapest known arrival at each
    // cell, and the caller must fill it in before calling Search.
    bool blocks[9][9] = {};
    int cost[9][9];
    // best starts at 100000, the same as TrailFinder's cost when no route is found, and last at
    // -1, meaning no route yet; tc and tr give the target.
    int best = 100000, last = -1, tc = 0, tr = 0;
    // work holds the turn cells of the route being explored, indexed by depth, and kept is a copy
    // of work taken for the cheapest route found.
    std::array<std::pair<int, int>, 50> work{}, kept{};

    // x and y are the current turn cell, d is the number of turns made so far and k is the cost
    // spent to get here.
    bool Search(int x, int y, int d, int k) {
        static constexpr int dc[4] = {1, 0, -1, 0}, dr[4] = {0, 1, 0, -1};
        bool success = false;
        for (int dir = 0; dir < 4; ++dir) {
            // The first cell of a segment costs 2 and each further cell costs 1, so a segment of n
            // cells costs n + 1.
            int s = 2;
            for (int cx = x + dc[dir], cy = y + dr[dir]; InGrid(cx, cy); cx += dc[dir], cy += dr[dir], ++s) {
                // The target is tested before blocks, so it is reached even though it is marked as
                // blocked; reaching it returns from this call at once, and the remaining
                // directions are not tried.
                if (cx == tc && cy == tr) {
                    // Only a strictly cheaper route replaces the kept one, so among routes of
                    // equal cost the first one found wins.
                    if (k + s < best) {
                        kept = work;
                        last = d;
                        best = k + s;
                    }
                    return true;
                }
                // A blocked cell ends this ray, and cells beyond it in the same direction are not
                // tried.
                if (blocks[cx][cy]) break;
                // Past 50 turns the work array is full, so the ray carries on without recursing.
                if (d < 50) {
                    work[size_t(d)] = {cx, cy};
                    // A cell is explored again only when it is reached more cheaply than before,
                    // which bounds the search.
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

TEST(Trail, TheBoundedSearchFindsExactlyTheRouteOfThePlainOne) {
    ProcessRandom::Seed(99);
    for (int round = 0; round < 300; ++round) {
        // density runs from 0 to 5 over the rounds and is the chance in ten that a cell is filled;
        // one filled cell in three becomes a wall and the rest become b.
        const int density = round % 6; // from an empty board to a crowded one
        std::vector<std::string> picture(9, std::string(9, '.'));
        for (auto& row : picture)
            for (char& ch : row)
                if (Random(10) < density) ch = Random(3) == 0 ? '#' : 'b';
        int fc = Random(9), fr = Random(9), tc = Random(9), tr = Random(9);
        // Rounds where start and target fall on the same cell are skipped.
        if (fc == tc && fr == tr) continue;
        picture[size_t(fr)][size_t(fc)] = 'a';
        picture[size_t(tr)][size_t(tc)] = 'a';
        const Grid grid = GridOf(picture);
        PlainSearch plain;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) {
                // The picture is stored row by row while blocks is column first, hence the swapped
                // indexes; every cell that is not empty blocks, the two a's included.
                plain.blocks[c][r] = picture[size_t(r)][size_t(c)] != '.';
                // 999999 is larger than any route cost reachable here, so the first arrival at
                // each cell is explored.
                plain.cost[c][r] = 999999;
            }
        plain.tc = tc;
        plain.tr = tr;
        plain.Search(fc, fr, 0, 0);
        SCOPED_TRACE(testing::Message() << "round " << round);
        TrailFinder finder;
        bool found = finder.FindTurnPath(GridView(grid), true, fc, fr, tc, tr);
        // The two searches must agree on whether a route exists, then on the turn count, the cost
        // and every turn cell.
        ASSERT_EQ(found, plain.last >= 0);
        ASSERT_EQ(finder.PathLast(), plain.last);
        if (!found) continue;
        ASSERT_EQ(finder.BestCost(), plain.best);
        // Only the first plain.last waypoints are compared.
        for (int i = 0; i < plain.last; ++i) ASSERT_EQ(finder.Waypoints()[size_t(i)], plain.kept[size_t(i)]) << i;
    }
}

} // namespace
} // namespace Kalder::test
