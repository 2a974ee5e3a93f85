// Construction, level generation and the counting helpers.
#include <algorithm>

#include "board/Board.h"
#include "board/Samples.h"
#include "framework/Random.h"

namespace Kalder {

namespace {
// How many kind swaps MakeSolvable tries before it gives up and the level is generated again.
constexpr int kMaxSolveSwaps = 200;
} // namespace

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
    int kinds = std::min(e + 3, Kind::AnimalCount);
    if (type == GameType::Puzzle) kinds = session.difficulty / 4 + 7;
    if (type == GameType::Stampede) kinds = 3;
    int blocks = std::clamp(2 * (e + type) - 7, 1, 19);
    if (type == GameType::Strategy) blocks = std::min(blocks, 11);
    int crates = type < 3 ? 0 : std::clamp(2 * e - 10, 0, 20);
    if (type == GameType::Puzzle || type == GameType::Stampede) blocks = crates = 0;

    for (;;) {
        gravity = false;
        do {
            CreateEmptyGrid();
            PlaceObstacles(blocks, crates);
        } while (!ObstacleCheckPasses());
        if (type == GameType::Stampede)
            FillStampede();
        else
            FillWithAnimals(kinds);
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

void Board::PlaceObstacles(int blocks, int crates) {
    auto place = [this](int count, int kind) {
        for (int i = 0; i < count; ++i) {
            for (;;) {
                int c = Random(9);
                int r = Random(9);
                if (grid[size_t(c)][size_t(r)]->kind == Kind::Empty) {
                    grid[size_t(c)][size_t(r)]->kind = kind;
                    break;
                }
            }
        }
    };
    place(blocks, Kind::Block);
    place(crates, Kind::Crate);
}

void Board::CopyGridToScratch() {
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            const Piece& live = *grid[size_t(c)][size_t(r)];
            Piece& s = scratch[size_t(c)][size_t(r)];
            s = Piece();
            s.col = live.col;
            s.row = live.row;
            s.origCol = live.origCol;
            s.origRow = live.origRow;
            s.x = live.x;
            s.y = live.y;
            s.kind = live.kind;
            s.alpha = live.alpha;
            s.offsetX = live.offsetX;
            s.offsetY = live.offsetY;
            s.fallSpeed = live.fallSpeed;
            s.rescued = live.rescued;
            s.abandoned = live.abandoned;
            s.walking = live.walking;
        }
}

bool Board::ObstacleCheckPasses() {
    CopyGridToScratch();
    for (auto& column : scratch)
        for (auto& s : column)
            if (s.kind == Kind::Empty) s.kind = 4;
    int failures = 0;
    for (int c = 0; c < kGridSize && failures < 2; ++c)
        for (int r = 0; r < kGridSize && failures < 2; ++r)
            if (scratch[size_t(c)][size_t(r)].kind == 4 && !ScratchPairOff(c, r)) ++failures;
    return failures < 2;
}

void Board::ScratchReach(int col, int row, bool reach[kGridSize][kGridSize]) const {
    // Breadth-first over the scratch grid, where only empty, rescued or abandoned cells are free.
    // A cell is reached when it is free or borders a free cell reached from (col, row).
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) reach[c][r] = false;
    int queue[kGridSize * kGridSize];
    int head = 0, tail = 0;
    bool seen[kGridSize][kGridSize] = {};
    queue[tail++] = col * 9 + row;
    seen[col][row] = true;
    static constexpr int dc[4] = {-1, 0, 0, 1}, dr[4] = {0, -1, 1, 0};
    while (head < tail) {
        int c = queue[head] / 9, r = queue[head] % 9;
        ++head;
        for (int d = 0; d < 4; ++d) {
            int nc = c + dc[d], nr = r + dr[d];
            if (!InGrid(nc, nr) || seen[nc][nr]) continue;
            seen[nc][nr] = true;
            reach[nc][nr] = true;
            const Piece& n = scratch[size_t(nc)][size_t(nr)];
            if (n.kind == Kind::Empty || n.rescued || n.abandoned) queue[tail++] = nc * 9 + nr;
        }
    }
}

bool Board::ScratchHasClearPath(int fromCol, int fromRow, int toCol, int toRow) const {
    bool reach[kGridSize][kGridSize];
    ScratchReach(fromCol, fromRow, reach);
    return reach[toCol][toRow];
}

bool Board::ScratchPairOff(int col, int row) {
    // The first same-kind piece in scan order with a clear path. The clear path between two
    // standing pieces is symmetric, so one flood from p answers every candidate at once.
    Piece& p = scratch[size_t(col)][size_t(row)];
    bool reach[kGridSize][kGridSize];
    ScratchReach(col, row, reach);
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 0; r < kGridSize; ++r) {
            Piece& q = scratch[size_t(c)][size_t(r)];
            if (&q == &p || q.kind != p.kind || !reach[c][r]) continue;
            solveOrder.push_back({{p.origCol, p.origRow}, {q.origCol, q.origRow}});
            p.kind = Kind::Empty;
            q.kind = Kind::Empty;
            if (gravity) {
                // The upper hole first: closing the lower one first would carry the upper hole
                // down as a gap that play would never leave.
                if (c == col && r < row) {
                    ScratchCloseHole(c, r);
                    ScratchCloseHole(col, row);
                } else {
                    ScratchCloseHole(col, row);
                    ScratchCloseHole(c, r);
                }
            }
            return true;
        }
    return false;
}

void Board::ScratchCloseHole(int col, int row) {
    for (int r = row - 1; r >= 0; --r) {
        Piece& s = scratch[size_t(col)][size_t(r)];
        Piece& below = scratch[size_t(col)][size_t(r + 1)];
        if ((s.IsAnimal() || s.kind == Kind::Crate) && below.kind == Kind::Empty) {
            below.kind = s.kind;
            below.origCol = s.origCol;
            below.origRow = s.origRow;
            s.kind = Kind::Empty;
        }
    }
}

void Board::FillWithAnimals(int kinds) {
    const bool puzzle = session.gameType == GameType::Puzzle;
    while (CountEmpty() > 0) {
        int k = Random(kinds);
        for (int i = 0; i < 2; ++i) {
            if (CountEmpty() == 0) break;
            for (;;) {
                int c = Random(9);
                int r = Random(9);
                if (grid[size_t(c)][size_t(r)]->kind == Kind::Empty) {
                    grid[size_t(c)][size_t(r)]->kind = k;
                    break;
                }
            }
            if (puzzle) MatchRows(false);
        }
    }
}

void Board::FillStampede() {
    for (int c = 0; c < kGridSize; ++c)
        for (int r = 5; r < kGridSize; ++r) grid[size_t(c)][size_t(r)]->kind = Random(3);
    for (int c = 0; c < kGridSize; ++c) nextRow[size_t(c)]->kind = Random(3);
}

bool Board::MakeSolvable() {
    CopyGridToScratch();
    solveOrder.clear();
    int swaps = 0;
    auto anyAnimal = [this] {
        for (auto& column : scratch)
            for (auto& s : column)
                if (s.IsAnimal()) return true;
        return false;
    };
    auto swappable = [](const Piece& s) { return s.IsAnimal() || s.kind == Kind::Crate; };
    while (anyAnimal()) {
        bool paired = false;
        for (int c = 0; c < kGridSize; ++c)
            for (int r = 0; r < kGridSize; ++r)
                if (scratch[size_t(c)][size_t(r)].IsAnimal() && ScratchPairOff(c, r)) paired = true;
        if (paired) continue;
        // Stuck: swap two kinds at random. Without two different kinds left there is no way on.
        int firstKind = -1;
        bool twoKinds = false;
        for (auto& column : scratch)
            for (auto& s : column)
                if (swappable(s)) {
                    if (firstKind < 0) firstKind = s.kind;
                    else if (s.kind != firstKind) twoKinds = true;
                }
        if (!twoKinds || ++swaps > kMaxSolveSwaps) return false;
        Piece* a = nullptr;
        while (!a) {
            int c = Random(9);
            int r = Random(9);
            if (swappable(scratch[size_t(c)][size_t(r)])) a = &scratch[size_t(c)][size_t(r)];
        }
        Piece* b = nullptr;
        while (!b) {
            int c = Random(9);
            int r = Random(9);
            Piece& s = scratch[size_t(c)][size_t(r)];
            if (swappable(s) && s.kind != a->kind) b = &s;
        }
        std::swap(a->kind, b->kind);
        grid[size_t(a->origCol)][size_t(a->origRow)]->kind = a->kind;
        grid[size_t(b->origCol)][size_t(b->origRow)]->kind = b->kind;
    }
    return true;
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
