#pragma once
// The board widget: the rules and state of one game. Its code is split by topic:
//   BoardSetup.cpp     construction, level generation, MakeSolvable, counting helpers
//   BoardPath.cpp      clear-path search, trail search, hints
//   BoardPairing.cpp   pairs, points, combos, the walk, the flights
//   BoardFalling.cpp   gravity, falling, no moves and the abandon sequence
//   BoardPuzzle.cpp    Puzzle rows and swaps
//   BoardStampede.cpp  Stampede groups, rising rows, closing columns
//   BoardInput.cpp     mouse input
//   BoardUpdate.cpp    the per-tick state machine and level end
//   BoardEffects.cpp   fish, bubbles, floating texts, sparkles
//   BoardSave.cpp      saved games
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardDrawer.h"
#include "board/BoardHost.h"
#include "board/BoardTypes.h"
#include "board/Effects.h"
#include "board/GameSession.h"
#include "board/MersenneRandom.h"
#include "board/Piece.h"
#include "framework/ButtonListener.h"
#include "framework/Widget.h"

namespace Kalder {

struct SavedGame;

class Board : public Widget, public ButtonListener {
public:
    using Grid = std::array<std::array<std::unique_ptr<Piece>, kGridSize>, kGridSize>; // [col][row]
    using Cell = std::pair<int, int>;
    static constexpr int kWaypoints = 50;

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
    bool MakeSolvable();

    // Paths
    bool HasClearPath(const Piece* a, const Piece* b) const;
    bool FindTurnPath(int fromCol, int fromRow, int toCol, int toRow);
    bool BuildTrail(int fromCol, int fromRow, int toCol, int toRow);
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

    // links
    BoardHost* host;
    GameSession& session;
    BoardDrawer* drawer = nullptr; // paints the board; nothing is drawn without one
    // grid
    Grid grid;
    std::array<std::unique_ptr<Piece>, kGridSize> nextRow;
    std::array<std::array<Piece, kGridSize>, kGridSize> scratch; // level generation only
    // input
    Piece* selected = nullptr;
    std::vector<Piece*> selection;
    bool dragging = false;
    int lastMouseX = -1, lastMouseY = -1; // off the board until the pointer is seen
    int lastClickTick = 0;
    int lastActivityTick = 0;
    // flow
    int state = BoardState::Intro;
    bool paused = false;
    bool loadPending;
    bool playGetReady = true;
    bool showGetReady = true;
    bool gravity = false;
    int effectiveLevel = 0;
    int levelStartTime = 0;
    // water and ark
    int waterY = 418;
    int waterStartY = 418;
    int arkLineY = 200;
    int arkX = 17, arkY = 98;
    bool arkLeaving = false;
    int rampFrame = 0;
    // hero
    bool orrinAboard = false;
    int orrinFrame = 0;
    int orrinAnim = 62;
    // combo and score
    int lastKind = Kind::Empty;
    int comboCount = 0;
    int combosThisLevel = 0;
    int bestCombo = 2;
    int levelBonus = 0;
    int comboShown = 2, comboShowTimer = 0;
    int comboFlash = 0;
    // tips and hints
    int tipIndex = 0;
    int tipTimer = 0;
    int tipAlpha = 0;
    int hintPulse = 5, hintDir = 1;
    int glowPhase = 0, glowDir = 1;
    // no more moves
    int noMovesFade = 0;
    int abandonScan = -1;
    int abandonCount = 0;
    bool noMovesShown = false;
    int fadeAlpha = 0;
    // weather
    bool lightningFlash = false;
    int lastThunderTick = 0;
    bool warningFlash = false;
    bool sinkStarted = false;
    // animation clocks
    int frame6 = 0, frame4 = 0, frame8 = 15, frame12 = 0;
    // Stampede
    int stampedeKinds = 3;
    int stampedeRows = 1;
    // effects
    std::vector<Fish> fishes;
    std::vector<Bubble> bubbles;
    std::vector<FloatText> floatTexts;
    std::vector<Sparkle> sparkles;
    // path search
    std::vector<TrailSegment> trail;
    std::array<Cell, kWaypoints + 1> waypoints{}; // one more than the search fills: the target
    std::array<std::array<int, kGridSize>, kGridSize> costGrid{};
    int pathLast = -1;
    int bestCost = 100000;
    // random
    MersenneRandom random;

    // The pairs MakeSolvable removed, as (origCol, origRow) cells, in order: a witness that the
    // level can be cleared.
    std::vector<std::pair<Cell, Cell>> solveOrder;

private:
    struct TickFlags {
        bool animating = false;
        bool settled = true;
        bool landed = false;
    };

    // setup
    void PlaceObstacles(int blocks, int crates);
    bool ObstacleCheckPasses();
    void CopyGridToScratch();
    bool ScratchPairOff(int col, int row);
    void ScratchCloseHole(int col, int row);
    void FillWithAnimals(int kinds);
    void FillStampede();
    // paths
    bool ScratchHasClearPath(int fromCol, int fromRow, int toCol, int toRow) const;
    // Every cell a clear path from (col, row) reaches on the scratch grid.
    void ScratchReach(int col, int row, bool reach[kGridSize][kGridSize]) const;
    bool Blocks(int col, int row) const;
    int LeastTrailCost(int fromCol, int fromRow, int toCol, int toRow) const;
    bool SegmentSearch(int x, int y, int depth, int cost, int toCol, int toRow, std::array<Cell, kWaypoints>& work);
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
    // Drops every reference to a piece that is about to be freed.
    void Forget(const Piece* p);
    bool Every(int n) const { return n > 0 && updateCount % n == 0; }
    int WaterStep() const;
};

} // namespace Kalder
