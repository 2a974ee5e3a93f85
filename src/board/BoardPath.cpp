// Trails for the pointer, moves left and hints (the searches are TrailFinder's).
#include "board/Board.h"
#include "framework/Random.h"

namespace Kalder {

namespace {
// Neighbour order of the Puzzle swap tests: right, left, down, up.
constexpr int kSwapDc[4] = {1, -1, 0, 0};
constexpr int kSwapDr[4] = {0, 0, 1, -1};
// Random draws a hint may take before it gives up; only reached if the board changes under it.
constexpr int kMaxHintDraws = 1000000;
} // namespace

bool Board::BuildTrail(int fromCol, int fromRow, int toCol, int toRow) {
    ResetPathState();
    return trails.BuildTrail(GridView(grid), flow.state == BoardState::Playing, fromCol, fromRow, toCol, toRow);
}

void Board::ResetPathState() {
    trails.Clear();
    for (auto& column : grid)
        for (auto& p : column)
            if (p) p->targeted = false;
}

bool Board::HasPartner(const Piece* p, int, int) const {
    for (auto& column : grid)
        for (auto& q : column) {
            if (q->IsLeaving() || q.get() == p || q->kind != p->kind) continue;
            if (HasClearPath(q.get(), p)) return true;
        }
    return false;
}

bool Board::PuzzleSwapMakesLine(int col, int row, int ncol, int nrow) {
    std::swap(grid[size_t(col)][size_t(row)], grid[size_t(ncol)][size_t(nrow)]);
    bool line = LineThrough(col, row);
    std::swap(grid[size_t(col)][size_t(row)], grid[size_t(ncol)][size_t(nrow)]);
    return line;
}

bool Board::AnyMoveLeft() {
    if (session.gameType == GameType::Puzzle) {
        for (int c = 0; c < kGridSize; ++c)
            for (int r = 0; r < kGridSize; ++r)
                for (int d = 0; d < 4; ++d) {
                    int nc = c + kSwapDc[d], nr = r + kSwapDr[d];
                    if (InGrid(nc, nr) && PuzzleSwapMakesLine(c, r, nc, nr)) return true;
                }
        return false;
    }
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            const Piece* p = grid[size_t(c)][size_t(r)].get();
            if (p->IsPlayable() && HasPartner(p, c, r)) return true;
        }
    return false;
}

void Board::ShowHint() {
    ClearHints();
    if (!host->HintsOn() || !AnyMoveLeft()) return;
    if (session.gameType == GameType::Puzzle) {
        for (int draws = 0; draws < kMaxHintDraws; ++draws) {
            int c = Random(9);
            int r = Random(9);
            for (int d = 0; d < 4; ++d) {
                int nc = c + kSwapDc[d], nr = r + kSwapDr[d];
                if (!InGrid(nc, nr) || !PuzzleSwapMakesLine(c, r, nc, nr)) continue;
                grid[size_t(c)][size_t(r)]->hinted = true;
                grid[size_t(nc)][size_t(nr)]->hinted = true;
                draws = kMaxHintDraws;
                break;
            }
        }
    } else {
        for (int draws = 0; draws < kMaxHintDraws; ++draws) {
            int ac, ar, bc, br;
            if (draws == 0) {
                ac = Random(9);
                ar = Random(9);
                bc = Random(9);
                br = Random(9);
            } else {
                bc = Random(9);
                br = Random(9);
                ac = Random(9);
                ar = Random(9);
            }
            Piece* a = grid[size_t(ac)][size_t(ar)].get();
            Piece* b = grid[size_t(bc)][size_t(br)].get();
            if (a == b || !a->IsAnimal() || a->kind != b->kind || !HasClearPath(a, b)) continue;
            a->hinted = true;
            b->hinted = true;
            break;
        }
        if (CountEmpty() < 2) ShowTip(0);
    }
    tips.hintPulse = 250;
    tips.hintDir = -1;
}

} // namespace Kalder
