// The shortcuts: keys (and the pad buttons that send them) that act wherever the focus is. Each ends
// in the call a click on the matching button makes. While a dialog is up it answers its own keys,
// but for F1 over the options, which lists the keys.
#include "board/Board.h"
#include "framework/Dialog.h"
#include "framework/Keys.h"
#include "framework/WidgetManager.h"
#include "game/OrrinApp.h"

namespace Kalder {

namespace {

const char* const kKeysText =
    "Arrows or D-pad / stick: move the focus or the board's cursor\n"
    "Enter, Space or A: press, or click the cursor's animal\n"
    "Escape or B: back out; in a game, pause, then quit\n"
    "P: pause    H or X: hint    F1 or Back: help\n"
    "Menu key, F10 or Start: options\n"
    "Ctrl+N: new game    Ctrl+Q: quit\n"
    "F11 or Alt+Enter: full screen";

} // namespace

int OrrinApp::ChosenGameType() const {
    return session.gameType == GameType::Stampede ? session.savedGameType : session.gameType;
}

void OrrinApp::ShowKeysHelp() {
    Dialog* d = ShowDialog(DialogId::Keys, true, "KEYS AND GAMEPAD", kKeysText, "OK", 3);
    if (d) d->Resize(95, 70, 450, d->GetPreferredHeight(450));
}

void OrrinApp::AskNewGame() {
    if (!board_) {
        // In the menus: what a click on the type's button does.
        const int type = ChosenGameType();
        ButtonDepress(type == GameType::Strategy ? ButtonId::Strategy
                      : type == GameType::Puzzle ? ButtonId::Puzzle
                                                 : ButtonId::Action);
        return;
    }
    SetBoardPaused(true);
    Dialog* d = ShowDialog(DialogId::NewGame, true, "START NEW GAME",
                           "Are you sure you want to start a new game?\nYour game in progress will be lost.", "", 1);
    if (d) d->Resize(110, 115, 420, 250);
}

bool OrrinApp::KeyShortcut(int code) {
    WidgetManager* m = GetWidgetManager();
    if (!m) return false;
    if (m->modalBarrier) {
        // The options list the keys too, on F1 (a pad's Back).
        if (code != Key::F1 || !FindDialog(DialogId::Options) || m->modalBarrier != FindDialog(DialogId::Options))
            return false;
        ShowKeysHelp();
        return true;
    }
    // Paused by a key, the board takes any key to go on, but Escape (a pad's B) backs out further:
    // the question whether to quit to the menu, whose NO goes on with the game.
    if (board_ && board_->PausedByKey()) {
        if (code != Key::Escape) return false;
        ButtonDepress(ButtonId::CornerQuit);
        return true;
    }
    const bool inPlay = board_ && !summary_ && !gameOver_;
    if (m->keyDown[Key::Control]) {
        if (code == 'Q') {
            ButtonDepress(ButtonId::CornerQuit);
            return true;
        }
        if (code == 'N' && (inPlay || (selectionScreen_ && !board_))) {
            AskNewGame();
            return true;
        }
        return false;
    }
    switch (code) {
    case Key::Escape:
    case 'P':
        if (!inPlay) return false;
        board_->PauseByKey();
        return true;
    case 'H': return inPlay && board_->HintNow();
    case Key::F1:
        if (inPlay) {
            ShowModeHelp(session.gameType);
            return true;
        }
        if (board_) return false;
        ShowKeysHelp();
        return true;
    case Key::Menu:
    case Key::F10:
        if (titleScreen_) return false;
        ButtonDepress(ButtonId::CornerOptions);
        return true;
    default: return false;
    }
}

} // namespace Kalder
