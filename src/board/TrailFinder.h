#pragma once
#include <array>
#include <vector>

#include "board/Grid.h"
#include "board/Piece.h"

namespace Kalder {

// The two searches between cells of a grid. The clear path decides whether two animals may be
// paired: a route through free cells with any number of turns. The trail is the route drawn and
// walked for a pair: the least cost, where a cell costs 1 and a turn 1 more, kept as at most 50
// straight segments, among equal routes the first of a depth-first search right, down, left, up.
// Standing animals, blocks and crates block the trail only while the level is being played.
class TrailFinder {
public:
    static constexpr int kWaypoints = 50;

    static bool HasClearPath(GridView grid, const Piece* a, const Piece* b);

    // Searches the trail between two cells; false when there is none. Forgets the last trail.
    bool FindTurnPath(GridView grid, bool blocking, int fromCol, int fromRow, int toCol, int toRow);
    // FindTurnPath, then lays the trail's cells, from the first cell to the last.
    bool BuildTrail(GridView grid, bool blocking, int fromCol, int fromRow, int toCol, int toRow);
    void Clear() { trail_.clear(); }

    const std::vector<TrailSegment>& Trail() const { return trail_; }
    // The last search: the route's cost (100000 when none was found), the index of its last
    // waypoint (-1 when none) and the corners of the route (the target after the last one).
    int BestCost() const { return bestCost_; }
    int PathLast() const { return pathLast_; }
    const std::array<Cell, kWaypoints + 1>& Waypoints() const { return waypoints_; }

private:
    bool Blocks(int col, int row) const;
    int LeastTrailCost(int fromCol, int fromRow, int toCol, int toRow) const;
    bool SegmentSearch(int x, int y, int depth, int cost, int toCol, int toRow, std::array<Cell, kWaypoints>& work);

    GridView grid_; // the grid of the search in progress
    bool blocking_ = false;
    std::vector<TrailSegment> trail_;
    std::array<Cell, kWaypoints + 1> waypoints_{}; // one more than the search fills: the target
    std::array<std::array<int, kGridSize>, kGridSize> costGrid_{};
    int pathLast_ = -1;
    int bestCost_ = 100000;
};

} // namespace Kalder
