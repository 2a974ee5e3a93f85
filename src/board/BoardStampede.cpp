// Stampede: groups, the rising rows and the closing columns.
#include <algorithm>

#include "board/Board.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder {

// Pieces on their way out count as empty, so a column whose last animals are leaving already
// counts as empty for closing.
bool Board::ColumnEmpty(int col) const {
    for (int r = 0; r < kGridSize; ++r) {
        const Piece* p = grid[size_t(col)][size_t(r)].get();
        if (p->kind != Kind::Empty && !p->IsLeaving()) return false;
    }
    return true;
}

bool Board::TopRowClear() const {
    for (int c = 0; c < kGridSize; ++c) {
        const Piece* p = grid[size_t(c)][0].get();
        if (p->kind != Kind::Empty && !p->IsLeaving()) return false;
    }
    return true;
}

// Recursive flood fill over the four neighbours that adds each same-kind, unrescued piece not yet
// in the selection, and stamps col and row on each piece it visits. The caller must put the
// starting piece in the selection first, or a neighbour would find it again.
void Board::GrowGroup(int col, int row, int kind) {
    static constexpr int dc[4] = {-1, 0, 0, 1}, dr[4] = {0, -1, 1, 0};
    Piece* p = grid[size_t(col)][size_t(row)].get();
    p->col = col;
    p->row = row;
    for (int d = 0; d < 4; ++d) {
        int nc = col + dc[d], nr = row + dr[d];
        if (!InGrid(nc, nr)) continue;
        Piece* n = grid[size_t(nc)][size_t(nr)].get();
        if (n->rescued || n->kind != kind ||
            std::find(pointer.selection.begin(), pointer.selection.end(), n) != pointer.selection.end())
            continue;
        pointer.selection.push_back(n);
        GrowGroup(nc, nr, kind);
    }
}

void Board::SelectGroup(int col, int row) {
    ClearSelection();
    Piece* p = At(col, row);
    if (!p || !p->IsAnimal() || p->rescued) return;
    pointer.selection.push_back(p);
    GrowGroup(col, row, p->kind);
    // Groups of one or two are dropped: two adjacent equal animals leave the selection empty.
    if (pointer.selection.size() < 3) ClearSelection();
}

void Board::RescueGroup() {
    if (pointer.selection.empty()) return;
    const int n = int(pointer.selection.size());
    pointer.lastActivityTick = updateCount;
    // Every piece in a selected group has the same kind, so the last one stands for all.
    const int kind = pointer.selection.back()->kind;
    session.CountRescue(n);
    for (Piece* p : pointer.selection) {
        p->x = float(CellX(p->col));
        p->y = float(CellY(p->row));
        p->rescued = true;
    }
    host->PlaySample(Sample::Pop);
    host->PlaySample(Sample::Win(kind));
    // Each animal scores effectiveLevel / 3 * 10 + 10 in integer division. At effective level 7
    // that is 30, so a group of four gives 120. The points appear at the cell under the pointer.
    AddPoints((flow.effectiveLevel / 3 * 10 + 10) * n, 1, Kind::KindColor(kind), ColAt(pointer.lastMouseX),
              RowAt(pointer.lastMouseY));
    pointer.selection.clear();
    session.CountBonusAnimals(n);
}

void Board::RiseStep() {
    // The rise speeds up as rows are pushed: a period of 10 at first, falling to a floor of 3 from
    // 28 rows on. Each step lifts the waiting row by 2, so from offsetY 50 it takes 25 steps to
    // drop below 1 and push.
    const int period = std::max(3, 10 - stampede.rows / 4);
    if (Every(period))
        for (auto& p : nextRow) p->offsetY -= 2;
    if (nextRow[0]->offsetY < 1) PushStampedeRow();
}

void Board::PushStampedeRow() {
    stampede.rows += 1;
    // Only a clear top row leaves room to push. With r rising from 1, each row's contents move up
    // one and are exchanged with the row above. The empty top row's state therefore ends in row 8,
    // which is then filled from the waiting row. offsetY + 50 keeps each moved animal drawn where
    // it was.
    if (TopRowClear()) {
        for (int r = 1; r < kGridSize; ++r)
            for (int c = 0; c < kGridSize; ++c) {
                Piece* upper = grid[size_t(c)][size_t(r - 1)].get();
                Piece* lower = grid[size_t(c)][size_t(r)].get();
                const Piece old = *upper;
                upper->kind = lower->kind;
                upper->rescued = lower->rescued;
                upper->walking = lower->walking;
                upper->abandoned = lower->abandoned;
                upper->flyTicks = lower->flyTicks;
                upper->offsetX = lower->offsetX;
                upper->alpha = lower->alpha;
                upper->x = lower->x;
                upper->y = lower->y;
                upper->fallSpeed = lower->fallSpeed;
                upper->offsetY = lower->offsetY + 50;
                lower->kind = Kind::Empty;
                lower->rescued = old.rescued;
                lower->walking = old.walking;
                lower->abandoned = old.abandoned;
                lower->flyTicks = old.flyTicks;
                lower->offsetX = old.offsetX;
                lower->alpha = old.alpha;
                lower->x = old.x;
                lower->y = old.y;
                lower->fallSpeed = old.fallSpeed;
                lower->offsetY = old.offsetY - 50;
            }
        for (int c = 0; c < kGridSize; ++c) {
            Piece* p = grid[size_t(c)][8].get();
            p->kind = nextRow[size_t(c)]->kind;
            p->rescued = p->walking = p->abandoned = false;
            p->flyTicks = 0;
            p->offsetX = 0;
            p->offsetY = 50;
            p->alpha = 255;
            p->col = c;
            p->row = 8;
            p->x = float(CellX(c));
            p->y = float(CellY(8));
            p->fallSpeed = 1;
        }
        DrawWaitingRow();
        // Group membership changed under the pointer, so the group there is selected again.
        SelectGroup(ColAt(pointer.lastMouseX), RowAt(pointer.lastMouseY));
    } else {
        if (!hero.aboard) {
            hero.aboard = true;
            hero.frame = 0;
        }
        host->PlaySample(Sample::LevelUp);
        flow.state = BoardState::Boarding;
    }
    // If the push itself filled the top row, the hero is set aboard at frame 0 while play goes on.
    if (!TopRowClear() && flow.state != BoardState::Boarding) {
        hero.aboard = true;
        hero.frame = 0;
    }
}

void Board::DrawWaitingRow() {
    for (auto& p : nextRow) {
        // The number of kinds on offer is capped at 13.
        p->kind = Random(std::min(stampede.kinds, 13));
        p->offsetY = 50;
    }
}

// Closes gaps toward column 4: columns 5 to 8 shift left into an empty neighbour and columns 3 to
// 0 shift right. Column 4 itself never moves.
void Board::CloseStep() {
    // Exchanges the contents of two columns. The moved animals start drawn where they were
    // (offsetX), and offsetY travels with them only when moving right.
    auto move = [this](int from, int to, int toShift, bool carryOffsetY) {
        for (int r = 0; r < kGridSize; ++r) {
            Piece* src = grid[size_t(from)][size_t(r)].get();
            Piece* dst = grid[size_t(to)][size_t(r)].get();
            const Piece old = *dst;
            dst->kind = src->kind;
            dst->rescued = src->rescued;
            dst->walking = src->walking;
            dst->flyTicks = src->flyTicks;
            dst->alpha = src->alpha;
            dst->x = src->x;
            dst->y = src->y;
            dst->fallSpeed = src->fallSpeed;
            dst->offsetX = src->offsetX + toShift;
            dst->offsetY = carryOffsetY ? src->offsetY : old.offsetY;
            src->kind = old.kind;
            src->rescued = old.rescued;
            src->walking = old.walking;
            src->flyTicks = old.flyTicks;
            src->alpha = old.alpha;
            src->x = old.x;
            src->y = old.y;
            src->fallSpeed = old.fallSpeed;
            src->offsetX = old.offsetX - 50;
            src->offsetY = old.offsetY;
        }
    };
    // Because each loop runs outward, a block moves as a whole. For example, with column 5 empty
    // and columns 6 and 7 full, 6 moves into 5, then 7 moves into the now-empty 6, one column per
    // call.
    for (int c = 5; c <= 8; ++c)
        if (!ColumnEmpty(c) && ColumnEmpty(c - 1)) move(c, c - 1, 50, false);
    for (int c = 3; c >= 0; --c)
        if (!ColumnEmpty(c) && ColumnEmpty(c + 1)) move(c, c + 1, -50, true);
}

} // namespace Kalder
