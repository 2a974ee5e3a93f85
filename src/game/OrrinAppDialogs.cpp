// Dialogs, the dispatcher of every button that reports to the application, and quitting.
#include <filesystem>
#include <system_error>

#include "board/Board.h"
#include "board/Samples.h"
#include "fonts/ImageFont.h"
#include "framework/Dialog.h"
#include "framework/WidgetManager.h"
#include "game/DifficultyDialog.h"
#include "game/HighScoreDialog.h"
#include "game/HighScoreWidget.h"
#include "game/LoadGameDialog.h"
#include "game/OptionsDialog.h"
#include "game/OrrinApp.h"
#include "game/RecordScoreDialog.h"
#include "game/TutorialDialog.h"
#include "graphics/DDImage.h"

namespace Kalder {

namespace {

// Header, body text and the rectangle the mode help dialog is resized to.
struct ModeHelp {
    const char* header;
    const char* text;
    Rect place;
};

// Picks the help by game type; only Puzzle also looks at bonusRound, and any other type falls to
// the action text. For example, HelpFor(Puzzle, true) gives "PUZZLE BONUS" placed at Rect(120, 90,
// 420, 300).
ModeHelp HelpFor(int type, bool bonusRound) {
    switch (type) {
    case GameType::Strategy:
        return {"STRATEGY MODE",
                "Remove animals from the board by selecting two animals with a clear path between them. The water "
                "level rises when you are forced to abandon animals, but can be lowered with combos. When the "
                "water level reaches the ark the game is over.",
                Rect(90, 55, 460, 390)};
    case GameType::Puzzle:
        if (bonusRound)
            return {"PUZZLE BONUS",
                    "Swap animals to make rows of 3 or more! Save as many animals as you can before time runs out!",
                    Rect(120, 90, 420, 300)};
        return {"PUZZLE MODE",
                "Swap 2 adjacent animals to create rows of 3 or more! Save as many animals as you can before time "
                "runs out!",
                Rect(120, 90, 420, 300)};
    case GameType::Stampede:
        return {"STAMPEDE ROUND",
                "Too many animals! Clear them by clicking on groups of three or more! The round will end when "
                "animals hit the top of the screen.",
                Rect(95, 90, 450, 300)};
    default:
        return {"ACTION MODE",
                "Remove animals from the board by selecting two animals with a clear path between them. Select "
                "pairs of the same kind of animal one after another to receive combo bonuses and lower the water "
                "level. When the water level reaches the ark the game is over.",
                Rect(90, 55, 460, 390)};
    }
}

} // namespace

Dialog* OrrinApp::CreateDialog(int id, bool modal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode) {
    // Every generic dialog shares the dialog frame and button images; the caller's id, modality,
    // texts and button mode pass straight through.
    auto* dialog = new Dialog(assets_.GetImage(Img::Dialog), assets_.GetImage(Img::DButton), id, modal, header, lines, footer,
                              buttonMode);
    dialog->SetButtonFont(assets_.Font(FontId::Small));
    dialog->SetHeaderFont(assets_.Font(FontId::Header));
    dialog->SetLinesFont(assets_.Font(FontId::GaramondSmall));
    dialog->SetColor(1, Color(0, 0, 0));
    dialog->contentInsets = {38, 38, 38, 38};
    // The width is fixed at 316 at (237, 50), and the height is asked of the dialog for that width
    // so that all of its lines fit.
    dialog->Resize(237, 50, 316, dialog->GetPreferredHeight(316));
    return dialog;
}

void OrrinApp::SetBoardPaused(bool p) {
    // Does nothing without a board, so menu code can call it freely.
    if (board_) board_->SetPaused(p);
}

void OrrinApp::ButtonPress(int) { PlaySound(Sample::Click); }

// Routes every button that reports to the application by id. Each case ends in return, so only one
// action runs per press.
void OrrinApp::ButtonDepress(int id) {
    switch (id) {
    case ButtonId::Action:
    case ButtonId::Strategy:
    case ButtonId::Puzzle:
        // The type is stored before the save check because SlotOf takes it to choose which save
        // slot to look at.
        session.gameType = id == ButtonId::Action     ? GameType::Action
                           : id == ButtonId::Strategy ? GameType::Strategy
                                                      : GameType::Puzzle;
        // With a save in that type's slot, the player must confirm first; otherwise the difficulty
        // choice comes at once.
        if (SavedGameExists(GameSession::SlotOf(session.gameType))) {
            Dialog* d = ShowDialog(DialogId::NewGame, true, "START NEW GAME",
                                   "Are you sure you want to start a new game?\nYour saved game will be lost.", "", 1);
            if (d) d->Resize(110, 115, 420, 250);
        } else {
            ShowDifficultyDialog();
        }
        return;
    case ButtonId::Continue:
        // Any open new-game question is closed first, so the load dialog does not stack over it.
        CloseDialog(DialogId::NewGame);
        ShowLoadGameDialog();
        return;
    case ButtonId::Quit:
    case ButtonId::CornerQuit:
        // The board pauses while the question is up; No on the quit dialog resumes it.
        SetBoardPaused(true);
        ConfirmQuit();
        return;
    case ButtonId::CornerOptions:
        SetBoardPaused(true);
        ShowOptionsDialog();
        return;
    case ButtonId::Yes(DialogId::NewGame):
        // The game type chosen before the question is still in session, so the difficulty dialog
        // starts that type.
        CloseDialog(DialogId::NewGame);
        ShowDifficultyDialog();
        return;
    case ButtonId::No(DialogId::NewGame):
        // Asked over a game in play (Ctrl+N): it goes on.
        CloseDialog(DialogId::NewGame);
        SetBoardPaused(false);
        return;
    case ButtonId::Yes(DialogId::Quit):
        CloseDialog(DialogId::Quit);
        // QuitToMenu saves and leaves the game, or shuts down when there is no board.
        QuitToMenu();
        return;
    case ButtonId::No(DialogId::Quit):
        SetBoardPaused(false);
        CloseDialog(DialogId::Quit);
        return;
    case ButtonId::Yes(DialogId::SaveFailed):
        CloseDialog(DialogId::SaveFailed);
        // exitAfterSaveFailed_, set by ShowSaveFailed, decides the outcome. After a failed save on
        // closing the window, OK shuts down. Otherwise it returns to the menu, but only if a board
        // is still up.
        if (exitAfterSaveFailed_)
            Shutdown();
        else if (board_)
            ShowSelectionScreen(false);
        return;
    case ButtonId::Yes(DialogId::ModeHelp):
        CloseDialog(DialogId::ModeHelp);
        SetBoardPaused(false);
        return;
    case ButtonId::Yes(DialogId::Options):
        // If the options dialog is missing or of another class, the settings stay as they were,
        // but the board still resumes and the dialog is closed.
        if (auto* options = dynamic_cast<OptionsDialog*>(FindDialog(DialogId::Options)))
            ApplyOptions(options->FullscreenChecked(), options->HintsChecked());
        SetBoardPaused(false);
        CloseDialog(DialogId::Options);
        return;
    case ButtonId::Yes(DialogId::Tutorial):
        if (auto* tutorial = dynamic_cast<TutorialDialog*>(FindDialog(DialogId::Tutorial)))
            showTutorial = !tutorial->DontShowChecked();
        SetBoardPaused(false);
        CloseDialog(DialogId::Tutorial);
        return;
    case ButtonId::Yes(DialogId::RecordScore):
        // The name reaches the score table only when gameOver_ is a HighScoreWidget;
        // lastScoreName_ keeps it either way.
        if (auto* entry = dynamic_cast<RecordScoreDialog*>(FindDialog(DialogId::RecordScore))) {
            std::string name = entry->Name();
            if (auto* scores = dynamic_cast<HighScoreWidget*>(gameOver_)) scores->RecordName(name);
            lastScoreName_ = name;
        }
        CloseDialog(DialogId::RecordScore);
        return;
    default:
        // Any other id from 2000 to 3999 closes dialog id % 1000; for example, 3007 closes dialog
        // 7. Ids outside that range are ignored.
        if (id >= 2000 && id < 4000) CloseDialog(id % 1000);
        return;
    }
}

void OrrinApp::QuitToMenu() {
    // With no game in progress, quitting ends the program.
    if (!board_) {
        Shutdown();
        return;
    }
    // Saving at a level summary starts the next level, saves it and shows the menu itself.
    std::string problem;
    // SaveGame writes the game to the session's slot and fills problem only on failure.
    board_->SaveGame(session.SaveSlot(), &problem);
    if (!problem.empty()) {
        // On a failed save the game stays on screen; thenExit is false, so OK later returns to the
        // menu.
        ShowSaveFailed(problem, false);
        return;
    }
    // board_ is checked again because the save may already have shown the menu, which clears
    // board_.
    if (board_) ShowSelectionScreen(false);
}

std::string OrrinApp::KeepGameAtExit() {
    // Set before anything else so ShowSelectionScreen does nothing from here on.
    destroying_ = true;
    // Returns an empty string without saving when there is no board, the game is over, or it was
    // already kept. gameKept_ makes CloseWindow and LoopEnded together save at most once.
    if (!board_ || gameOver_ || gameKept_) return {};
    gameKept_ = true;
    std::string problem;
    board_->SaveGame(session.SaveSlot(), &problem);
    return problem;
}

void OrrinApp::KeepProgress() {
    // The base class does its part first. This override then saves a game in progress; a failure
    // is only reported, with no dialog.
    KalderApp::KeepProgress();
    if (!board_ || gameOver_ || gameKept_) return;
    std::string problem;
    board_->SaveGame(session.SaveSlot(), &problem);
    if (!problem.empty()) ReportProblem(problem);
}

void OrrinApp::CloseWindow() {
    // A close while the save-failed dialog is up shuts down without trying to save again.
    if (FindDialog(DialogId::SaveFailed)) {
        Shutdown();
        return;
    }
    if (std::string problem = KeepGameAtExit(); !problem.empty()) {
        // thenExit is true, so pressing OK on this dialog shuts the program down.
        ShowSaveFailed(problem, true);
        return;
    }
    Shutdown();
}

void OrrinApp::LoopEnded() {
    // This is the last chance to keep the game once the loop has ended. A failure can only be
    // reported and turns a zero exit code into 1.
    if (std::string problem = KeepGameAtExit(); !problem.empty()) {
        ReportProblem(problem);
        if (ExitCode() == 0) SetExitCode(1);
    }
}

void OrrinApp::ShowSaveFailed(const std::string& problem, bool thenExit) {
    // The problem is reported, and an exit code that is already nonzero is kept; only a zero
    // becomes 1.
    ReportProblem(problem);
    if (ExitCode() == 0) SetExitCode(1);
    SetBoardPaused(true);
    // Read by the OK handler in ButtonDepress to choose between shutting down and going back to
    // the menu.
    exitAfterSaveFailed_ = thenExit;
    Dialog* d = ShowDialog(DialogId::SaveFailed, true, "GAME NOT SAVED",
                           problem + "\n\nThe game in progress is not kept; a game saved before stays as it was.",
                           "OK", 3);
    if (d) d->Resize(110, 95, 420, d->GetPreferredHeight(420));
}

void OrrinApp::ConfirmQuit() {
    // With a board, the question is about ending the game and says it will be saved; without one,
    // it asks about quitting the program.
    if (board_) {
        Dialog* d = ShowDialog(DialogId::Quit, true, "Quit to Main",
                               "Are you sure you want to end the current game?\nYour game in progress will "
                               "automatically be saved.",
                               "", 1);
        if (d) d->Resize(187, 87, 416, 300);
    } else {
        ShowDialog(DialogId::Quit, true, "Quit", "Are you sure you want to\nquit the game?", "", 1);
    }
}

void OrrinApp::ShowModeHelp(int type) {
    // An open options dialog has its settings applied and is closed, so the help replaces it
    // rather than stacking on top.
    if (auto* options = dynamic_cast<OptionsDialog*>(FindDialog(DialogId::Options))) {
        ApplyOptions(options->FullscreenChecked(), options->HintsChecked());
        CloseDialog(DialogId::Options);
    }
    SetBoardPaused(true);
    ModeHelp help = HelpFor(type, session.bonusRound);
    Dialog* d = ShowDialog(DialogId::ModeHelp, true, help.header, help.text, "OK", 3);
    if (d) d->Resize(help.place);
}

void OrrinApp::ApplyOptions(bool fullscreenChecked, bool hintsChecked) {
    bool w = !fullscreenChecked;
    // The window mode is switched only when it actually changes.
    if (w != Windowed()) SetWindowed(w);
    showHints = hintsChecked;
    // Turning hints off also removes any hint already showing on the board.
    if (!showHints && board_) board_->ClearHints();
}

void OrrinApp::ShowNoWindowedModeMessage() {
    ShowDialog(DialogId::NoWindowed, true, "No Windowed Mode",
               "Windowed mode is only available if your desktop is running in either 16 bit or 32 bit color mode, "
               "which it is not.",
               "OK", 3);
}

// ---------------------------------------------------------------- the screens' own dialogs

namespace {

// The look the options and the tutorial share: black button labels, 38-pixel insets.
void PlaceBesideBoard(Dialog* d) {
    d->contentInsets = {38, 38, 38, 38};
    d->SetColor(3, Color(0, 0, 0));
    int h = d->GetPreferredHeight(380);
    // The dialog is centered in the 480-pixel height; for example, h = 300 gives y = 90.
    d->Resize(213, (480 - h) / 2, 380, h);
}

} // namespace

void OrrinApp::ShowOptionsDialog() {
    auto* d = new OptionsDialog(this, assets_);
    PlaceBesideBoard(d);
    AddDialog(DialogId::Options, d);
}

void OrrinApp::ShowTutorialDialog() {
    auto* d = new TutorialDialog(this, assets_);
    PlaceBesideBoard(d);
    AddDialog(DialogId::Tutorial, d);
}

void OrrinApp::ShowDifficultyDialog() {
    auto* d = new DifficultyDialog(this, assets_);
    d->contentInsets = {38, 38, 38, 38};
    int h = d->GetPreferredHeight(380);
    // Centered vertically like the dialogs beside the board, but placed at x = 120 with a width of
    // 400.
    d->Resize(120, (480 - h) / 2, 400, h);
    AddDialog(DialogId::Difficulty, d);
}

void OrrinApp::ShowLoadGameDialog() {
    auto* d = new LoadGameDialog(this, assets_);
    d->contentInsets = {38, 38, 38, 38};
    int h = d->GetPreferredHeight(380);
    d->Resize(120, (480 - h) / 2, 400, h);
    AddDialog(DialogId::LoadGame, d);
}

void OrrinApp::ShowHighScoreDialog() {
    auto* d = new HighScoreDialog(this, assets_);
    d->Resize(245, 90, 300, d->GetPreferredHeight(428));
    AddDialog(DialogId::HighScores, d);
}

void OrrinApp::ShowRecordScoreDialog(const std::string& text) {
    auto* d = new RecordScoreDialog(this, assets_, text);
    int h = d->GetPreferredHeight(316);
    // Centered vertically in the 480-pixel height, 340 wide at x = 150.
    d->Resize(150, (480 - h) / 2, 340, h);
    AddDialog(DialogId::RecordScore, d);
}

// ---------------------------------------------------------------- save slots

bool OrrinApp::SavedGameExists(int slot) const {
    // An empty path counts as no saved game.
    const std::string path = SavedGamePath(slot);
    // Looked up, never opened: opening a pipe planted there would wait for ever.
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return !path.empty() && std::filesystem::exists(path, ec);
}

// Looks at slots 0, 1 and 2, and stops at the first one that holds a save.
bool OrrinApp::AnySavedGame() const { return SavedGameExists(0) || SavedGameExists(1) || SavedGameExists(2); }

} // namespace Kalder
