#pragma once
// The game's application object. Its code is split by topic:
//   OrrinApp.cpp         identity, start-up (the assets, songs), sounds, settings, destruction
//   OrrinAppFlow.cpp     the screens: title, menus, selection, games, summary, game over
//   OrrinAppDialogs.cpp  dialogs, the button dispatcher, quitting, mode help, placing the screens'
//                        dialogs, the save slots
// What the board asks of the application (BoardHost) is answered inline below or in those files.
#include <array>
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
    void LoadResources() override;
    void SaveSettings() override;
    void LoadSettings() override;
    using KalderApp::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    Dialog* CreateDialog(int id, bool modal, const std::string& header, const std::string& lines,
                         const std::string& footer, int buttonMode) override;
    void AppLostFocus() override;

    // BoardHost
    void PlaySample(int id) override { PlaySound(id); }
    void ShowModeHelp(int type) override;
    void ShowTutorialDialog() override;
    void ShowLevelSummary() override;
    void ShowGameOver() override;
    bool SummaryShown() const override { return summaryWidget != nullptr; }
    bool GameOverShown() const override { return gameOverWidget != nullptr; }
    bool FocusState() const override { return focusState; }
    uint32_t Milliseconds() const override;
    void CloseLevelSummary() override;
    void ShowSelectionScreen(bool keepMusic) override;
    bool HintsOn() const override { return showHints; }
    bool TutorialOn() const override { return showTutorial; }
    void ReportProblem(const std::string& message) override;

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

    // Screens, each owned through its pointer.
    Board* board = nullptr;
    Widget* summaryWidget = nullptr;
    IntroWidget* selectionScreen = nullptr;
    TitleScreen* titleScreen = nullptr;
    Widget* gameOverWidget = nullptr;

    std::vector<Widget*> ownedButtons;
    MemoryImage* quitButtonImage = nullptr;
    MemoryImage* optionsButtonImage = nullptr;
    ButtonWidget* quitButton = nullptr;
    ButtonWidget* optionsButton = nullptr;

    // The game in play; it outlives the boards of its levels' screens.
    GameSession session;
    // The player's settings.
    bool showHints = true;
    bool showTutorial = true;

    std::string lastScoreName;
    uint32_t gameStartTick = 0;

private:
    void LoadSongs();
    void RemoveAndDefer(Widget*& widget);
    ButtonWidget* OwnButton(ButtonWidget* button, const Rect& rect, Image* normal, Image* over, Image* pressed);
    MemoryImage* ComposeCornerImage(int labelIndex);
    void SetBoardPaused(bool paused);
    void QuitToMenu();
    void DeleteDeferredNow();

    GameAssets assets_;
    std::unique_ptr<BoardRenderer> renderer_;
    bool destroying_ = false;
};

} // namespace Kalder
