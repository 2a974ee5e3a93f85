#pragma once
#include <vector>

#include "board/BoardTypes.h"

namespace Kalder {

// One cell of a trail: the cell and its pixel position.
struct TrailSegment {
    int col = 0, row = 0;
    int x = 0, y = 0;
    TrailSegment() = default;
    TrailSegment(int c, int r) : col(c), row(r), x(CellX(c)), y(CellY(r)) {}
};

// The record held by every grid cell, also an empty one. Its col and row say where it is shown and
// stands logically; they differ from its slot while it walks towards its partner.
struct Piece {
    int col = 0, row = 0;
    int origCol = 0, origRow = 0;
    float x = 0, y = 0;
    int kind = Kind::Empty;
    int alpha = 255;
    int offsetX = 0, offsetY = -475; // a new piece starts above its cell and drops in
    int fallSpeed = 0;
    bool targeted = false;
    bool rescued = false;
    bool abandoned = false;
    bool hinted = false;
    bool walking = false;
    bool dropping = false;
    int pathStep = 0;
    bool leader = true;
    Piece* partner = nullptr;
    double flySize = 50.0;
    std::vector<TrailSegment> path;
    bool inSwap = false;
    bool matched = false;
    int idleFrame = 0;
    int flyTicks = 0;

    Piece() = default;
    Piece(int c, int r) : col(c), row(r), origCol(c), origRow(r), x(float(CellX(c))), y(float(CellY(r))) {}

    bool IsAnimal() const { return Kind::IsAnimal(kind); }
    // Can be walked through by the clear-path search on the live grid.
    bool IsFree() const { return kind == Kind::Empty || rescued || abandoned || walking; }
    // An animal still standing on the board, ready to be paired.
    bool IsPlayable() const { return IsAnimal() && !rescued && !abandoned && !walking; }
    bool IsLeaving() const { return rescued || abandoned || walking; }
};

} // namespace Kalder
