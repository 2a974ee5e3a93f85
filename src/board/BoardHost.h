#pragma once
#include <cstdint>
#include <string>

#include "board/BoardTypes.h"

namespace Kalder {

// What the board needs of the application: the game state it shares with the screens, and the
// calls it makes into them. The game's application implements it; tests use a scratch host.
class BoardHost {
public:
    virtual ~BoardHost() = default;

    // The shared game state, read and written by the board and the screens.
    int gameType = GameType::Action;
    int savedGameType = 0;      // the type to return to after a bonus round
    bool bonusRound = false;
    bool stampedeHelpShown = false;
    int difficulty = 0;         // 0 Easy, 4 Medium, 8 Hard
    int level = 0;
    int score = 0;
    int shownScore = 0;
    int levelStartWater = 0;
    int animalsSaved = 0;
    int combos = 0;
    int bestCombo = 0;
    int bonusAnimals = 0;
    bool showHints = true;
    bool showTutorial = true;

    // Plays a sample of the application's table (ids in board/Samples.h).
    virtual void PlaySample(int id) = 0;
    virtual void ShowModeHelp(int type) = 0;
    virtual void ShowTutorialDialog() = 0;
    virtual void ShowLevelSummary() = 0;
    virtual void ShowGameOver() = 0;
    virtual bool SummaryShown() const = 0;
    virtual bool GameOverShown() const = 0;
    // The application is active and not minimised.
    virtual bool FocusState() const = 0;
    // The system millisecond clock.
    virtual uint32_t Milliseconds() const = 0;
    // Presses the level summary's continue button: the next level starts at once.
    virtual void ContinueFromSummary() = 0;
    virtual void ShowSelectionScreen(bool keepMusic) = 0;
    // A problem the player should hear about but that does not stop the game (a refused save).
    virtual void ReportProblem(const std::string& message);

    // Save slots: Action (and its bonus rounds) 0, Strategy 1, Puzzle 2.
    virtual int GetSaveSlot() const;
    virtual std::string SavedGamePath(int slot) const;
    virtual bool DeleteSavedGame(int slot);
};

} // namespace Kalder
