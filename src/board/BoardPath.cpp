// The clear-path rule, the trail search and hints.
#include <cstdlib>

#include "board/Board.h"
#include "framework/Random.h"

namespace Kalder {

namespace {
// Neighbour order of the breadth-first search: left, up, down, right.
constexpr int kBfsDc[4] = {-1, 0, 0, 1};
constexpr int kBfsDr[4] = {0, -1, 1, 0};
// Direction order of the segment search: right, down, left, up.
constexpr int kSegDc[4] = {1, 0, -1, 0};
constexpr int kSegDr[4] = {0, 1, 0, -1};
// Neighbour order of the Puzzle swap tests: right, left, down, up.
constexpr int kSwapDc[4] = {1, -1, 0, 0};
constexpr int kSwapDr[4] = {0, 0, 1, -1};
// Random draws a hint may take before it gives up; only reached if the board changes under it.
constexpr int kMaxHintDraws = 1000000;
} // namespace

bool Board::HasClearPath(const Piece* a, const Piece* b) const {
    if (!a || !b || !InGrid(a->col, a->row)) return false;
    bool seen[kGridSize][kGridSize] = {};
    int queue[kGridSize * kGridSize];
    int head = 0, tail = 0;
    queue[tail++] = a->col * 9 + a->row;
    seen[a->col][a->row] = true;
    while (head < tail) {
        int c = queue[head] / 9, r = queue[head] % 9;
        ++head;
        for (int d = 0; d < 4; ++d) {
            int nc = c + kBfsDc[d], nr = r + kBfsDr[d];
            if (!InGrid(nc, nr) || seen[nc][nr]) continue;
            seen[nc][nr] = true;
            const Piece* n = grid[size_t(nc)][size_t(nr)].get();
            if (n == b) return true;
            if (n->IsFree()) queue[tail++] = nc * 9 + nr;
        }
    }
    return false;
}

bool Board::Blocks(int col, int row) const {
    if (state != BoardState::Playing) return false;
    const Piece* p = grid[size_t(col)][size_t(row)].get();
    bool solid = p->IsAnimal() || p->kind == Kind::Block || p->kind == Kind::Crate;
    return solid && !p->rescued && !p->abandoned;
}

bool Board::SegmentSearch(int x0, int y0, int depth, int cost, int toCol, int toRow,
                          std::array<Cell, kWaypoints>& work) {
    bool success = false;
    for (int d = 0; d < 4; ++d) {
        int s = 2;
        for (int cx = x0 + kSegDc[d], cy = y0 + kSegDr[d]; InGrid(cx, cy); cx += kSegDc[d], cy += kSegDr[d], ++s) {
            if (cx == toCol && cy == toRow) {
                if (cost + s < bestCost) {
                    std::copy(work.begin(), work.end(), waypoints.begin());
                    pathLast = depth;
                    bestCost = cost + s;
                }
                return true;
            }
            if (Blocks(cx, cy)) break;
            if (depth < kWaypoints) {
                work[size_t(depth)] = {cx, cy};
                if (cost + s < costGrid[size_t(cx)][size_t(cy)]) {
                    costGrid[size_t(cx)][size_t(cy)] = cost + s;
                    // A search from here can only find routes of at least this cost; one that
                    // cannot beat the best route so far would change nothing, so it is skipped.
                    const int dx = std::abs(cx - toCol), dy = std::abs(cy - toRow);
                    const int bound = cost + s + dx + dy + (dx == 0 || dy == 0 ? 1 : 2);
                    if (bound < bestCost && SegmentSearch(cx, cy, depth + 1, cost + s, toCol, toRow, work))
                        success = true;
                }
            }
        }
    }
    return success;
}

int Board::LeastTrailCost(int fromCol, int fromRow, int toCol, int toRow) const {
    // Uniform-cost search over (cell, heading): going on costs 1, a new segment 2 (one for the
    // cell, one for the turn), the first cell of the route 2.
    constexpr int kStates = kGridSize * kGridSize * 4;
    constexpr int kUnreached = 1 << 30;
    int dist[kStates];
    std::fill(std::begin(dist), std::end(dist), kUnreached);
    int bucket[3][kStates * 5];
    int count[3] = {0, 0, 0};
    auto push = [&](int c, int r, int d, int g) {
        if (!InGrid(c, r)) return;
        const int id = (c * kGridSize + r) * 4 + d;
        if (g >= dist[id]) return;
        dist[id] = g;
        bucket[g % 3][count[g % 3]++] = id;
    };
    for (int d = 0; d < 4; ++d) push(fromCol + kSegDc[d], fromRow + kSegDr[d], d, 2);
    for (int g = 2, empty = 0; empty < 3; ++g) {
        int& n = count[g % 3];
        if (n == 0) {
            ++empty;
            continue;
        }
        empty = 0;
        for (int i = 0; i < n; ++i) {
            const int id = bucket[g % 3][i];
            if (dist[id] != g) continue;
            const int c = id / 4 / kGridSize, r = id / 4 % kGridSize, d = id % 4;
            if (c == toCol && r == toRow) return g;
            if (Blocks(c, r)) continue;
            push(c + kSegDc[d], r + kSegDr[d], d, g + 1);
            for (int d2 = 0; d2 < 4; ++d2)
                if (d2 != d) push(c + kSegDc[d2], r + kSegDr[d2], d2, g + 2);
        }
        n = 0;
    }
    return -1;
}

bool Board::FindTurnPath(int fromCol, int fromRow, int toCol, int toRow) {
    ResetPathState();
    pathLast = -1;
    bestCost = 100000;
    std::array<Cell, kWaypoints> work{};
    // The least cost of any route bounds the search from the start. The depth-first search may
    // be unable to reach that cost (its routes are limited to 50 segments); then it runs again
    // unbounded, and in both cases it keeps the very route the unbounded search keeps.
    const int least = LeastTrailCost(fromCol, fromRow, toCol, toRow);
    if (least < 0) return false;
    for (int attempt = 0; attempt < 2 && pathLast == -1; ++attempt) {
        for (auto& column : costGrid) column.fill(999999);
        bestCost = attempt == 0 ? least + 1 : 100000;
        SegmentSearch(fromCol, fromRow, 0, 0, toCol, toRow, work);
    }
    if (pathLast == -1) bestCost = 100000;
    return pathLast != -1;
}

bool Board::BuildTrail(int fromCol, int fromRow, int toCol, int toRow) {
    ResetPathState();
    FindTurnPath(fromCol, fromRow, toCol, toRow);
    if (pathLast < 0) return false;
    waypoints[size_t(pathLast)] = {toCol, toRow};
    if (!InGrid(toCol, toRow)) return false;
    int c = fromCol, r = fromRow;
    int goal = 0;
    // A route never covers more cells than the grid has; the bound only guards against bad input.
    for (int steps = 0; steps < 4 * kGridSize * kGridSize; ++steps) {
        trail.emplace_back(c, r);
        if (c == toCol && r == toRow) break;
        if (c == waypoints[size_t(goal)].first && r == waypoints[size_t(goal)].second && goal < pathLast) ++goal;
        auto [gc, gr] = waypoints[size_t(goal)];
        if (c != gc)
            c += c < gc ? 1 : -1;
        else if (r != gr)
            r += r < gr ? 1 : -1;
    }
    return true;
}

void Board::ResetPathState() {
    trail.clear();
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
    hintPulse = 250;
    hintDir = -1;
}

} // namespace Kalder
