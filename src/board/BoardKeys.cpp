// Keys and pads. The cursor stands for the pointer: moving it is a pointer move onto the cell's
// centre and Space or Enter is a click there, through the same calls the mouse makes, so rules,
// sounds and scores cannot differ between the two.
#include <algorithm>

#include "board/Board.h"
#include "framework/Keys.h"
#include "framework/WidgetManager.h"

namespace Kalder {

namespace {
int CentreX(int col) { return CellX(col) + kCellSize / 2; }
int CentreY(int row) { return CellY(row) + kCellSize / 2; }
} // namespace

bool Board::TakesNavigationKeys() const { return !host->SummaryShown() && !host->GameOverShown(); }

bool Board::KeyCursorShown() const { return manager && manager->keysInUse && TakesNavigationKeys(); }

void Board::PauseByKey() {
    flow.paused = true;
    flow.keyPaused = true;
    MarkDirty();
}

bool Board::HintNow() {
    // What the idle timer asks before it shows one.
    if (pointer.selection.size() >= 2 || flow.state != BoardState::Playing || session.gameType == GameType::Stampede)
        return false;
    ShowHint();
    pointer.lastActivityTick = updateCount;
    return true;
}

void Board::KeyDown(int code) {
    if (flow.keyPaused) {
        if (Key::IsModifier(code)) return;
        flow.keyPaused = false;
        flow.paused = false;
        MarkDirty();
        return;
    }
    if (!TakesNavigationKeys() || flow.paused) return;
    const bool arrow = Key::IsArrow(code);
    if (!arrow && code != Key::Enter && code != Key::Space) return;
    if (manager && !manager->keysInUse) {
        // Back from the mouse: the cursor takes up where the pointer is, and the first arrow only
        // shows it there.
        manager->SetKeysInUse(true);
        const int col = ColAt(pointer.lastMouseX), row = RowAt(pointer.lastMouseY);
        if (col >= 0 && row >= 0) cursor = {col, row};
        if (arrow) {
            PointAtCursor();
            return;
        }
    }
    if (code == Key::Enter || code == Key::Space) {
        ClickCell(cursor.col, cursor.row);
        return;
    }
    const int dc = code == Key::Left ? -1 : code == Key::Right ? 1 : 0;
    const int dr = code == Key::Up ? -1 : code == Key::Down ? 1 : 0;
    MoveKeyCursor(dc, dr);
}

void Board::MoveKeyCursor(int dc, int dr) {
    const Piece* held = pointer.selected;
    if (session.gameType == GameType::Puzzle && held && flow.state == BoardState::Playing) {
        // A held piece swaps toward the arrow: the click on the neighbour a mouse player makes.
        const int col = held->col + dc, row = held->row + dr;
        if (!InGrid(col, row)) return;
        cursor = {col, row};
        ClickCell(col, row);
        return;
    }
    cursor.col = std::clamp(cursor.col + dc, 0, kGridSize - 1);
    cursor.row = std::clamp(cursor.row + dr, 0, kGridSize - 1);
    PointAtCursor();
}

void Board::PointAtCursor() {
    MouseMove(CentreX(cursor.col), CentreY(cursor.row));
    MarkDirty();
}

void Board::ClickCell(int col, int row) {
    const int x = CentreX(col), y = CentreY(row);
    MouseMove(x, y);
    MouseDown(x, y, 1);
    MouseUp(x, y);
    MarkDirty();
}

} // namespace Kalder
