#pragma once
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "board/Grid.h"
#include "board/Piece.h"

namespace Kalder {

// What a new level is made of: the animal kinds drawn from and the blocks and crates placed.
struct LevelPlan {
    int kinds = 0;
    int blocks = 0;
    int crates = 0;
    // The plan for a game type at an effective level (level plus difficulty).
    static LevelPlan For(int type, int effectiveLevel, int difficulty);
};

// Lays a new level out on the live grid: obstacles that leave the animals room to get out, the
// animals two of a kind at a time (a Stampede's lower rows and waiting row at random), and, for
// Action and Strategy, MakeSolvable: a proof on a scratch copy that the level can be cleared,
// swapping kinds where the proof gets stuck. The pairs it took are kept as the solve order. Every
// draw comes from the process random source, in the order the game has always drawn them.
class LevelGenerator {
public:
    using SolveOrder = std::vector<std::pair<Cell, Cell>>;

    LevelGenerator(Grid& grid, GridRow& nextRow) : grid_(grid), nextRow_(nextRow) {}

    void PlaceObstacles(int blocks, int crates);
    // Most cells of the obstacle layout (all but one) could be paired off, were every cell an animal
    // of one kind.
    bool ObstacleCheckPasses();
    // Fills every empty cell, two animals of a kind at a time; afterEachAnimal runs after each one
    // is placed (Puzzle removes the lines it makes at once).
    void FillWithAnimals(int kinds, const std::function<void()>& afterEachAnimal);
    void FillStampede();
    // Pairs the animals off on a scratch copy (with gravity, holes close from above as in play);
    // false when the level cannot be made solvable and must be generated again.
    bool MakeSolvable(bool gravity);
    // The pairs the last MakeSolvable removed, as (origCol, origRow) cells, in order: a witness
    // that the level can be cleared.
    const SolveOrder& Solution() const { return solveOrder_; }

private:
    int CountEmpty() const;
    void CopyGridToScratch();
    bool ScratchPairOff(int col, int row);
    void ScratchCloseHole(int col, int row);
    // Every cell a clear path from (col, row) reaches on the scratch grid.
    void ScratchReach(int col, int row, bool reach[kGridSize][kGridSize]) const;

    Grid& grid_;
    GridRow& nextRow_;
    std::array<std::array<Piece, kGridSize>, kGridSize> scratch_;
    SolveOrder solveOrder_;
    bool gravity_ = false;
};

} // namespace Kalder
