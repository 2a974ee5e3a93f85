#pragma once
#include "graphics/Color.h"

namespace Kalder {

// Game types as the application stores them (2 is not used).
namespace GameType {
enum : int { Action = 1, Strategy = 3, Puzzle = 4, Stampede = 5 };
inline bool IsValid(int t) { return t == Action || t == Strategy || t == Puzzle || t == Stampede; }
} // namespace GameType

// The board's state machine, in the order the saved game stores it.
namespace BoardState {
enum : int {
    Intro = 0,
    Playing = 1,
    Flooding = 2,
    Boarding = 3,
    Departing = 4,
    OutOfMoves = 5,
    Abandoning = 6,
    Swapping = 7,
    SwappingBack = 8,
    Settling = 9,
};
inline bool IsValid(int s) { return s >= Intro && s <= Settling; }
} // namespace BoardState

// Piece kinds: 0..12 are the animals, 13 is never used.
namespace Kind {
constexpr int AnimalCount = 13;
constexpr int Pig = 0;
constexpr int Empty = 14;
constexpr int Block = 15;
constexpr int Crate = 16;
inline bool IsAnimal(int k) { return k >= 0 && k < AnimalCount; }
inline bool IsValid(int k) { return IsAnimal(k) || k == Empty || k == Block || k == Crate; }
// The colour of the floating score texts of a kind.
Color KindColor(int kind);
} // namespace Kind

// Cell geometry: 9 by 9 cells of 50 pixels, the first at (178, 16).
constexpr int kGridSize = 9;
constexpr int kCellSize = 50;
constexpr int kBoardWidth = 640;
constexpr int kBoardHeight = 480;
constexpr int CellX(int col) { return 178 + 50 * col; }
constexpr int CellY(int row) { return 16 + 50 * row; }
constexpr int ColAt(int x) { return (x >= 178 && (x - 178) / 50 < 9) ? (x - 178) / 50 : -1; }
constexpr int RowAt(int y) { return (y >= 16 && (y - 16) / 50 < 9) ? (y - 16) / 50 : -1; }
constexpr bool InGrid(int col, int row) { return col >= 0 && col < 9 && row >= 0 && row < 9; }

} // namespace Kalder
