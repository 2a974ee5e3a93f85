// Mouse input: pairs by clicks or drags, Puzzle swaps, Stampede groups.
#include <algorithm>
#include <cstdlib>

#include "board/Board.h"
#include "board/Samples.h"

namespace Kalder {

namespace {
bool Adjacent(const Piece* s, int col, int row) { return std::abs(s->col - col) + std::abs(s->row - row) == 1; }
} // namespace

void Board::MouseMove(int px, int py) {
    Widget::MouseMove(px, py);
    if (host->SummaryShown() || host->GameOverShown() || paused || state != BoardState::Playing) return;
    const int col = ColAt(px), row = RowAt(py);
    if (col < 0 || row < 0) {
        if (selection.empty()) ResetPathState();
        lastMouseX = px;
        lastMouseY = py;
        return;
    }
    const bool newCell = col != ColAt(lastMouseX) || row != RowAt(lastMouseY);
    const int type = session.gameType;
    Piece* h = At(col, row);
    Piece* s = selected;
    bool found = false;
    if (s && newCell && type != GameType::Puzzle && type != GameType::Stampede && h != s && h->kind == s->kind &&
        selection.empty() && !h->rescued && !h->walking) {
        if (HasClearPath(s, h)) {
            ResetPathState();
            if (BuildTrail(s->col, s->row, h->col, h->row)) {
                found = true;
                h->targeted = true;
            }
        }
    }
    if (!found && newCell) {
        if (type == GameType::Stampede && state == BoardState::Playing)
            SelectGroup(col, row);
        else
            ResetPathState();
    }
    lastMouseX = px;
    lastMouseY = py;
}

void Board::MouseDown(int px, int py, int clickCount) {
    if (host->SummaryShown() || host->GameOverShown()) return;
    Widget::MouseDown(px, py, clickCount);
    const int type = session.gameType;
    if (clickCount < 0 && type != GameType::Stampede) {
        if (selected) {
            selected = nullptr;
            host->PlaySample(Sample::Deselect);
        }
        ClearSelection();
        ResetPathState();
        return;
    }
    if (state == BoardState::Intro && !PieceWaiting(false)) {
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
            state = BoardState::Playing;
        }
        ClearSelection();
        ResetPathState();
    }
    if (state != BoardState::Playing) return;
    lastClickTick = updateCount;
    MouseMove(px, py);
    const int col = ColAt(px), row = RowAt(py);
    Piece* h = At(col, row);
    if (!h) {
        if (selected) {
            selected->targeted = false;
            selected = nullptr;
            host->PlaySample(Sample::Deselect);
        }
        return;
    }
    if (type == GameType::Puzzle) {
        if (!selected) {
            if (h->IsPlayable()) {
                selected = h;
                host->PlaySample(Sample::Select);
            }
        } else if (Adjacent(selected, col, row)) {
            StartSwap(selected, h);
        } else {
            selected = nullptr;
        }
        return;
    }
    if (type == GameType::Stampede) {
        if (!selection.empty()) RescueGroup();
        return;
    }
    if (!h->hinted) ClearHints();
    RescueSelectedPair();
    Piece* s = selected;
    if (!s) {
        if (h->IsPlayable()) {
            selected = h;
            host->PlaySample(Sample::Select);
        }
        return;
    }
    selected = nullptr;
    if (h == s) {
        host->PlaySample(Sample::Deselect);
    } else if (h->kind == s->kind && !h->IsLeaving()) {
        if (HasClearPath(s, h) && selection.empty()) {
            MakePair(s, h);
            ResetPathState();
            RescueSelectedPair();
            lastActivityTick = updateCount;
            ClearHints();
        } else {
            if (CountEmpty() < 8) ShowTip(1);
            selected = h;
            host->PlaySample(Sample::Select);
        }
    } else if (h->IsAnimal() && !h->walking && !h->rescued) {
        selected = h;
        host->PlaySample(Sample::Select);
    } else {
        host->PlaySample(Sample::Deselect);
    }
}

void Board::MouseDrag(int px, int py) {
    Widget::MouseDrag(px, py);
    lastMouseX = px;
    lastMouseY = py;
    const int type = session.gameType;
    if ((type == GameType::Puzzle && state != BoardState::Playing) || type == GameType::Stampede) return;
    lastClickTick = updateCount;
    MouseMove(px, py);
    const int col = ColAt(px), row = RowAt(py);
    Piece* h = At(col, row);
    if (!h) return;
    if (!h->hinted) ClearHints();
    Piece* s = selected;
    if (h == s || !h->IsAnimal()) return;
    if (type == GameType::Puzzle) {
        if (!s) {
            if (!dragging) {
                selected = h->IsPlayable() ? h : nullptr;
                if (selected) host->PlaySample(Sample::Select);
            }
        } else if (Adjacent(s, col, row)) {
            StartSwap(s, h);
            dragging = true;
        } else {
            selected = nullptr;
        }
        return;
    }
    if (!s || h->kind != s->kind || h->IsLeaving() || state != BoardState::Playing) return;
    const bool inSelection = std::find(selection.begin(), selection.end(), h) != selection.end();
    if (!inSelection && (!selection.empty() || HasClearPath(s, h))) {
        if (!selection.empty()) {
            // A dragged pair is pending: move its second end to the animal under the pointer.
            Piece* first = selection.front();
            Piece* last = selection.back();
            if (!HasClearPath(first, h)) return;
            for (Piece* p : {first, last}) {
                p->partner = nullptr;
                p->leader = false;
                p->path.clear();
            }
            selected = s = first;
            ResetPathState();
            selection.clear();
        }
        BuildTrail(s->col, s->row, h->col, h->row);
        MakePair(s, h);
        lastActivityTick = updateCount;
        ClearHints();
        dragging = true;
    } else if (selection.size() > 1 && h == selection.front()) {
        // Dragged back onto the animal where the drag began: the pair is called off.
        for (Piece* p : selection) {
            p->partner = nullptr;
            p->leader = false;
        }
        dragging = false;
        selected = h;
        ResetPathState();
        ClearSelection();
        host->PlaySample(Sample::Deselect);
    }
}

void Board::MouseUp(int px, int py) {
    if (host->SummaryShown() || host->GameOverShown()) return;
    Widget::MouseUp(px, py);
    if (selection.size() > 1 && dragging) RescueSelectedPair();
    if (session.gameType == GameType::Stampede && state == BoardState::Playing) SelectGroup(ColAt(px), RowAt(py));
    dragging = false;
}

} // namespace Kalder
