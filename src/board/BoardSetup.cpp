// Construction, the start of a level and the counting helpers.
#include <algorithm>
#include <functional>

#include "board/Board.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder {

Board::Board(BoardHost* boardHost, GameSession& gameSession, bool pending)
    : host(boardHost), session(gameSession), loadPending(pending) {
    x = 0;
    y = 0;
    width = kBoardWidth;
    height = kBoardHeight;
    uint32_t r1 = uint32_t(ProcessRandom::Next());
    uint32_t r2 = uint32_t(ProcessRandom::Next());
    random.Seed((r1 & 0xFFFF) | (r2 << 16));
    StartLevel();
    if ((session.gameType == GameType::Action || session.gameType == GameType::Strategy) && host->TutorialOn()) {
        paused = true;
        host->ShowTutorialDialog();
    }
}

Board::~Board() = default;

void Board::Draw(Graphics& g) {
    if (drawer) drawer->DrawBoard(*this, g);
}

void Board::Forget(const Piece* p) {
    if (!p) return;
    if (selected == p) selected = nullptr;
    std::erase(selection, p);
    for (auto& column : grid)
        for (auto& q : column)
            if (q && q->partner == p) q->partner = nullptr;
}

void Board::CreateEmptyGrid() {
    ClearSelection();
    selected = nullptr;
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) grid[size_t(c)][size_t(r)] = std::make_unique<Piece>(c, r);
    for (int c = 0; c < kGridSize; ++c) {
        auto p = std::make_unique<Piece>(c, 0);
        p->offsetY = 50;
        nextRow[size_t(c)] = std::move(p);
    }
    ResetPathState();
}

void Board::StartLevel() {
    const bool stampedeHelp = session.BeginLevel();
    effectiveLevel = session.EffectiveLevel();
    if (stampedeHelp) {
        host->ShowModeHelp(GameType::Stampede);
        paused = true;
    }
    gravity = false;
    CreateEmptyGrid();
    if (loadPending) {
        if (LoadGame(session.SaveSlot())) {
            host->PlaySample(Sample::GetReady);
            return;
        }
        // The save could not be used: play a fresh level of the same game instead.
        effectiveLevel = session.EffectiveLevel();
        gravity = false;
        CreateEmptyGrid();
    }

    const int type = session.gameType;
    const int e = effectiveLevel;
    const LevelPlan plan = LevelPlan::For(type, e, session.difficulty);
    // Puzzle levels never start with a line: each one is removed as soon as it is laid.
    std::function<void()> removeLines;
    if (type == GameType::Puzzle) removeLines = [this] { MatchRows(false); };
    for (;;) {
        gravity = false;
        do {
            CreateEmptyGrid();
            generator.PlaceObstacles(plan.blocks, plan.crates);
        } while (!generator.ObstacleCheckPasses());
        if (type == GameType::Stampede)
            generator.FillStampede();
        else
            generator.FillWithAnimals(plan.kinds, removeLines);
        gravity = type != GameType::Action;
        if (type != GameType::Action && type != GameType::Strategy) break;
        if (MakeSolvable()) break;
    }

    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            grid[size_t(c)][size_t(r)]->col = c;
            grid[size_t(c)][size_t(r)]->row = r;
        }
    if (type != GameType::Strategy || session.level == 1) {
        waterY = 420 - 2 * e;
        session.levelStartWater = waterY;
        waterStartY = waterY;
    }
    comboCount = 1;
    comboShown = 2;
    comboShowTimer = 0;
    combosThisLevel = 0;
    bestCombo = 1;
    stampedeKinds = 3;
    stampedeRows = 1;
    lastKind = Kind::Empty;
    noMovesFade = 0;
    abandonCount = 0;
    levelBonus = 0;
    lightningFlash = false;
    warningFlash = false;
    comboFlash = 0;
    fishes.clear();
    SetOverlay(false);
    bubbles.clear();
    arkX = 3;
    rampFrame = 0;
    orrinFrame = 0;
    orrinAnim = 62;
    arkLeaving = false;
    lastActivityTick = updateCount;
    if (session.level > 1 && type != GameType::Strategy) waterY = 0;
    state = BoardState::Intro;
    orrinAboard = false;
    sinkStarted = false;
    noMovesShown = false;
    levelStartTime = int(host->Milliseconds());
    if (type == GameType::Strategy && waterY < 265) {
        orrinAboard = true;
        orrinFrame = 50;
    }
    if (type == GameType::Puzzle) {
        host->ShowModeHelp(GameType::Puzzle);
        paused = true;
        ShowHint();
    }
    if (playGetReady) host->PlaySample(Sample::GetReady);
}

int Board::CountEmpty() const {
    int n = 0;
    for (auto& column : grid)
        for (auto& p : column)
            if (p->kind == Kind::Empty) ++n;
    return n;
}

int Board::CountPlayable() const {
    int n = 0;
    for (auto& column : grid)
        for (auto& p : column)
            if (p->IsPlayable()) ++n;
    return n;
}

bool Board::BoardCleared() const {
    for (auto& column : grid)
        for (auto& p : column)
            if (p->IsAnimal() || p->IsLeaving()) return false;
    return true;
}

void Board::ShowTip(int i) {
    tipIndex = i;
    tipTimer = 50;
}

void Board::ShowCombo(int n, int t) {
    comboShown = n;
    comboShowTimer = t;
}

void Board::ClearHints() {
    for (auto& column : grid)
        for (auto& p : column)
            if (p) p->hinted = false;
    lastActivityTick = updateCount;
}

void Board::ClearSelection() {
    for (Piece* p : selection) p->path.clear();
    selection.clear();
}

} // namespace Kalder
