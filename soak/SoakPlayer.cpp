/*
 * Drives the game as a random player. Each Step first hands the app any queued input events that
 * are due, then watches the board, its state, the level and the game type for change, and counts
 * games, screens and moves for the run's statistics. Once the queue is empty and the delay of 8
 * plus Roll(25) updates has passed, Plan picks one action: a chaos click or focus change, an
 * answer to the top dialog, leaving a game-over or summary screen, a menu button, or a board move
 * suited to the game type. Every action becomes timed mouse, key or character events in pending_,
 * which Queue keeps in nondecreasing update order.
 */
#include "SoakPlayer.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "framework/Dialog.h"
#include "framework/DialogButton.h"
#include "framework/HyperlinkWidget.h"
#include "game/DifficultyDialog.h"
#include "game/GameIds.h"
#include "game/HighScoreWidget.h"
#include "game/LoadGameDialog.h"
#include "game/NextLevelWidget.h"
#include "game/OrrinApp.h"

namespace Kalder {

namespace {

using platform::Event;
using platform::EventType;

// Clicked to leave a game for the menu, both when nothing has changed for kStuckAfter updates and
// when a game's budget or planned moves are used up.
constexpr int kCornerQuitX = 30, kCornerQuitY = 450;
constexpr int kPlayX = 320, kPlayY = 459;
// The selection screen's Action, Strategy, Puzzle and Continue buttons.
constexpr int kChoiceX = 198;
constexpr std::array<int, 4> kChoiceY = {188, 242, 296, 350};
// A game lasts at most this many updates before the player quits it.
constexpr int64_t kGameBudget = 25000;
// Updates without a change of board, state, level or type and without a successful move; Step then
// clicks the corner quit control, but only while no dialog is open.
constexpr int64_t kStuckAfter = 30000;

int CenterX(int col) { return CellX(col) + kCellSize / 2; }
int CenterY(int row) { return CellY(row) + kCellSize / 2; }

// Names typed into the record-score dialog: an empty one, one with many words, one with bytes
// above 127, one with a space and one of twenty digits.
const char* const kNames[] = {"Noah", "Tamsin", "Ulla", "", "Ingrid Halvorsen-Marchetti of the Long Valley",
                              "\xC9lo\xEFse", "a b", "12345678901234567890"};

} // namespace

void SoakPlayer::Step() {
    const int64_t now = app_.UpdateNumber();
    // Because Queue keeps times nondecreasing, stopping at the first event that is not yet due
    // releases exactly the due ones, in order.
    while (!pending_.empty() && pending_.front().first <= now) {
        app_.QueueEvent(pending_.front().second);
        pending_.pop_front();
    }
    Board* board = app_.GetBoard();
    if (board && app_.session.gameType == GameType::Stampede) ++counts_.stampedeUpdates;
    const int state = board ? board->View().flow.state : -1;
    const int type = board ? app_.session.gameType : -1;
    // Any change among these four counts as activity and resets the stuck timer.
    if (board != lastBoard_ || state != lastState_ || app_.session.level != lastLevel_ || type != lastType_) {
        // A new board is a new or continued game; Stampede rounds come within an Action game.
        if (board && (board != lastBoard_ || (type == GameType::Stampede && lastType_ != type))) {
            // gamesStarted is indexed by game type, so only types 0 to 5 are counted; -1, meaning
            // no board, is excluded.
            if (type >= 0 && type < 6) ++counts_.gamesStarted[type];
            // Only a new board picks a fresh intent; a Stampede round inside the same board keeps
            // the intent and move count of its Action game.
            if (board != lastBoard_) NewGameIntent();
        }
        lastType_ = type;
        lastBoard_ = board;
        lastState_ = state;
        lastLevel_ = app_.session.level;
        lastChange_ = now;
    }
    // Screens are counted once each, by comparing with the pointer seen on the previous update.
    if (app_.SummaryScreen() && app_.SummaryScreen() != lastSummary_) ++counts_.summaries;
    if (app_.GameOverScreen() && app_.GameOverScreen() != lastGameOver_) {
        ++counts_.gameOvers;
        // The table asks for a name once the screen has faded in; now and then leave before that.
        gameOverWait_ = now + (Roll(10) == 0 ? 0 : 300);
    }
    lastSummary_ = app_.SummaryScreen();
    lastGameOver_ = app_.GameOverScreen();
    // While events are queued nothing new is planned, so one action's clicks are never mixed with
    // another's.
    if (!pending_.empty() || now < nextPlan_) return;
    nextPlan_ = now + 8 + Roll(25);
    if (now - lastChange_ > kStuckAfter && app_.Dialogs().empty()) {
        // Nothing has happened for a long while: leave for the menu.
        lastChange_ = now;
        Click(kCornerQuitX, kCornerQuitY);
        return;
    }
    Plan();
}

// Under 3 from Roll(10) gives Lose, under 6 QuitAfterMoves, otherwise PlayWell; movesLeft_ is 3
// plus Roll(40) moves.
void SoakPlayer::NewGameIntent() {
    const int r = Roll(10);
    intent_ = r < 3 ? Intent::Lose : r < 6 ? Intent::QuitAfterMoves : Intent::PlayWell;
    movesLeft_ = 3 + Roll(40);
    gameStart_ = app_.UpdateNumber();
}

void SoakPlayer::Plan() {
    if (!app_.Loaded()) return;
    const int chaos = Roll(1000);
    // These checks come before any screen is looked at, so random clicks (Roll(1000) under 25) and
    // focus changes (25 or 26) also land on dialogs and menus.
    if (chaos < 25) {
        ++counts_.randomClicks;
        const int x = Roll(640), y = Roll(480);
        Queue(Event{EventType::MouseMove, x, y, 0, 0, 0, false}, 0);
        // The clicks field is -1 when Roll(5) is 0, otherwise 1, or 2 when Roll(8) is 0.
        const int clicks = Roll(5) == 0 ? -1 : 1 + (Roll(8) == 0);
        Queue(Event{EventType::MouseDown, x, y, clicks, 0, 0, false}, 1);
        Queue(Event{EventType::MouseUp, x, y, clicks, 0, 0, false}, 0);
        return;
    }
    if (chaos < 27) {
        Queue(Event{EventType::Focus, 0, 0, 0, 0, 0, false}, 0);
        // The second Focus event differs only in its sixth field and comes 30 plus Roll(100)
        // updates after the first.
        Queue(Event{EventType::Focus, 0, 0, 0, 0, 1, false}, 30 + Roll(100));
        return;
    }
    if (AnswerDialog()) return;
    // While the game-over screen is still up and gameOverWait_ has not come, this returns without
    // acting, so nothing else is tried.
    if (auto* over = dynamic_cast<HighScoreWidget*>(app_.GameOverScreen())) {
        if (app_.UpdateNumber() >= gameOverWait_) ClickWidget(*over->menuLink);
        return;
    }
    if (auto* summary = dynamic_cast<NextLevelWidget*>(app_.SummaryScreen())) {
        ClickWidget(*summary->nextLink);
        return;
    }
    if (app_.SelectionScreen()) {
        // nextChoice_ cycles through 0 to 4: the four buttons in turn, then a random one of the
        // first three; Continue (3) becomes Action (0) when there is no saved game.
        int choice = nextChoice_++ % 5;
        if (choice == 4) choice = Roll(3);
        if (choice == 3 && !app_.AnySavedGame()) choice = 0;
        Click(kChoiceX, kChoiceY[size_t(choice)]);
        return;
    }
    if (app_.GetTitleScreen()) {
        Click(kPlayX, kPlayY);
        return;
    }
    if (app_.GetBoard()) PlayBoard(*app_.GetBoard());
}

bool SoakPlayer::AnswerDialog() {
    if (app_.Dialogs().empty()) return false;
    // The last dialog in the map's key order is answered first.
    Dialog* d = app_.Dialogs().rbegin()->second;
    ++counts_.dialogsAnswered;
    if (d->id == DialogId::RecordScore) {
        // Key code 8 is pressed and released Roll(4) times, the name is typed, and key code 13
        // follows after a two-update pause.
        for (int i = Roll(4); i > 0; --i) {
            Queue(Event{EventType::KeyDown, 0, 0, 0, 8, 0, false}, 0);
            Queue(Event{EventType::KeyUp, 0, 0, 0, 8, 0, false}, 0);
        }
        TypeText(kNames[Roll(int(std::size(kNames)))]);
        Queue(Event{EventType::KeyDown, 0, 0, 0, 13, 0, false}, 2);
        Queue(Event{EventType::KeyUp, 0, 0, 0, 13, 0, false}, 0);
        ++counts_.namesEntered;
        return true;
    }
    if (auto* difficulty = dynamic_cast<DifficultyDialog*>(d)) {
        const int r = Roll(10);
        // For r from Roll(10): 0 to 5 clicks easy, 6 to 8 medium, 9 hard.
        ClickWidget(r < 6 ? *difficulty->easyButton : r < 9 ? *difficulty->mediumButton : *difficulty->hardButton);
        return true;
    }
    if (auto* load = dynamic_cast<LoadGameDialog*>(d)) {
        // Only visible slots are chosen; when there are none, or one time in ten, the yes button
        // is clicked instead.
        std::vector<const Widget*> slots;
        for (const auto& b : load->slotButtons)
            if (b && b->visible) slots.push_back(b.get());
        if (!slots.empty() && Roll(10) != 0)
            ClickWidget(*slots[size_t(Roll(int(slots.size())))]);
        else if (d->yesButton)
            ClickWidget(*d->yesButton);
        return true;
    }
    if (d->id == DialogId::Quit && d->yesButton) {
        if (Roll(5) == 0 && d->noButton) {
            ClickWidget(*d->noButton);
        } else {
            ++counts_.quits;
            ClickWidget(*d->yesButton);
        }
        return true;
    }
    // Any other dialog: its visible no button one time in four, else its visible yes button, else
    // the centre of the dialog itself.
    if (d->noButton && d->noButton->visible && Roll(4) == 0)
        ClickWidget(*d->noButton);
    else if (d->yesButton && d->yesButton->visible)
        ClickWidget(*d->yesButton);
    else
        ClickWidget(*d);
    return true;
}

void SoakPlayer::PlayBoard(Board& board) {
    const int64_t age = app_.UpdateNumber() - gameStart_;
    // During the intro, one plan in three clicks the centre cell, (4, 4).
    if (board.View().flow.state == BoardState::Intro) {
        if (Roll(3) == 0) Click(CenterX(4), CenterY(4));
        return;
    }
    if (board.View().flow.state != BoardState::Playing) return;
    if (age > kGameBudget || (intent_ == Intent::QuitAfterMoves && movesLeft_ <= 0)) {
        Click(kCornerQuitX, kCornerQuitY);
        return;
    }
    if (intent_ == Intent::Lose && movesLeft_ <= 0) {
        // Some points first, for the high-score table; then wander over the board without pairing
        // anything while the water rises.
        Queue(Event{EventType::MouseMove, CenterX(Roll(9)), CenterY(Roll(9)), 0, 0, 0, false}, 0);
        return;
    }
    bool moved = false;
    switch (app_.session.gameType) {
    case GameType::Stampede: moved = GroupMove(board); break;
    case GameType::Puzzle: moved = SwapMove(board); break;
    default: moved = PairMove(board); break;
    }
    // A move uses up one of movesLeft_ and counts as activity; when no move is found, a random
    // cell is clicked instead.
    if (moved) {
        --movesLeft_;
        lastChange_ = app_.UpdateNumber();
    } else {
        Click(CenterX(Roll(9)), CenterY(Roll(9)));
    }
}

bool SoakPlayer::PairMove(Board& board) {
    std::vector<std::pair<Piece*, Piece*>> found;
    const int start = Roll(81);
    // The limit of six is checked once per first piece, so one piece with many partners can push
    // the list past six; a pair may appear in both orders.
    for (int i = 0; i < 81 && found.size() < 6; ++i) {
        const int a = (start + i) % 81;
        Piece* p = board.At(a / 9, a % 9);
        if (!p || !p->IsPlayable()) continue;
        for (int b = 0; b < 81; ++b) {
            Piece* q = board.At(b / 9, b % 9);
            if (b == a || !q || !q->IsPlayable() || q->kind != p->kind) continue;
            if (board.HasClearPath(p, q)) found.emplace_back(p, q);
        }
    }
    if (found.empty()) return false;
    auto [p, q] = found[size_t(Roll(int(found.size())))];
    Click(CenterX(p->col), CenterY(p->row));
    // The second click comes 3 plus Roll(10) updates after the first click's release.
    Click(CenterX(q->col), CenterY(q->row), 3 + Roll(10));
    ++counts_.pairs;
    return true;
}

bool SoakPlayer::SwapMove(Board& board) {
    // Empty or unplayable cells hold -1 and k gives -2 off the grid, so neither ever equals a
    // playable kind; e.g. a kind with two equal cells to its left and none to its right gives h =
    // 3, a line.
    std::array<std::array<int, 9>, 9> kinds{};
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const Piece* p = board.At(c, r);
            kinds[size_t(c)][size_t(r)] = p && p->IsPlayable() ? p->kind : -1;
        }
    auto k = [&](int c, int r) { return InGrid(c, r) ? kinds[size_t(c)][size_t(r)] : -2; };
    auto lineAt = [&](int c, int r) {
        const int kind = k(c, r);
        if (kind < 0) return false;
        int h = 1, v = 1;
        for (int d = 1; k(c - d, r) == kind; ++d) ++h;
        for (int d = 1; k(c + d, r) == kind; ++d) ++h;
        for (int d = 1; k(c, r - d) == kind; ++d) ++v;
        for (int d = 1; k(c, r + d) == kind; ++d) ++v;
        return h >= 3 || v >= 3;
    };
    std::vector<std::array<int, 4>> good, any;
    // Each cell is tried with its right and lower neighbours only, so each adjacent pair is tested
    // once; the swap is undone right after the test, leaving kinds as read.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int c2 = c + dc, r2 = r + dr;
                if (k(c, r) < 0 || k(c2, r2) < 0) continue;
                any.push_back({c, r, c2, r2});
                std::swap(kinds[size_t(c)][size_t(r)], kinds[size_t(c2)][size_t(r2)]);
                if (lineAt(c, r) || lineAt(c2, r2)) good.push_back({c, r, c2, r2});
                std::swap(kinds[size_t(c)][size_t(r)], kinds[size_t(c2)][size_t(r2)]);
            }
    // Mostly swaps that make a line; now and then one the board swaps back.
    const auto& pool = !good.empty() && Roll(8) != 0 ? good : any;
    if (pool.empty()) return false;
    const auto& s = pool[size_t(Roll(int(pool.size())))];
    Click(CenterX(s[0]), CenterY(s[1]));
    Click(CenterX(s[2]), CenterY(s[3]), 3 + Roll(6));
    ++counts_.swaps;
    return true;
}

// Collects playable cells with a playable orthogonal neighbour of the same kind, then clicks one
// of them at random.
bool SoakPlayer::GroupMove(Board& board) {
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const Piece* p = board.At(c, r);
            if (!p || !p->IsPlayable()) continue;
            for (auto [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const Piece* q = board.At(c + dc, r + dr);
                if (q && q->IsPlayable() && q->kind == p->kind) {
                    cells.emplace_back(c, r);
                    break;
                }
            }
        }
    if (cells.empty()) return false;
    auto [c, r] = cells[size_t(Roll(int(cells.size())))];
    Click(CenterX(c), CenterY(r));
    ++counts_.groups;
    return true;
}

void SoakPlayer::Queue(const Event& e, int delay) {
    // Delays count from the last queued event, or from the next update when the queue is empty: a
    // Click with delay 0 at update 100 moves at 101, presses at 103 and releases at 104.
    const int64_t base = pending_.empty() ? app_.UpdateNumber() + 1 : pending_.back().first + 1;
    pending_.emplace_back(base + delay, e);
}

void SoakPlayer::Click(int x, int y, int delay) {
    Queue(Event{EventType::MouseMove, x, y, 0, 0, 0, false}, delay);
    Queue(Event{EventType::MouseDown, x, y, 1, 0, 0, false}, 1);
    Queue(Event{EventType::MouseUp, x, y, 1, 0, 0, false}, 0);
}

// Clicks the centre of the widget's rectangle.
void SoakPlayer::ClickWidget(const Widget& w) { Click(w.x + w.width / 2, w.y + w.height / 2); }

void SoakPlayer::TypeText(const std::string& text) {
    // One Char event per byte, on consecutive updates; the unsigned char keeps bytes above 127
    // positive.
    for (unsigned char c : text) Queue(Event{EventType::Char, 0, 0, 0, int(c), 0, false}, 0);
}

} // namespace Kalder
