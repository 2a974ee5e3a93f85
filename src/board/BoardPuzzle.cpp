// Puzzle: lines of three, swaps and cascades.
#include <algorithm>

#include "board/Board.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder {

// Marks every line of three or more same-kind animals, then either rescues the marked ones (save
// true, in play) or empties them (generation), refills the top row and reports whether any line
// was found. A run of four is found as two overlapping triples, so its middle pieces are marked
// twice but handled once.
bool Board::MatchRows(bool save) {
    // Rescued animals still hold their kind, so they read as Empty here and cannot join a new
    // line.
    auto kindOf = [this](int c, int r) {
        const Piece* p = grid[size_t(c)][size_t(r)].get();
        return p->rescued ? Kind::Empty : p->kind;
    };
    bool found = false;
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            const int k = kindOf(c, r);
            if (!Kind::IsAnimal(k)) continue;
            Piece* first = grid[size_t(c)][size_t(r)].get();
            for (int axis = 0; axis < 2; ++axis) {
                const int dc = axis == 0 ? 1 : 0, dr = axis == 0 ? 0 : 1;
                // A triple starting at index 7 or 8 would run past the nine-cell grid, so only
                // starts 0 to 6 are tried on each axis.
                if ((axis == 0 ? c : r) >= 7) continue;
                if (kindOf(c + dc, r + dr) != k || kindOf(c + 2 * dc, r + 2 * dr) != k) continue;
                // While a level is being generated lines are only removed, silently.
                if (!first->matched && save) host->PlaySample(Sample::Win(k));
                first->matched = true;
                grid[size_t(c + dc)][size_t(r + dr)]->matched = true;
                grid[size_t(c + 2 * dc)][size_t(r + 2 * dr)]->matched = true;
                found = true;
            }
        }
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            Piece* p = grid[size_t(c)][size_t(r)].get();
            if (!p->matched) continue;
            if (save) {
                ClearHints();
                p->rescued = true;
                p->x = float(CellX(c));
                p->y = float(CellY(r));
                // Each animal scores (difficulty + 1) * 10: at difficulty 2 a line of three gives
                // 3 * 30 = 90 points.
                AddPoints((session.difficulty + 1) * 10, 1, Kind::KindColor(p->kind), c, r);
                waterY = std::min(waterY + 1, height - 20);
                comboFlash = 3;
                session.CountBonusAnimals(1); // generation removes lines too, but those were never saved
            } else {
                p->kind = Kind::Empty;
            }
            p->matched = false;
            ClearHints();
        }
    RefillTopRow(session.difficulty / 4 + 7);
    return found;
}

// Measures the run of equal kinds through the cell on each axis, with 8 as the last index. For
// example, with equal kinds at columns 3, 4 and 5 and col 4, left stops at 3 and right at 5, a run
// of 3.
bool Board::LineThrough(int col, int row) const {
    const int k = grid[size_t(col)][size_t(row)]->kind;
    auto same = [&](int c, int r) { return grid[size_t(c)][size_t(r)]->kind == k; };
    int left = col, right = col, up = row, down = row;
    while (left > 0 && same(left - 1, row)) --left;
    while (right < 8 && same(right + 1, row)) ++right;
    while (up > 0 && same(col, up - 1)) --up;
    while (down < 8 && same(col, down + 1)) ++down;
    return right - left + 1 >= 3 || down - up + 1 >= 3;
}

// Exchanges only the two kinds, not the pieces. On each axis where they differ, each piece is
// offset by 50 toward the cell its new kind came from. Both are flagged inSwap so PuzzleChecks can
// find them again.
void Board::StartSwap(Piece* s, Piece* h) {
    std::swap(s->kind, h->kind);
    if (s->col < h->col) {
        s->offsetX += 50;
        h->offsetX -= 50;
    } else if (s->col > h->col) {
        s->offsetX -= 50;
        h->offsetX += 50;
    }
    if (s->row < h->row) {
        s->offsetY += 50;
        h->offsetY -= 50;
    } else if (s->row > h->row) {
        s->offsetY -= 50;
        h->offsetY += 50;
    }
    s->inSwap = true;
    h->inSwap = true;
    selected = nullptr;
    state = BoardState::Swapping;
}

void Board::PuzzleChecks(TickFlags& tick) {
    // After a fall settles, lines formed by refills are drained: MatchRows repeats until a pass
    // finds none, and clearing tick.settled keeps this tick from counting as settled.
    if (state == BoardState::Settling && tick.settled) {
        if (!MatchRows(true)) {
            state = BoardState::Playing;
        } else {
            while (MatchRows(true)) tick.settled = false;
            host->PlaySample(Sample::Pop);
        }
    }
    if (state == BoardState::Swapping && tick.settled) {
        tick.animating = true;
        if (MatchRows(true)) {
            while (MatchRows(true)) state = BoardState::Settling;
            host->PlaySample(Sample::Pop);
        } else {
            // No line: the swap is undone with the same kind exchange and offsets as StartSwap.
            // The two inSwap pieces are taken as the first and last met in column-major order.
            state = BoardState::SwappingBack;
            Piece* a = nullptr;
            Piece* b = nullptr;
            for (auto& column : grid)
                for (auto& p : column)
                    if (p->inSwap) {
                        if (!a) a = p.get();
                        b = p.get();
                    }
            if (a && b && a != b) {
                std::swap(a->kind, b->kind);
                if (a->col < b->col) {
                    a->offsetX += 50;
                    b->offsetX -= 50;
                } else if (a->col > b->col) {
                    a->offsetX -= 50;
                    b->offsetX += 50;
                }
                if (a->row < b->row) {
                    a->offsetY += 50;
                    b->offsetY -= 50;
                } else if (a->row > b->row) {
                    a->offsetY -= 50;
                    b->offsetY += 50;
                }
                // Clearing settled stops the SwappingBack check below from ending the return in
                // this same tick.
                tick.settled = false;
            } else {
                // With fewer than two flagged pieces there is nothing to swap back.
                state = BoardState::Settling;
            }
        }
        for (auto& column : grid)
            for (auto& p : column) p->inSwap = false;
    }
    if (state == BoardState::SwappingBack && tick.settled) state = BoardState::Playing;
}

} // namespace Kalder
