#pragma once
#include <array>
#include <memory>
#include <utility>

#include "board/BoardTypes.h"
#include "board/Piece.h"

namespace Kalder {

// The board's 9 by 9 cells, [col][row]. Every cell holds a piece, also an empty one.
using Grid = std::array<std::array<std::unique_ptr<Piece>, kGridSize>, kGridSize>;
// The waiting row below the grid that a Stampede round pushes up.
using GridRow = std::array<std::unique_ptr<Piece>, kGridSize>;
using Cell = std::pair<int, int>;

// A read-only look at a grid: what the searches need, so that they cannot change the board.
class GridView {
public:
    GridView() = default; // views nothing: only to be assigned
    explicit GridView(const Grid& grid) : grid_(&grid) {}
    // The piece of a cell inside the grid (never null there).
    const Piece& operator()(int col, int row) const { return *(*grid_)[size_t(col)][size_t(row)]; }
    // The piece of a cell, or null outside the grid.
    const Piece* At(int col, int row) const { return InGrid(col, row) ? &(*this)(col, row) : nullptr; }

private:
    const Grid* grid_ = nullptr;
};

} // namespace Kalder
