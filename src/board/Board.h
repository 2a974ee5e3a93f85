#pragma once
// The board widget: the rules and state of one level of play. Its code is split by topic:
//   BoardSetup.cpp     construction, the start of a level, counting helpers
//   BoardPath.cpp      the pointer's trail, moves left, hints
//   BoardPairing.cpp   pairs, points, combos, the walk, the flights
//   BoardFalling.cpp   gravity, falling, no moves and the abandon sequence
//   BoardPuzzle.cpp    Puzzle rows and swaps
//   BoardStampede.cpp  Stampede groups, rising rows, closing columns
//   BoardInput.cpp     mouse input
//   BoardUpdate.cpp    the per-tick state machine and level end
//   BoardEffects.cpp   fish, bubbles, floating texts, sparkles
//   BoardSave.cpp      saved games: one list of the saved fields, both ways
// Beside it: LevelGenerator lays new levels out, TrailFinder searches paths on a grid, GameSession
// holds the game's progress across levels, BoardHost is the application as the board sees it.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardDrawer.h"
#include "board/BoardHost.h"
#include "board/BoardParts.h"
#include "board/BoardTypes.h"
#include "board/Effects.h"
#include "board/GameSession.h"
#include "board/Grid.h"
#include "board/LevelGenerator.h"
#include "board/MersenneRandom.h"
#include "board/Piece.h"
#include "board/TrailFinder.h"
#include "framework/ButtonListener.h"
#include "framework/Widget.h"

namespace Kalder {

struct SavedGame;

// One level of play on the 9 by 9 grid: the pairing, the flood, the no-moves sequence, the Puzzle
// and Stampede variants, and the level's end, advanced one update at a time. Its state is the
// BoardParts it privately inherits (read through View()); the game's progress across levels is the
// session's, and what it needs of the application goes through the host.
class Board : public Widget, public ButtonListener, private BoardParts {
public:
    // Makes the board and starts its first level of the session's game (or restores the saved one
    // when loadPending).
    Board(BoardHost* host, GameSession& session, bool loadPending);
    ~Board() override;

    // Widget
    void Draw(Graphics& g) override;
    void Update() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void KeyChar(char) override {}
    void KeyUp(int) override {}

    // Level setup
    void StartLevel();
    void CreateEmptyGrid();
    int CountEmpty() const;
    int CountPlayable() const;
    bool BoardCleared() const;
    void ShowTip(int i);
    void ShowCombo(int n, int t);
    void ClearHints();
    void ClearSelection();
    // Makes the current grid solvable (see LevelGenerator); false when it cannot be.
    bool MakeSolvable() { return generator.MakeSolvable(flow.gravity); }
    // The pairs that clear the level as generated, in order.
    const LevelGenerator::SolveOrder& SolveOrder() const { return generator.Solution(); }

    // Paths
    bool HasClearPath(const Piece* a, const Piece* b) const { return TrailFinder::HasClearPath(GridView(grid), a, b); }
    // The trail from one cell to another, the path a pair will walk; false when there is none.
    bool BuildTrail(int fromCol, int fromRow, int toCol, int toRow);
    const std::vector<TrailSegment>& Trail() const { return trails.Trail(); }
    void ResetPathState();
    bool HasPartner(const Piece* p, int col, int row) const;
    bool AnyMoveLeft();
    void ShowHint();

    // Pairs
    void MakePair(Piece* first, Piece* second);
    void RescueSelectedPair();
    void AddPoints(int points, int multiplier, const Color& color, int col, int row);
    void AddSparkle(int x, int y);

    // Falling and no moves
    void DeclareNoMoves();
    void AbandonNextPair();

    // Puzzle
    bool MatchRows(bool save);
    bool LineThrough(int col, int row) const;

    // Stampede
    void SelectGroup(int col, int row);
    void RescueGroup();
    void PushStampedeRow();

    // Flow
    void EndLevel();
    void GameLost();
    void SpawnFishes(int n, bool fromSides);

    // Saved games
    bool SaveGame(int slot);
    bool LoadGame(int slot);
    // The saved form of the board's state, and its restoration (used by SaveGame and LoadGame).
    SavedGame Capture() const;
    void Restore(const SavedGame& saved);

    // Grid access
    Piece* At(int col, int row) const { return InGrid(col, row) ? grid[size_t(col)][size_t(row)].get() : nullptr; }
    Piece* PieceAtPoint(int px, int py) const { return At(ColAt(px), RowAt(py)); }

    // What the renderer and the screens read.
    const BoardParts& View() const { return *this; }
    void SetDrawer(BoardDrawer* d) { drawer = d; }
    void SetPaused(bool p) { flow.paused = p; }

private:
    friend struct BoardTestAccess; // tests set up and inspect positions directly

    struct TickFlags {
        bool animating = false;
        bool settled = true;
        bool landed = false;
    };

    // paths
    bool PuzzleSwapMakesLine(int col, int row, int ncol, int nrow);
    // pairs and flights
    void WalkStep(Piece* p);
    void FlyToArk(Piece* q);
    void FlyOffBoard(Piece* q);
    int AbandonPenalty() const;
    void AbandonPiece(Piece* q, bool playAbandon);
    // falling
    bool SlotOpen(int col, int row) const;
    bool GravityStep(int col, int row);
    void FallStep(Piece* p, TickFlags& tick);
    void PuzzleRefill(TickFlags& tick);
    // Drops a new random animal of `kinds` into every empty top cell; true when any was dropped.
    bool RefillTopRow(int kinds);
    bool NothingMoving() const;
    void NoMovesCheck(const TickFlags& tick);
    void AbandonSequence();
    // puzzle
    void StartSwap(Piece* s, Piece* h);
    void PuzzleChecks(TickFlags& tick);
    // stampede
    bool ColumnEmpty(int col) const;
    bool TopRowClear() const;
    void GrowGroup(int col, int row, int kind);
    void RiseStep();
    void CloseStep();
    // update
    void HeroIdle();
    void PiecePass(TickFlags& tick);
    void IntroStep(TickFlags& tick);
    bool PieceWaiting(bool animalsOnly) const;
    void Flights(TickFlags& tick);
    void Thunder();
    void WarningStep();
    void WaterAndEndStates();
    void UpdateFishes();
    void UpdateBubbles();
    void UpdateFloatTexts();
    void UpdateSparkles();
    // Every field of the saved game with the live field it holds (BoardSave.cpp).
    template <class Self, class Saved, class Visit>
    static void SavedFields(Self& board, Saved& saved, Visit visit);
    // Drops every reference to a piece that is about to be freed.
    void Forget(const Piece* p);
    bool Every(int n) const { return n > 0 && updateCount % n == 0; }
    int WaterStep() const;

    BoardHost* host;
    GameSession& session;
    BoardDrawer* drawer = nullptr; // paints the board; nothing is drawn without one
    LevelGenerator generator{grid, nextRow};
    TrailFinder trails;
    MersenneRandom random; // saved with the game; play draws from the process random source
};

} // namespace Kalder
