/*
 * Builds a level's starting layout on the live grid and checks that it can be cleared. LevelPlan
 * sets how many kinds, blocks and crates a level gets, and PlaceObstacles and FillWithAnimals fill
 * random empty cells. ObstacleCheckPasses and MakeSolvable replay play on a scratch copy, where
 * ScratchPairOff removes a same-kind pair joined by a clear path and records its original cells in
 * solveOrder_. When that search is stuck, MakeSolvable swaps kinds in both grids alike.
 */
#include "board/LevelGenerator.h"

#include <algorithm>

#include "framework/Random.h"

namespace Kalder {

namespace {
// How many kind swaps MakeSolvable tries before it gives up and the level is generated again.
constexpr int kMaxSolveSwaps = 200;
} // namespace

LevelPlan LevelPlan::For(int type, int e, int difficulty) {
    LevelPlan plan;
    // Action at effective level 5 gets 8 kinds, 5 blocks and no crates. Strategy at 10 gets 13
    // kinds, 11 blocks and 10 crates. Only types above 2 get crates.
    plan.kinds = std::min(e + 3, Kind::AnimalCount);
    if (type == GameType::Puzzle) plan.kinds = difficulty / 4 + 7;
    if (type == GameType::Stampede) plan.kinds = 3;
    plan.blocks = std::clamp(2 * (e + type) - 7, 1, 19);
    if (type == GameType::Strategy) plan.blocks = std::min(plan.blocks, 11);
    plan.crates = type < 3 ? 0 : std::clamp(2 * e - 10, 0, 20);
    if (type == GameType::Puzzle || type == GameType::Stampede) plan.blocks = plan.crates = 0;
    return plan;
}

void LevelGenerator::PlaceObstacles(int blocks, int crates) {
    auto place = [this](int count, int kind) {
        for (int i = 0; i < count; ++i) {
            // This retries until it finds an empty cell, so it needs at least count empty cells to
            // end.
            for (;;) {
                int c = Random(9);
                int r = Random(9);
                if (grid_[size_t(c)][size_t(r)]->kind == Kind::Empty) {
                    grid_[size_t(c)][size_t(r)]->kind = kind;
                    break;
                }
            }
        }
    };
    place(blocks, Kind::Block);
    place(crates, Kind::Crate);
}

void LevelGenerator::CopyGridToScratch() {
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            const Piece& live = *grid_[size_t(c)][size_t(r)];
            Piece& s = scratch_[size_t(c)][size_t(r)];
            s = Piece();
            s.col = live.col;
            s.row = live.row;
            s.origCol = live.origCol;
            s.origRow = live.origRow;
            s.x = live.x;
            s.y = live.y;
            s.kind = live.kind;
            s.alpha = live.alpha;
            s.offsetX = live.offsetX;
            s.offsetY = live.offsetY;
            s.fallSpeed = live.fallSpeed;
            s.rescued = live.rescued;
            s.abandoned = live.abandoned;
            s.walking = live.walking;
        }
}

bool LevelGenerator::ObstacleCheckPasses() {
    // Without gravity, every empty cell gets kind 4. The layout passes when fewer than two of
    // those cells find no partner; pairing removes pieces as it goes, so later cells see a clearer
    // board.
    gravity_ = false;
    CopyGridToScratch();
    for (auto& column : scratch_)
        for (auto& s : column)
            if (s.kind == Kind::Empty) s.kind = 4;
    int failures = 0;
    for (int c = 0; c < kGridSize && failures < 2; ++c)
        for (int r = 0; r < kGridSize && failures < 2; ++r)
            if (scratch_[size_t(c)][size_t(r)].kind == 4 && !ScratchPairOff(c, r)) ++failures;
    return failures < 2;
}

void LevelGenerator::ScratchReach(int col, int row, bool reach[kGridSize][kGridSize]) const {
    // Breadth-first over the scratch grid, where only empty, rescued or abandoned cells are free.
    // A cell is reached when it is free or borders a free cell reached from (col, row).
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) reach[c][r] = false;
    int queue[kGridSize * kGridSize];
    int head = 0, tail = 0;
    bool seen[kGridSize][kGridSize] = {};
    // Each cell is queued at most once, so 81 slots suffice. The start is seen but never reached,
    // so it cannot pair with itself.
    queue[tail++] = col * 9 + row;
    seen[col][row] = true;
    static constexpr int dc[4] = {-1, 0, 0, 1}, dr[4] = {0, -1, 1, 0};
    while (head < tail) {
        int c = queue[head] / 9, r = queue[head] % 9;
        ++head;
        for (int d = 0; d < 4; ++d) {
            int nc = c + dc[d], nr = r + dr[d];
            if (!InGrid(nc, nr) || seen[nc][nr]) continue;
            seen[nc][nr] = true;
            reach[nc][nr] = true;
            const Piece& n = scratch_[size_t(nc)][size_t(nr)];
            // Occupied neighbours are reached but not expanded.
            if (n.kind == Kind::Empty || n.rescued || n.abandoned) queue[tail++] = nc * 9 + nr;
        }
    }
}

bool LevelGenerator::ScratchPairOff(int col, int row) {
    // The first same-kind piece in scan order with a clear path. The clear path between two
    // standing pieces is symmetric, so one flood from p answers every candidate at once.
    Piece& p = scratch_[size_t(col)][size_t(row)];
    bool reach[kGridSize][kGridSize];
    ScratchReach(col, row, reach);
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            Piece& q = scratch_[size_t(c)][size_t(r)];
            if (&q == &p || q.kind != p.kind || !reach[c][r]) continue;
            // Original cells are recorded so the order names live cells even after scratch pieces
            // move.
            solveOrder_.push_back({{p.origCol, p.origRow}, {q.origCol, q.origRow}});
            p.kind = Kind::Empty;
            q.kind = Kind::Empty;
            if (gravity_) {
                // The upper hole first: closing the lower one first would carry the upper hole
                // down as a gap that play would never leave.
                if (c == col && r < row) {
                    ScratchCloseHole(c, r);
                    ScratchCloseHole(col, row);
                } else {
                    ScratchCloseHole(col, row);
                    ScratchCloseHole(c, r);
                }
            }
            return true;
        }
    return false;
}

void LevelGenerator::ScratchCloseHole(int col, int row) {
    for (int r = row - 1; r >= 0; --r) {
        Piece& s = scratch_[size_t(col)][size_t(r)];
        Piece& below = scratch_[size_t(col)][size_t(r + 1)];
        // One upward pass shifts the stack above the hole down a cell. A block stays put and holds
        // up everything above it, and the orig fields travel with the kind.
        if ((s.IsAnimal() || s.kind == Kind::Crate) && below.kind == Kind::Empty) {
            below.kind = s.kind;
            below.origCol = s.origCol;
            below.origRow = s.origRow;
            s.kind = Kind::Empty;
        }
    }
}

int LevelGenerator::CountEmpty() const {
    int n = 0;
    for (auto& column : grid_)
        for (auto& p : column)
            if (p->kind == Kind::Empty) ++n;
    return n;
}

void LevelGenerator::FillWithAnimals(int kinds, const std::function<void()>& afterEachAnimal) {
    while (CountEmpty() > 0) {
        int k = Random(kinds);
        // Pairs of one kind give every kind an even count when the number of empty cells is even.
        for (int i = 0; i < 2; ++i) {
            if (CountEmpty() == 0) break;
            for (;;) {
                int c = Random(9);
                int r = Random(9);
                if (grid_[size_t(c)][size_t(r)]->kind == Kind::Empty) {
                    grid_[size_t(c)][size_t(r)]->kind = k;
                    break;
                }
            }
            if (afterEachAnimal) afterEachAnimal();
        }
    }
}

void LevelGenerator::FillStampede() {
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 5; r < kGridSize; ++r) grid_[size_t(c)][size_t(r)]->kind = Random(3);
    for (int c = 0; c < kGridSize; ++c) nextRow_[size_t(c)]->kind = Random(3);
}

bool LevelGenerator::MakeSolvable(bool gravity) {
    gravity_ = gravity;
    CopyGridToScratch();
    solveOrder_.clear();
    int swaps = 0;
    auto anyAnimal = [this] {
        for (auto& column : scratch_)
            for (auto& s : column)
                if (s.IsAnimal()) return true;
        return false;
    };
    auto swappable = [](const Piece& s) { return s.IsAnimal() || s.kind == Kind::Crate; };
    while (anyAnimal()) {
        bool paired = false;
        for (int c = 0; c < kGridSize; ++c)
            for (int r = 0; r < kGridSize; ++r)
                if (scratch_[size_t(c)][size_t(r)].IsAnimal() && ScratchPairOff(c, r)) paired = true;
        // Any pair found means a fresh sweep over the reduced board.
        if (paired) continue;
        // Stuck: swap two kinds at random. Without two different kinds left there is no way on.
        int firstKind = -1;
        bool twoKinds = false;
        for (auto& column : scratch_)
            for (auto& s : column)
                if (swappable(s)) {
                    if (firstKind < 0) firstKind = s.kind;
                    else if (s.kind != firstKind) twoKinds = true;
                }
        // Crates count as kinds here, so a crate can swap with an animal.
        if (!twoKinds || ++swaps > kMaxSolveSwaps) return false;
        Piece* a = nullptr;
        while (!a) {
            int c = Random(9);
            int r = Random(9);
            if (swappable(scratch_[size_t(c)][size_t(r)])) a = &scratch_[size_t(c)][size_t(r)];
        }
        Piece* b = nullptr;
        // This ends because twoKinds proved that a piece of another kind exists.
        while (!b) {
            int c = Random(9);
            int r = Random(9);
            Piece& s = scratch_[size_t(c)][size_t(r)];
            if (swappable(s) && s.kind != a->kind) b = &s;
        }
        std::swap(a->kind, b->kind);
        // The live grid is changed through the original cells; the search then continues from the
        // current scratch state, and solveOrder_ is kept.
        grid_[size_t(a->origCol)][size_t(a->origRow)]->kind = a->kind;
        grid_[size_t(b->origCol)][size_t(b->origRow)]->kind = b->kind;
    }
    // This returns true once no animal is left in scratch, even if crates remain.
    return true;
}

} // namespace Kalder
