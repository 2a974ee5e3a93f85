// Construction, the start of a level and the counting helpers.
#include <algorithm>
#include <functional>

#include "board/Board.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder {

Board::Board(BoardHost* boardHost, GameSession& gameSession, bool pending) : host(boardHost), session(gameSession) {
    flow.loadPending = pending;
    x = 0;
    y = 0;
    width = kBoardWidth;
    height = kBoardHeight;
    // Opaque, and drawn from its state alone: on a quiet board only the water and rain move.
    drawsChangesOnly = true;
    // The seed joins the low 16 bits of the first draw with the second draw shifted up 16 bits
    // into one 32-bit value.
    uint32_t r1 = uint32_t(ProcessRandom::Next());
    uint32_t r2 = uint32_t(ProcessRandom::Next());
    random.Seed((r1 & 0xFFFF) | (r2 << 16));
    StartLevel();
    // Only Action and Strategy games open the tutorial, and the board stays paused under it.
    if ((session.gameType == GameType::Action || session.gameType == GameType::Strategy) && host->TutorialOn()) {
        flow.paused = true;
        host->ShowTutorialDialog();
    }
}

Board::~Board() = default;

void Board::Draw(Graphics& g) {
    if (drawer) drawer->DrawBoard(*this, g);
}

// Drops every reference the board keeps to p: the selected piece, the selection list and any
// piece's partner link. A null p does nothing.
void Board::Forget(const Piece* p) {
    if (!p) return;
    if (pointer.selected == p) pointer.selected = nullptr;
    std::erase(pointer.selection, p);
    for (auto& column : grid)
        for (auto& q : column)
            if (q && q->partner == p) q->partner = nullptr;
}

void Board::CreateEmptyGrid() {
    // The selection holds raw pointers into the grid and ClearSelection touches each one. It must
    // therefore run before the assignments below destroy the old pieces.
    ClearSelection();
    pointer.selected = nullptr;
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) grid[size_t(c)][size_t(r)] = std::make_unique<Piece>(c, r);
    for (int c = 0; c < kGridSize; ++c) {
        // Each waiting piece starts with offsetY 50; the Stampede rise counts this down.
        auto p = std::make_unique<Piece>(c, 0);
        p->offsetY = 50;
        nextRow[size_t(c)] = std::move(p);
    }
    ResetPathState();
}

void Board::StartLevel() {
    const bool stampedeHelp = session.BeginLevel();
    flow.effectiveLevel = session.EffectiveLevel();
    if (stampedeHelp) {
        host->ShowModeHelp(GameType::Stampede);
        flow.paused = true;
    }
    flow.gravity = false;
    CreateEmptyGrid();
    // LoadGame clears loadPending itself. On success the restored state stands, and generation and
    // every reset below are skipped.
    if (flow.loadPending) {
        if (LoadGame(session.SaveSlot())) {
            host->PlaySample(Sample::GetReady);
            return;
        }
        // The save could not be used: play a fresh level of the same game instead.
        flow.effectiveLevel = session.EffectiveLevel();
        flow.gravity = false;
        CreateEmptyGrid();
    }

    const int type = session.gameType;
    const int e = flow.effectiveLevel;
    const LevelPlan plan = LevelPlan::For(type, e, session.difficulty);
    // Puzzle levels never start with a line: each one is removed as soon as it is laid.
    std::function<void()> removeLines;
    if (type == GameType::Puzzle) removeLines = [this] { MatchRows(false); };
    // Obstacles are laid again until their check passes. Action and Strategy boards are
    // regenerated as a whole until MakeSolvable succeeds; other types take the first fill. Gravity
    // is off during the fill and afterwards on for every type but Action.
    for (;;) {
        flow.gravity = false;
        do {
            CreateEmptyGrid();
            generator.PlaceObstacles(plan.blocks, plan.crates);
        } while (!generator.ObstacleCheckPasses());
        if (type == GameType::Stampede)
            generator.FillStampede();
        else
            generator.FillWithAnimals(plan.kinds, removeLines);
        flow.gravity = type != GameType::Action;
        if (type != GameType::Action && type != GameType::Strategy) break;
        if (MakeSolvable()) break;
    }

    // After generation each piece's own col and row are set to the grid cell it sits in.
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            grid[size_t(c)][size_t(r)]->col = c;
            grid[size_t(c)][size_t(r)]->row = r;
        }
    // Water starts at 420 - 2 * effective level, so effective level 10 gives 400. Strategy levels
    // after the first keep the water they already reached.
    if (type != GameType::Strategy || session.level == 1) {
        water.y = 420 - 2 * e;
        session.levelStartWater = water.y;
        water.startY = water.y;
    }
    combo.count = 1;
    combo.shown = 2;
    combo.showTimer = 0;
    combo.thisLevel = 0;
    combo.best = 1;
    stampede.kinds = 3;
    stampede.rows = 1;
    combo.lastKind = Kind::Empty;
    noMoves.fade = 0;
    noMoves.abandonCount = 0;
    combo.levelBonus = 0;
    weather.lightning = false;
    weather.warning = false;
    combo.flash = 0;
    effects.fishes.clear();
    SetOverlay(false);
    effects.bubbles.clear();
    water.arkX = 3;
    water.rampFrame = 0;
    hero.frame = 0;
    hero.anim = 62;
    water.arkLeaving = false;
    pointer.lastActivityTick = updateCount;
    // Past level 1, non-Strategy types start with water.y at 0, while the start values recorded
    // above keep 420 - 2e.
    if (session.level > 1 && type != GameType::Strategy) water.y = 0;
    flow.state = BoardState::Intro;
    hero.aboard = false;
    water.sinkStarted = false;
    noMoves.shown = false;
    flow.levelStartTime = int(host->Milliseconds());
    // In Strategy the hero starts aboard, at frame 50, when water.y is below 265.
    if (type == GameType::Strategy && water.y < 265) {
        hero.aboard = true;
        hero.frame = 50;
    }
    if (type == GameType::Puzzle) {
        host->ShowModeHelp(GameType::Puzzle);
        flow.paused = true;
        ShowHint();
    }
    if (flow.playGetReady) host->PlaySample(Sample::GetReady);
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

// Animals still leaving keep the board from counting as cleared.
bool Board::BoardCleared() const {
    for (auto& column : grid)
        for (auto& p : column)
            if (p->IsAnimal() || p->IsLeaving()) return false;
    return true;
}

void Board::ShowTip(int i) {
    tips.index = i;
    tips.timer = 50;
}

void Board::ShowCombo(int n, int t) {
    combo.shown = n;
    combo.showTimer = t;
}

void Board::ClearHints() {
    for (auto& column : grid)
        for (auto& p : column)
            if (p) p->hinted = false;
    // Clearing hints also counts as activity, restarting the idle count from this tick.
    pointer.lastActivityTick = updateCount;
}

void Board::ClearSelection() {
    for (Piece* p : pointer.selection) p->path.clear();
    pointer.selection.clear();
}

} // namespace Kalder
