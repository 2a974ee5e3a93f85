#pragma once
// The game's application object. Its code is split by topic:
//   OrrinApp.cpp         identity, start-up (the assets, songs), sounds, settings, destruction
//   OrrinAppFlow.cpp     the screens: title, menus, selection, games, summary, game over
//   OrrinAppDialogs.cpp  dialogs, the button dispatcher, quitting, mode help, placing the screens'
//                        dialogs, the save slots
//   OrrinAppKeys.cpp     the shortcuts: pause, hint, help, new game, quit, options
// What the board asks of the application (BoardHost) is answered inline below or in those files.
#include <memory>
#include <string>
#include <vector>

#include "board/BoardHost.h"
#include "board/GameSession.h"
#include "framework/KalderApp.h"
#include "game/GameAssets.h"
#include "game/GameIds.h"
#include "graphics/Rect.h"

namespace Kalder {

class Board;
class BoardRenderer;
class ButtonWidget;
class Image;
class IntroWidget;
class MemoryImage;
class TitleScreen;

// The game on top of the application shell: the assets, songs and sounds loaded at start, the game
// session the board and the screens share, and the flow from the title to the
// selection screen, the games, the level summaries and the game over. It owns every screen through
// one pointer per kind and deletes them through the deferred-delete list.
class OrrinApp : public KalderApp, public BoardHost {
public:
    OrrinApp();
    ~OrrinApp() override;

    // KalderApp
    void Init() override;
    bool LoadResourceStep() override;
    // The settings and the game in play, which goes on.
    void KeepProgress() override;
    void SaveSettings() override;
    void LoadSettings() override;
    using KalderApp::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    Dialog* CreateDialog(int id, bool modal, const std::string& header, const std::string& lines,
                         const std::string& footer, int buttonMode) override;
    void AppLostFocus() override;
    bool KeyShortcut(int keyCode) override;
    void CloseWindow() override;
    void LoopEnded() override;

    // BoardHost
    void PlaySample(int id) override { PlaySound(id); }
    void ShowModeHelp(int type) override;
    void ShowTutorialDialog() override;
    void ShowLevelSummary() override;
    void ShowGameOver() override;
    bool SummaryShown() const override { return summary_ != nullptr; }
    bool GameOverShown() const override { return gameOver_ != nullptr; }
    bool FocusState() const override { return Input().HasFocus(); }
    uint32_t Milliseconds() const override;
    void CloseLevelSummary() override;
    void ShowSelectionScreen(bool keepMusic) override;
    bool HintsOn() const override { return showHints; }
    bool TutorialOn() const override { return showTutorial; }
    void ReportProblem(const std::string& message) override;
    std::string SavedGamePath(int slot) const override { return Folders().SavedGame(slot); }

    // The pictures and fonts, loaded by Init.
    const GameAssets& Assets() const { return assets_; }
    // The board's painter; the game-over screen borrows its fish and bubbles.
    BoardRenderer& Renderer() const { return *renderer_; }

    // Screen flow
    void EnterMenus();
    void CloseSelectionScreen();
    // A new game of the session's type (fromSave false) or the saved game of its slot.
    void StartGame(bool fromSave);
    void ConfirmQuit();

    // Dialogs
    void ShowOptionsDialog();
    void ShowDifficultyDialog();
    void ShowLoadGameDialog();
    void ShowHighScoreDialog();
    void ShowRecordScoreDialog(const std::string& text);
    void ShowNoWindowedModeMessage();
    // The list of keys and pad buttons (F1 from the menus).
    void ShowKeysHelp();
    // Pauses or resumes the board in play, if there is one.
    void SetBoardPaused(bool paused);
    // The type a new game is chosen for: the session's, or the one a bonus round returns to.
    int ChosenGameType() const;
    // What the Options dialog's DONE does with its two boxes (also run by its Help button).
    void ApplyOptions(bool fullscreenChecked, bool hintsChecked);

    // Buttons the application owns until it is destroyed (or the screen that asked for them goes).
    ButtonWidget* AddImageButton(int id, const Rect& rect, Image* normal, Image* over, Image* pressed);
    ButtonWidget* AddDialogButton(int id, const Rect& rect, Image* normal, Image* over, Image* pressed);
    // Removes a button made above from the manager and deletes it (deferred).
    void ReleaseButton(ButtonWidget* button);

    // Save slots
    bool AnySavedGame() const;
    bool SavedGameExists(int slot) const;

    // The screens now shown; null for those that are not.
    Board* GetBoard() const { return board_; }
    Widget* SummaryScreen() const { return summary_; }
    IntroWidget* SelectionScreen() const { return selectionScreen_; }
    TitleScreen* GetTitleScreen() const { return titleScreen_; }
    Widget* GameOverScreen() const { return gameOver_; }
    // The corner buttons beside the selection screen.
    ButtonWidget* QuitButton() const { return quitButton_; }
    ButtonWidget* OptionsButton() const { return optionsButton_; }

    // The name last entered for a high score, offered again next time.
    const std::string& LastScoreName() const { return lastScoreName_; }
    void SetLastScoreName(const std::string& name) { lastScoreName_ = name; }

    // The game in play; it outlives the boards of its levels' screens.
    GameSession session;
    // The player's settings.
    bool showHints = true;
    bool showTutorial = true;

private:
    void LoadSongs();
    void RemoveAndDefer(Widget*& widget);
    ButtonWidget* OwnButton(ButtonWidget* button, const Rect& rect, Image* normal, Image* over, Image* pressed);
    MemoryImage* ComposeCornerImage(int labelIndex);
    void AskNewGame();
    void QuitToMenu();
    // Keeps the game in progress for Continue as the program ends, once; the problem when it could
    // not be written.
    std::string KeepGameAtExit();
    // A save that failed: the player is told what and why (standard error and the exit code too,
    // for a run nobody watches) before the menu follows or, with `thenExit`, the program ends.
    void ShowSaveFailed(const std::string& problem, bool thenExit);

    // Screens, each owned through its pointer and deleted through the deferred-delete list.
    Board* board_ = nullptr;
    Widget* summary_ = nullptr;
    IntroWidget* selectionScreen_ = nullptr;
    TitleScreen* titleScreen_ = nullptr;
    Widget* gameOver_ = nullptr;

    std::vector<Widget*> ownedButtons_;
    MemoryImage* quitButtonImage_ = nullptr;
    MemoryImage* optionsButtonImage_ = nullptr;
    ButtonWidget* quitButton_ = nullptr;
    ButtonWidget* optionsButton_ = nullptr;

    std::string lastScoreName_;
    int loadStep_ = 0;  // the next sound LoadResourceStep loads; past the end when done

    GameAssets assets_;
    std::unique_ptr<BoardRenderer> renderer_;
    // The program is ending: no more screens, and the game in progress is kept at most once.
    bool destroying_ = false;
    bool gameKept_ = false;
    bool exitAfterSaveFailed_ = false;
};

} // namespace Kalder
