#pragma once
// The board widget: the rules and state of one level of play. Its code is split by topic:
//   BoardSetup.cpp     construction, the start of a level, counting helpers
//   BoardPath.cpp      the pointer's trail, moves left, hints
//   BoardPairing.cpp   pairs, points, combos, the walk, the flights
//   BoardFalling.cpp   gravity, falling, no moves and the abandon sequence
//   BoardPuzzle.cpp    Puzzle rows and swaps
//   BoardStampede.cpp  Stampede groups, rising rows, closing columns
//   BoardInput.cpp     mouse input
//   BoardKeys.cpp      keys and pads: the cursor, which clicks the cell it is on; pause and hint
//   BoardUpdate.cpp    the per-tick state machine and level end
//   BoardEffects.cpp   fish, bubbles, floating texts, sparkles
//   BoardSave.cpp      saved games: one list of the saved fields, both ways
// Beside it: LevelGenerator lays new levels out, TrailFinder searches paths on a grid, GameSession
// holds the game's progress across levels, BoardParts groups the board's state, BoardHost is the
// application as the board sees it.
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
    int UpdatesBeforeChange() const override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    using Widget::MouseUp;
    void MouseUp(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void KeyChar(char) override {}
    void KeyDown(int keyCode) override;
    void KeyUp(int) override {}
    bool TakesNavigationKeys() const override;

    // Keys and pads (BoardKeys.cpp)
    // Whether the cursor is drawn: keys are in use and the board is in play.
    bool KeyCursorShown() const;
    // Pauses until any key or click: the look and stopped time of a lost focus.
    void PauseByKey();
    bool PausedByKey() const { return flow.keyPaused; }
    // The hint the idle timer would show, now; false when there is none to give.
    bool HintNow();

    // Level setup
    void StartLevel();
    void CreateEmptyGrid();
    int CountPlayable() const;
    bool BoardCleared() const;
    void ClearHints();
    // Makes the current grid solvable (see LevelGenerator); false when it cannot be.
    bool MakeSolvable() { return generator.MakeSolvable(flow.gravity); }
    // The pairs that clear the level as generated, in order.
    const LevelGenerator::SolveOrder& SolveOrder() const { return generator.Solution(); }

    // Paths
    bool HasClearPath(const Piece* a, const Piece* b) const { return TrailFinder::HasClearPath(GridView(grid), a, b); }
    // The trail from one cell to another, the path a pair will walk; false when there is none.
    bool BuildTrail(int fromCol, int fromRow, int toCol, int toRow);
    const std::vector<TrailSegment>& Trail() const { return trails.Trail(); }
    bool AnyMoveLeft();
    void ShowHint();

    // Scoring, no moves, Puzzle lines and Stampede groups
    void AddPoints(int points, int multiplier, const Color& color, int col, int row);
    void DeclareNoMoves();
    void AbandonNextPair();
    bool MatchRows(bool save);
    void SelectGroup(int col, int row);

    // Saved games. SaveGame keeps the game in progress in the slot's file (at a level summary, the
    // next level); false when nothing was kept: the game is over (its file is deleted), this run keeps
    // no files, or the write failed, which `problem` then explains (without it the host is told).
    bool SaveGame(int slot, std::string* problem = nullptr);
    bool LoadGame(int slot);
    // The saved form of the board's state (used by SaveGame).
    SavedGame Capture() const;

    Piece* At(int col, int row) const { return InGrid(col, row) ? grid[size_t(col)][size_t(row)].get() : nullptr; }

    // What the renderer and the screens read.
    const BoardParts& View() const { return *this; }
    void SetDrawer(BoardDrawer* d) { drawer = d; }
    void SetPaused(bool p) {
        flow.paused = p;
        flow.keyPaused = false;
    }

private:
    friend struct BoardTestAccess; // tests set up and inspect positions directly

    struct TickFlags {
        bool animating = false;
        bool settled = true;
        bool landed = false;
    };

    // setup, tips and selection
    int CountEmpty() const;
    void ShowTip(int i);
    void ShowCombo(int n, int t);
    void ClearSelection();
    // paths
    void ResetPathState();
    bool HasPartner(const Piece* p, int col, int row) const;
    bool PuzzleSwapMakesLine(int col, int row, int ncol, int nrow);
    // pairs and flights
    void MakePair(Piece* first, Piece* second);
    void RescueSelectedPair();
    void AddSparkle(int x, int y);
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
    bool LineThrough(int col, int row) const;
    void StartSwap(Piece* s, Piece* h);
    void PuzzleChecks(TickFlags& tick);
    // stampede
    void RescueGroup();
    void PushStampedeRow();
    // Draws the kinds of the row waiting below the board (saved games do not hold it).
    void DrawWaitingRow();
    bool ColumnEmpty(int col) const;
    bool TopRowClear() const;
    void GrowGroup(int col, int row, int kind);
    void RiseStep();
    void CloseStep();
    // keys
    void MoveKeyCursor(int dc, int dr);
    void ClickCell(int col, int row);
    void PointAtCursor();
    // update and level end
    void EndLevel();
    void GameLost();
    void SpawnFishes(int n, bool fromSides);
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
    // saved games: the board as a saved game left it, and every field of the saved game with the
    // live field it holds
    void Restore(const SavedGame& saved);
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
