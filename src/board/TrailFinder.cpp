#include "board/TrailFinder.h"

#include <algorithm>
#include <cstdlib>

namespace Kalder {

namespace {
// Neighbour order of the breadth-first search: left, up, down, right.
constexpr int kBfsDc[4] = {-1, 0, 0, 1};
constexpr int kBfsDr[4] = {0, -1, 1, 0};
// Direction order of the segment search: right, down, left, up.
constexpr int kSegDc[4] = {1, 0, -1, 0};
constexpr int kSegDr[4] = {0, 1, 0, -1};
} // namespace

bool TrailFinder::HasClearPath(GridView grid, const Piece* a, const Piece* b) {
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
            const Piece* n = &grid(nc, nr);
            if (n == b) return true;
            if (n->IsFree()) queue[tail++] = nc * 9 + nr;
        }
    }
    return false;
}

bool TrailFinder::Blocks(int col, int row) const {
    if (!blocking_) return false;
    const Piece& p = grid_(col, row);
    bool solid = p.IsAnimal() || p.kind == Kind::Block || p.kind == Kind::Crate;
    return solid && !p.rescued && !p.abandoned;
}

bool TrailFinder::SegmentSearch(int x0, int y0, int depth, int cost, int toCol, int toRow,
                                std::array<Cell, kWaypoints>& work) {
    bool success = false;
    for (int d = 0; d < 4; ++d) {
        int s = 2;
        for (int cx = x0 + kSegDc[d], cy = y0 + kSegDr[d]; InGrid(cx, cy); cx += kSegDc[d], cy += kSegDr[d], ++s) {
            if (cx == toCol && cy == toRow) {
                if (cost + s < bestCost_) {
                    std::copy(work.begin(), work.end(), waypoints_.begin());
                    pathLast_ = depth;
                    bestCost_ = cost + s;
                }
                return true;
            }
            if (Blocks(cx, cy)) break;
            if (depth < kWaypoints) {
                work[size_t(depth)] = {cx, cy};
                if (cost + s < costGrid_[size_t(cx)][size_t(cy)]) {
                    costGrid_[size_t(cx)][size_t(cy)] = cost + s;
                    // A search from here can only find routes of at least this cost; one that
                    // cannot beat the best route so far would change nothing, so it is skipped.
                    const int dx = std::abs(cx - toCol), dy = std::abs(cy - toRow);
                    const int bound = cost + s + dx + dy + (dx == 0 || dy == 0 ? 1 : 2);
                    if (bound < bestCost_ && SegmentSearch(cx, cy, depth + 1, cost + s, toCol, toRow, work))
                        success = true;
                }
            }
        }
    }
    return success;
}

int TrailFinder::LeastTrailCost(int fromCol, int fromRow, int toCol, int toRow) const {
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

bool TrailFinder::FindTurnPath(GridView grid, bool blocking, int fromCol, int fromRow, int toCol, int toRow) {
    grid_ = grid;
    blocking_ = blocking;
    trail_.clear();
    pathLast_ = -1;
    bestCost_ = 100000;
    std::array<Cell, kWaypoints> work{};
    // The least cost of any route bounds the search from the start. The depth-first search may
    // be unable to reach that cost (its routes are limited to 50 segments); then it runs again
    // unbounded, and in both cases it keeps the very route the unbounded search keeps.
    const int least = LeastTrailCost(fromCol, fromRow, toCol, toRow);
    if (least < 0) return false;
    for (int attempt = 0; attempt < 2 && pathLast_ == -1; ++attempt) {
        for (auto& column : costGrid_) column.fill(999999);
        bestCost_ = attempt == 0 ? least + 1 : 100000;
        SegmentSearch(fromCol, fromRow, 0, 0, toCol, toRow, work);
    }
    if (pathLast_ == -1) bestCost_ = 100000;
    return pathLast_ != -1;
}

bool TrailFinder::BuildTrail(GridView grid, bool blocking, int fromCol, int fromRow, int toCol, int toRow) {
    FindTurnPath(grid, blocking, fromCol, fromRow, toCol, toRow);
    if (pathLast_ < 0) return false;
    waypoints_[size_t(pathLast_)] = {toCol, toRow};
    if (!InGrid(toCol, toRow)) return false;
    int c = fromCol, r = fromRow;
    int goal = 0;
    // A route never covers more cells than the grid has; the bound only guards against bad input.
    for (int steps = 0; steps < 4 * kGridSize * kGridSize; ++steps) {
        trail_.emplace_back(c, r);
        if (c == toCol && r == toRow) break;
        if (c == waypoints_[size_t(goal)].first && r == waypoints_[size_t(goal)].second && goal < pathLast_) ++goal;
        auto [gc, gr] = waypoints_[size_t(goal)];
        if (c != gc)
            c += c < gc ? 1 : -1;
        else if (r != gr)
            r += r < gr ? 1 : -1;
    }
    return true;
}

} // namespace Kalder
