// Level generation: parameters by type, difficulty and level, and solvable starting grids.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "board/BoardTestSupport.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder::test {
namespace {

// Tallies of one board: blocks, crates and animals, plus each animal kind's count.
struct Census {
    int blocks = 0, crates = 0, animals = 0;
    std::map<int, int> kinds;
};

// Walks all 81 cells; each cell adds to at most one tally, and empty cells add to none.
Census Count(const Board& b) {
    Census c;
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
            int k = b.At(col, row)->kind;
            if (k == Kind::Block) ++c.blocks;
            else if (k == Kind::Crate) ++c.crates;
            else if (Kind::IsAnimal(k)) {
                ++c.animals;
                // The map is ordered by kind, so rbegin later gives the highest kind in use.
                ++c.kinds[k];
            }
        }
    return c;
}

// Columns cover x 178 to 627 and rows y 16 to 465, each 450 pixels, which is nine cells of 50.
// CellX(8) = 178 + 8 * 50 = 578 and CellY(8) = 16 + 8 * 50 = 416, the first pixel of the last
// cell.
TEST(BoardGeometry, CellsAndPointsMapBothWays) {
    EXPECT_EQ(ColAt(177), -1);
    EXPECT_EQ(ColAt(178), 0);
    EXPECT_EQ(ColAt(627), 8);
    EXPECT_EQ(ColAt(628), -1);
    EXPECT_EQ(RowAt(15), -1);
    EXPECT_EQ(RowAt(16), 0);
    EXPECT_EQ(RowAt(465), 8);
    EXPECT_EQ(RowAt(466), -1);
    EXPECT_EQ(CellX(8), 578);
    EXPECT_EQ(CellY(8), 416);
}

// Expected values for one level: kinds is an exclusive upper bound on the kind numbers, followed
// by block count, crate count and the water's position and starting position.
struct LevelCase {
    int type, difficulty, level;
    int kinds, blocks, crates, waterY, waterStartY;
};

TEST(StartLevel, ParametersFollowTypeDifficultyAndLevel) {
    const LevelCase cases[] = {
        {GameType::Action, 0, 1, 4, 1, 0, 418, 418},      // 2 * (1 + 1) - 7 clamps to 1
        {GameType::Action, 4, 3, 10, 9, 0, 0, 406},       // e = 7: 2 * 8 - 7; later levels start flooded
        {GameType::Action, 8, 10, 13, 19, 0, 0, 384},     // e = 18: kinds capped at 13, blocks at 19
        {GameType::Strategy, 8, 6, 13, 11, 18, 0, 0},     // e = 14: 19 blocks capped at 11, 18 crates
        {GameType::Strategy, 0, 1, 4, 1, 0, 418, 418},    // 2 * (1 + 3) - 7 = 1, 2 - 10 < 0 crates
        {GameType::Strategy, 4, 2, 9, 11, 2, 0, 0},       // e = 6: crates 2
        {GameType::Puzzle, 0, 1, 7, 0, 0, 418, 418},
        {GameType::Puzzle, 4, 1, 8, 0, 0, 410, 410},
        {GameType::Puzzle, 8, 1, 9, 0, 0, 402, 402},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " difficulty " << c.difficulty << " level " << c.level);
        // The same seed for every row makes each random grid repeatable.
        ProcessRandom::Seed(1234);
        ScratchHost host;
        auto b = MakeBoard(host, c.type, c.difficulty, c.level);
        Census n = Count(*b);
        EXPECT_EQ(host.session.level, c.level);
        EXPECT_EQ(b->effectiveLevel, c.level + c.difficulty);
        EXPECT_EQ(n.blocks, c.blocks);
        EXPECT_EQ(n.crates, c.crates);
        // None of these levels is a Stampede, so every cell is filled: blocks + crates + animals =
        // 81.
        EXPECT_EQ(n.blocks + n.crates + n.animals, 81);
        ASSERT_FALSE(n.kinds.empty());
        // Kinds are numbered from 0, so kinds = 4 allows only 0 to 3.
        EXPECT_LT(n.kinds.rbegin()->first, c.kinds);
        if (c.type != GameType::Puzzle) {
            // Action and Strategy place animals in pairs, so each kind's count must be even;
            // Puzzle is exempt.
            for (auto [kind, count] : n.kinds) EXPECT_EQ(count % 2, 0) << "kind " << kind;
        }
        // Strategy water is not checked here because it carries over between levels, as tested
        // below.
        if (c.type != GameType::Strategy) {
            EXPECT_EQ(b->waterY, c.waterY);
            EXPECT_EQ(b->waterStartY, c.waterStartY);
        }
        EXPECT_EQ(b->state, BoardState::Intro);
        // Gravity is on for Strategy and Puzzle and off for Action.
        EXPECT_EQ(b->gravity, c.type != GameType::Action);
        // The centre cell starts drawn 475 pixels above its place.
        EXPECT_EQ(b->At(4, 4)->offsetY, -475);
    }
}

TEST(StartLevel, PuzzleShowsItsHelpAndAHint) {
    ProcessRandom::Seed(77);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Puzzle);
    ASSERT_EQ(host.modeHelp, std::vector<int>{GameType::Puzzle});
    int hinted = 0;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) hinted += b->At(c, r)->hinted;
    // Two hinted cells make up the single hint.
    EXPECT_EQ(hinted, 2);
    EXPECT_EQ(b->hintPulse, 250);
}

TEST(StartLevel, EveryFourthActionLevelIsAStampedeWithItsHelpOnce) {
    ProcessRandom::Seed(5);
    ScratchHost host;
    // Constructing the board begins level 4, the first bonus round of an Action game.
    host.session.level = 3;
    auto b = std::make_unique<Board>(&host, host.session, false);
    EXPECT_EQ(host.session.gameType, GameType::Stampede);
    EXPECT_TRUE(host.session.bonusRound);
    EXPECT_EQ(host.session.savedGameType, GameType::Action);
    EXPECT_EQ(host.modeHelp, std::vector<int>{GameType::Stampede});
    EXPECT_TRUE(b->paused);
    Census n = Count(*b);
    // 36 animals is four full rows of nine, with no blocks or crates.
    EXPECT_EQ(n.animals, 36);
    EXPECT_EQ(n.blocks + n.crates, 0);
    EXPECT_LT(n.kinds.rbegin()->first, 3);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(b->At(c, 4)->kind, Kind::Empty);
        EXPECT_LT(b->nextRow[size_t(c)]->kind, 3);
        // Each waiting cell sits 50 pixels, one cell height, below its place.
        EXPECT_EQ(b->nextRow[size_t(c)]->offsetY, 50);
    }
    // The next Stampede round of the same run of the program shows no help.
    host.session.gameType = GameType::Action;
    // With the type back to Action and the level at 7, StartLevel begins level 8, again a bonus
    // round. Help must not be added a second time.
    host.session.level = 7;
    b->StartLevel();
    EXPECT_EQ(host.session.gameType, GameType::Stampede);
    EXPECT_EQ(host.modeHelp.size(), 1u);
}

TEST(StartLevel, StrategyKeepsTheWaterFromLevelToLevel) {
    ProcessRandom::Seed(9);
    ScratchHost host;
    auto b = MakeBoard(host, GameType::Strategy);
    EXPECT_EQ(b->waterY, 418);
    // A changed water line must survive StartLevel unchanged.
    b->waterY = 300;
    b->StartLevel();
    EXPECT_EQ(b->waterY, 300);
    b->waterY = 250;
    b->StartLevel();
    EXPECT_TRUE(b->orrinAboard); // below 265 the hero waits on the ark
    // Checks the hero's position and frame when the water starts this high.
    EXPECT_EQ(b->orrinFrame, 50);
}

TEST(StartLevel, TutorialPausesANewActionOrStrategyBoard) {
    ProcessRandom::Seed(2);
    ScratchHost host;
    host.showTutorial = true;
    host.session.gameType = GameType::Strategy;
    Board b(&host, host.session, false);
    // With the tutorial on, a new Strategy board starts paused and the tutorial is shown exactly
    // once.
    EXPECT_TRUE(b.paused);
    EXPECT_EQ(host.tutorials, 1);
}

// Replays the pairs MakeSolvable found on its own copy of the kinds: every pair must be two animals
// of one kind joined through empty cells, and gravity settles columns as play does.
void ExpectSolvableInOrder(const Board& b) {
    // kind is a working copy of the grid. id records which starting cell each content came from,
    // so a pair named by its starting cell can still be found after gravity has moved it.
    std::array<int, 81> kind{}, id{};
    // Column-major index: r + 1 is the cell below in the same column.
    auto at = [](int c, int r) { return c * 9 + r; };
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            kind[size_t(at(c, r))] = b.At(c, r)->kind;
            id[size_t(at(c, r))] = at(c, r);
        }
    // Returns the cell that now holds what started at the given cell, or -1 if that content is
    // gone.
    auto find = [&](std::pair<int, int> cell) {
        for (int i = 0; i < 81; ++i)
            if (id[size_t(i)] == at(cell.first, cell.second) && kind[size_t(i)] != Kind::Empty) return i;
        return -1;
    };
    // Depth-first search from the first animal over empty cells. The target is reached as soon as
    // it is a neighbour, even though it is not empty, so two adjacent animals count as joined.
    auto connected = [&](int from, int to) {
        std::array<bool, 81> seen{};
        std::vector<int> open{from};
        seen[size_t(from)] = true;
        while (!open.empty()) {
            int cell = open.back();
            open.pop_back();
            int c = cell / 9, r = cell % 9;
            const int dc[4] = {-1, 1, 0, 0}, dr[4] = {0, 0, -1, 1};
            for (int d = 0; d < 4; ++d) {
                int nc = c + dc[d], nr = r + dr[d];
                if (nc < 0 || nc > 8 || nr < 0 || nr > 8 || seen[size_t(at(nc, nr))]) continue;
                seen[size_t(at(nc, nr))] = true;
                if (at(nc, nr) == to) return true;
                if (kind[size_t(at(nc, nr))] == Kind::Empty) open.push_back(at(nc, nr));
            }
        }
        return false;
    };
    // solveOrder holds pairs of starting cells, as column and row.
    for (auto [first, second] : b.solveOrder) {
        int p = find(first), q = find(second);
        ASSERT_GE(p, 0);
        ASSERT_GE(q, 0);
        ASSERT_TRUE(Kind::IsAnimal(kind[size_t(p)]));
        ASSERT_EQ(kind[size_t(p)], kind[size_t(q)]);
        ASSERT_TRUE(connected(p, q)) << "pair " << first.first << "," << first.second;
        kind[size_t(p)] = kind[size_t(q)] = Kind::Empty;
        if (!b.gravity) continue;
        // Settles every column: animals and crates drop one cell into an empty cell below,
        // scanning bottom-up from row 7 and repeating until nothing moves. Blocks stay put.
        for (int c = 0; c < 9; ++c)
            for (bool moved = true; moved;) {
                moved = false;
                for (int r = 7; r >= 0; --r) {
                    int k = kind[size_t(at(c, r))];
                    if ((Kind::IsAnimal(k) || k == Kind::Crate) && kind[size_t(at(c, r + 1))] == Kind::Empty) {
                        std::swap(kind[size_t(at(c, r))], kind[size_t(at(c, r + 1))]);
                        std::swap(id[size_t(at(c, r))], id[size_t(at(c, r + 1))]);
                        moved = true;
                    }
                }
            }
    }
    // After the last pair, no animal may remain.
    for (int k : kind) ASSERT_FALSE(Kind::IsAnimal(k));
}

TEST(MakeSolvable, EveryActionAndStrategyLevelCanBeCleared) {
    for (int type : {GameType::Action, GameType::Strategy})
        for (int difficulty : {0, 4, 8})
            for (int level = 1; level <= 40; ++level) {
                if (type == GameType::Action && level % 4 == 0) continue; // a Stampede round
                for (uint32_t seed : {1u, 17u, 4242u, 99991u}) {
                    SCOPED_TRACE(testing::Message() << "type " << type << " difficulty " << difficulty << " level "
                                                    << level << " seed " << seed);
                    // Mixing the level into the seed gives each level of one seed its own grid.
                    ProcessRandom::Seed(seed * 7919u + uint32_t(level));
                    ScratchHost host;
                    auto b = MakeBoard(host, type, difficulty, level);
                    ASSERT_FALSE(b->solveOrder.empty());
                    ExpectSolvableInOrder(*b);
                    // A failed ASSERT inside the helper returns only from the helper, so the test
                    // stops here to avoid thousands of repeated failures.
                    if (HasFatalFailure()) return;
                }
            }
}

TEST(MakeSolvable, ALoneKindThatCannotMeetMakesTheLevelGenerateAgain) {
    // Two pigs walled apart by blocks and nothing else to swap with: no repair is possible.
    ScratchHost host;
    ProcessRandom::Seed(3);
    auto b = MakeBoard(host, GameType::Action);
    // Each string is a row, top to bottom, and each character is a column.
    SetGrid(*b, {
                    "a#.......",
                    "##.......",
                    ".........",
                    ".........",
                    ".........",
                    ".........",
                    ".......##",
                    ".......#a",
                    ".........",
                });
    // Every other cell becomes a block, so nothing can be swapped or moved.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            if (b->At(c, r)->kind == Kind::Empty) b->At(c, r)->kind = Kind::Block;
    b->At(8, 8)->kind = Kind::Block;
    b->At(8, 7)->kind = 0;
    // MakeSolvable reports failure when no order can clear the grid.
    EXPECT_FALSE(b->MakeSolvable());
}

} // namespace
} // namespace Kalder::test
