// Mouse input: pairs by clicks or drags, Puzzle swaps, Stampede groups.
#include <algorithm>
#include <cstdlib>

#include "board/Board.h"
#include "board/Samples.h"

namespace Kalder {

namespace {
// Diagonal neighbours don't count: the cells must differ by exactly one step on a single axis.
bool Adjacent(const Piece* s, int col, int row) { return std::abs(s->col - col) + std::abs(s->row - row) == 1; }
} // namespace

void Board::MouseMove(int px, int py) {
    Widget::MouseMove(px, py);
    if (host->SummaryShown() || host->GameOverShown() || flow.paused || flow.state != BoardState::Playing) return;
    const int col = ColAt(px), row = RowAt(py);
    // Off the grid, the trail preview is cleared only when no dragged pair is pending.
    if (col < 0 || row < 0) {
        if (pointer.selection.empty()) ResetPathState();
        pointer.lastMouseX = px;
        pointer.lastMouseY = py;
        return;
    }
    // Cells are compared with the last recorded pointer position, so moving within one cell
    // rebuilds nothing.
    const bool newCell = col != ColAt(pointer.lastMouseX) || row != RowAt(pointer.lastMouseY);
    const int type = session.gameType;
    Piece* h = At(col, row);
    Piece* s = pointer.selected;
    bool found = false;
    // Outside Puzzle and Stampede, moving over a free animal of the selected one's kind tries to
    // build a trail to it. If that works, the animal is marked targeted as a preview.
    if (s && newCell && type != GameType::Puzzle && type != GameType::Stampede && h != s && h->kind == s->kind &&
        pointer.selection.empty() && !h->rescued && !h->walking) {
        if (HasClearPath(s, h)) {
            ResetPathState();
            if (BuildTrail(s->col, s->row, h->col, h->row)) {
                found = true;
                h->targeted = true;
            }
        }
    }
    if (!found && newCell) {
        if (type == GameType::Stampede && flow.state == BoardState::Playing)
            SelectGroup(col, row);
        else
            ResetPathState();
    }
    pointer.lastMouseX = px;
    pointer.lastMouseY = py;
}

void Board::MouseDown(int px, int py, int clickCount) {
    if (host->SummaryShown() || host->GameOverShown()) return;
    if (flow.keyPaused) {
        // Paused by a key: the click only goes on with the game.
        SetPaused(false);
        MarkDirty();
        return;
    }
    Widget::MouseDown(px, py, clickCount);
    const int type = session.gameType;
    // A negative click count clears the selection, the pending pair and the trail, except in
    // Stampede.
    if (clickCount < 0 && type != GameType::Stampede) {
        if (pointer.selected) {
            pointer.selected = nullptr;
            host->PlaySample(Sample::Deselect);
        }
        ClearSelection();
        ResetPathState();
        return;
    }
    // In Intro, a click starts play once no piece is waiting or dropping. It clears targets and
    // hints and resets every fall speed to 1.
    if (flow.state == BoardState::Intro && !PieceWaiting(false)) {
        bool anyDropping = false;
        for (auto& column : grid)
            for (auto& p : column) anyDropping = anyDropping || p->dropping;
        if (!anyDropping) {
            for (auto& column : grid)
                for (auto& p : column) {
                    p->targeted = false;
                    p->hinted = false;
                    p->fallSpeed = 1;
                }
            flow.state = BoardState::Playing;
        }
        ClearSelection();
        ResetPathState();
    }
    if (flow.state != BoardState::Playing) return;
    pointer.lastClickTick = updateCount;
    // MouseMove refreshes the trail preview for this cell before the click is judged.
    MouseMove(px, py);
    const int col = ColAt(px), row = RowAt(py);
    Piece* h = At(col, row);
    if (!h) {
        if (pointer.selected) {
            pointer.selected->targeted = false;
            pointer.selected = nullptr;
            host->PlaySample(Sample::Deselect);
        }
        return;
    }
    // Puzzle: the first click picks a playable piece, and a click on a cell next to it swaps the
    // two. Any other click drops the selection without a sound.
    if (type == GameType::Puzzle) {
        if (!pointer.selected) {
            if (h->IsPlayable()) {
                pointer.selected = h;
                host->PlaySample(Sample::Select);
            }
        } else if (Adjacent(pointer.selected, col, row)) {
            StartSwap(pointer.selected, h);
        } else {
            pointer.selected = nullptr;
        }
        return;
    }
    if (type == GameType::Stampede) {
        if (!pointer.selection.empty()) RescueGroup();
        return;
    }
    if (!h->hinted) ClearHints();
    // A pair still pending from a drag is sent walking before this click is handled.
    RescueSelectedPair();
    Piece* s = pointer.selected;
    if (!s) {
        if (h->IsPlayable()) {
            pointer.selected = h;
            host->PlaySample(Sample::Select);
        }
        return;
    }
    pointer.selected = nullptr;
    if (h == s) {
        host->PlaySample(Sample::Deselect);
    } else if (h->kind == s->kind && !h->IsLeaving()) {
        // A matching animal with a clear path is paired and sent walking at once. Otherwise it
        // becomes the new selection, and tip 1 is shown when fewer than 8 cells are empty.
        if (HasClearPath(s, h) && pointer.selection.empty()) {
            MakePair(s, h);
            ResetPathState();
            RescueSelectedPair();
            pointer.lastActivityTick = updateCount;
            ClearHints();
        } else {
            if (CountEmpty() < 8) ShowTip(1);
            pointer.selected = h;
            host->PlaySample(Sample::Select);
        }
    } else if (h->IsAnimal() && !h->walking && !h->rescued) {
        pointer.selected = h;
        host->PlaySample(Sample::Select);
    } else {
        host->PlaySample(Sample::Deselect);
    }
}

void Board::MouseDrag(int px, int py) {
    Widget::MouseDrag(px, py);
    pointer.lastMouseX = px;
    pointer.lastMouseY = py;
    const int type = session.gameType;
    // Stampede ignores drags, and Puzzle takes them only while playing.
    if ((type == GameType::Puzzle && flow.state != BoardState::Playing) || type == GameType::Stampede) return;
    pointer.lastClickTick = updateCount;
    MouseMove(px, py);
    const int col = ColAt(px), row = RowAt(py);
    Piece* h = At(col, row);
    if (!h) return;
    if (!h->hinted) ClearHints();
    Piece* s = pointer.selected;
    if (h == s || !h->IsAnimal()) return;
    if (type == GameType::Puzzle) {
        if (!s) {
            // After a swap, dragging stays set, so the same drag crossing further cells picks no
            // new piece.
            if (!pointer.dragging) {
                pointer.selected = h->IsPlayable() ? h : nullptr;
                if (pointer.selected) host->PlaySample(Sample::Select);
            }
        } else if (Adjacent(s, col, row)) {
            StartSwap(s, h);
            pointer.dragging = true;
        } else {
            pointer.selected = nullptr;
        }
        return;
    }
    if (!s || h->kind != s->kind || h->IsLeaving() || flow.state != BoardState::Playing) return;
    const bool inSelection =
        std::find(pointer.selection.begin(), pointer.selection.end(), h) != pointer.selection.end();
    // A drag onto a matching animal makes a pair. If a pair is already pending, it is undone first
    // and remade from its first end, provided that end has a clear path to the new animal.
    if (!inSelection && (!pointer.selection.empty() || HasClearPath(s, h))) {
        if (!pointer.selection.empty()) {
            // A dragged pair is pending: move its second end to the animal under the pointer.
            Piece* first = pointer.selection.front();
            Piece* last = pointer.selection.back();
            if (!HasClearPath(first, h)) return;
            for (Piece* p : {first, last}) {
                p->partner = nullptr;
                p->leader = false;
                p->path.clear();
            }
            pointer.selected = s = first;
            ResetPathState();
            pointer.selection.clear();
        }
        BuildTrail(s->col, s->row, h->col, h->row);
        MakePair(s, h);
        pointer.lastActivityTick = updateCount;
        ClearHints();
        pointer.dragging = true;
    } else if (pointer.selection.size() > 1 && h == pointer.selection.front()) {
        // Dragged back onto the animal where the drag began: the pair is called off.
        for (Piece* p : pointer.selection) {
            p->partner = nullptr;
            p->leader = false;
        }
        pointer.dragging = false;
        pointer.selected = h;
        ResetPathState();
        ClearSelection();
        host->PlaySample(Sample::Deselect);
    }
}

void Board::MouseUp(int px, int py) {
    if (host->SummaryShown() || host->GameOverShown()) return;
    Widget::MouseUp(px, py);
    // Releasing ends a dragged pair by sending it walking. In Stampede, it selects the group under
    // the release point.
    if (pointer.selection.size() > 1 && pointer.dragging) RescueSelectedPair();
    if (session.gameType == GameType::Stampede && flow.state == BoardState::Playing) SelectGroup(ColAt(px), RowAt(py));
    pointer.dragging = false;
}

} // namespace Kalder
