// Gravity, falling pieces, the Puzzle refill, no moves left and the abandon sequence.
#include <algorithm>

#include "board/Board.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder {

// A cell is open to a falling piece when it is empty, rescued or abandoned, or holds a walking
// piece whose own col/row have already moved off this cell.
bool Board::SlotOpen(int col, int row) const {
    const Piece* p = grid[size_t(col)][size_t(row)].get();
    if (p->kind == Kind::Empty || p->rescued || p->abandoned) return true;
    return p->walking && (p->col != col || p->row != row);
}

// Drops the piece at (c, r) one cell when every condition holds. The piece below is copied into a
// new Piece that takes the upper cell, so a walker or flyer passing through keeps its state. The
// original is freed when the faller's pointer is moved over it.
bool Board::GravityStep(int c, int r) {
    Piece* p = grid[size_t(c)][size_t(r)].get();
    if (!gravity || !(p->IsAnimal() || p->kind == Kind::Crate) || p->IsLeaving()) return false;
    if (state != BoardState::Playing && state != BoardState::Abandoning && state != BoardState::Settling) return false;
    if (r >= 8 || !SlotOpen(c, r + 1)) return false;
    Piece* b = grid[size_t(c)][size_t(r + 1)].get();
    auto n = std::make_unique<Piece>();
    n->col = b->col;
    n->row = b->row;
    n->origCol = b->col;
    n->origRow = b->row;
    n->x = b->x;
    n->y = b->y;
    n->kind = b->kind;
    n->alpha = b->alpha;
    n->offsetX = b->offsetX;
    n->offsetY = b->offsetY;
    n->targeted = b->targeted;
    n->rescued = b->rescued;
    n->abandoned = b->abandoned;
    n->flyTicks = b->flyTicks;
    n->fallSpeed = b->fallSpeed;
    n->leader = b->leader;
    n->pathStep = b->pathStep;
    n->walking = b->walking;
    n->path = b->path;
    Piece* bPartner = b->partner;
    // Outside Puzzle and Stampede, b's partner is pointed at the copy so the pair survives b being
    // freed. The faller then drops its own partner.
    const bool keepPair = bPartner && session.gameType != GameType::Puzzle && session.gameType != GameType::Stampede;
    if (keepPair) {
        p->partner = nullptr;
        n->partner = bPartner;
        bPartner->partner = n.get();
    }
    // b is handed to Forget while it is still alive, before the move below frees it.
    Forget(b);
    std::unique_ptr<Piece> falling = std::move(grid[size_t(c)][size_t(r)]);
    grid[size_t(c)][size_t(r + 1)] = std::move(falling); // frees b
    grid[size_t(c)][size_t(r)] = std::move(n);
    // The piece's cell moves down one, but offsetY -= 50 keeps it drawn where it was. FallStep
    // then closes that 50-pixel gap.
    p->fallSpeed = std::max(p->fallSpeed, -6);
    p->row += 1;
    p->y += 50;
    p->offsetY -= 50;
    return true;
}

void Board::FallStep(Piece* p, TickFlags& tick) {
    // Negative speeds add nothing, and the speed grows by 1 every 4th update. From offsetY -50 at
    // speed 1, the piece moves 1 px per update until the speed grows. It lands on the bottom row
    // (row > 7) or on a solid piece below.
    if (p->walking || !gravity || p->offsetY >= 0) return;
    if (state != BoardState::Playing && state != BoardState::Abandoning && state != BoardState::Settling) return;
    if (session.gameType == GameType::Puzzle) state = BoardState::Settling;
    p->offsetY += std::max(p->fallSpeed, 0);
    if (Every(4)) p->fallSpeed += 1;
    if (p->offsetY >= 0) {
        p->offsetY = 0;
        const Piece* below = At(p->col, p->row + 1);
        if (p->row > 7 || (below && below->kind != Kind::Empty && !below->rescued && !below->abandoned)) {
            p->fallSpeed = 1;
            tick.landed = true;
            tick.settled = false;
        }
    }
}

void Board::PuzzleRefill(TickFlags& tick) {
    // The number of kinds is level + 3, clamped to 7..13: level 2 gives 7, level 6 gives 9 and
    // level 12 gives 13.
    if (RefillTopRow(std::max(7, std::min(session.level + 3, 13)))) tick.settled = false;
}

bool Board::RefillTopRow(int kinds) {
    bool refilled = false;
    for (int c = 0; c < kGridSize; ++c) {
        Piece* top = grid[size_t(c)][0].get();
        if (top->kind != Kind::Empty) continue;
        top->kind = Random(kinds);
        top->fallSpeed = 1;
        top->row = 0;
        top->y = float(CellY(0));
        // The new piece starts 50 px above its cell. It also adds the piece below's still-negative
        // offset so the two don't overlap while falling.
        top->offsetY = -50 + std::min(grid[size_t(c)][1]->offsetY, 0);
        top->alpha = 255;
        refilled = true;
    }
    return refilled;
}

bool Board::NothingMoving() const {
    for (auto& column : grid)
        for (auto& p : column)
            if (p->IsLeaving() || p->offsetY != 0 || p->kind > 12) return false;
    return true;
}

void Board::NoMovesCheck(const TickFlags& tick) {
    // This runs only every 48th update and never in Stampede. Puzzle also waits until the board
    // has settled and nothing is moving.
    if (!Every(48) || session.gameType == GameType::Stampede) return;
    if (session.gameType == GameType::Puzzle && (!tick.settled || !NothingMoving())) return;
    if (state == BoardState::Departing || state == BoardState::Flooding || state == BoardState::Abandoning ||
        state == BoardState::Settling)
        return;
    if (AnyMoveLeft() || CountPlayable() == 0 || BoardCleared() || PieceWaiting(true)) return;
    DeclareNoMoves();
}

void Board::DeclareNoMoves() {
    // Action and Strategy go into the abandon sequence, with the fade at 0 and the scan before the
    // first cell. Other modes wait while any piece is still falling and retry at the next check.
    if (session.gameType == GameType::Action || session.gameType == GameType::Strategy) {
        state = BoardState::Abandoning;
        noMovesFade = 0;
        abandonScan = -1;
        return;
    }
    for (auto& column : grid)
        for (auto& p : column)
            if (p->offsetY < 0 || p->fallSpeed > 1) return;
    state = BoardState::OutOfMoves;
    noMovesShown = true;
}

void Board::AbandonSequence() {
    if (state != BoardState::Abandoning) {
        if (Every(3)) noMovesFade = std::max(noMovesFade - 10, 0);
        return;
    }
    // The fade rises 4 per update, so it takes 64 updates from 0 to 255. Once full, a pair is
    // abandoned every 78th update until the scan passes the last cell, and then the level ends.
    if (noMovesFade < 255) noMovesFade = std::min(noMovesFade + 4, 255);
    if (noMovesFade > 254) {
        if (abandonScan > 79)
            EndLevel();
        else if (Every(78))
            AbandonNextPair();
    }
}

int Board::AbandonPenalty() const {
    int c = 5;
    // abandonCount is raised before this is called, so the first abandon doubles 5 once: 10/2 = 5
    // points. The second costs 10, the third 20 and the fourth 40. From the fifth on, the cost is
    // capped at 60.
    for (int i = 0; i < abandonCount && c < 120; ++i) c *= 2;
    return std::min(c / 2, 60);
}

void Board::AbandonPiece(Piece* q, bool first) {
    q->abandoned = true;
    abandonCount += 1;
    AddPoints(-AbandonPenalty(), 1, Color(183, 0, 0), q->col, q->row);
    if (first) host->PlaySample(Sample::Abandon);
    if (session.gameType == GameType::Strategy) {
        host->PlaySample(Sample::Warning);
        // waterY drops by 12 for the first of a pair and 8 for the second, but never below
        // arkLineY.
        waterY -= first ? 12 : 8;
        waterY = std::max(waterY, arkLineY);
    }
}

void Board::AbandonNextPair() {
    // Walking animals are on their way to the ark already; only standing ones are abandoned.
    auto standing = [](const Piece* p) { return p->IsPlayable(); };
    Piece* q = nullptr;
    // Cell index i is column i % 9, row i / 9; for example, 10 is (1, 1). The scan resumes after
    // the last cell it took.
    while (abandonScan < 80) {
        ++abandonScan;
        Piece* p = grid[size_t(abandonScan % 9)][size_t(abandonScan / 9)].get();
        if (standing(p)) {
            q = p;
            break;
        }
    }
    if (q) {
        q->partner = nullptr;
        AbandonPiece(q, true);
        // The partner search starts again at cell 0 and takes the first standing animal of q's
        // kind. If there is none, q is abandoned alone.
        for (int j = 0; j <= 80; ++j) {
            Piece* p = grid[size_t(j % 9)][size_t(j / 9)].get();
            if (p->kind != q->kind || !standing(p)) continue;
            p->partner = q;
            q->partner = p;
            AbandonPiece(p, false);
            break;
        }
    }
    // In Strategy, the drops above can bring the water to the ark line, which ends the level at
    // once.
    if (waterY <= arkLineY) EndLevel();
}

} // namespace Kalder
