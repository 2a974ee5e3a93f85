#pragma once
#include <cstdint>
#include <string>

namespace Kalder {

// The calls the board makes into the application: sounds, the screens it asks for, the player's
// settings it obeys, the clock and the saved-game files. It holds no game state (that is the
// GameSession's). The game's application implements it; tests use a scratch host.
class BoardHost {
public:
    virtual ~BoardHost() = default;

    // Plays a sample of the application's table (ids in board/Samples.h).
    virtual void PlaySample(int id) = 0;
    virtual void ShowModeHelp(int type) = 0;
    virtual void ShowTutorialDialog() = 0;
    virtual void ShowLevelSummary() = 0;
    virtual void ShowGameOver() = 0;
    virtual bool SummaryShown() const = 0;
    virtual bool GameOverShown() const = 0;
    // Takes the level summary away without a button press (the board has started the next level).
    virtual void CloseLevelSummary() = 0;
    virtual void ShowSelectionScreen(bool keepMusic) = 0;
    // The player's settings: hints after a while without a move, the tutorial at a game's start.
    virtual bool HintsOn() const = 0;
    virtual bool TutorialOn() const = 0;
    // The application is active and not minimised.
    virtual bool FocusState() const = 0;
    // The system millisecond clock.
    virtual uint32_t Milliseconds() const = 0;
    // A problem the player should hear about but that does not stop the game (a refused save).
    virtual void ReportProblem(const std::string& message);

    // Save slot `slot`'s file, an absolute path; empty when this run keeps no saved games.
    virtual std::string SavedGamePath(int slot) const = 0;
    virtual bool DeleteSavedGame(int slot);
};

} // namespace Kalder
